#pragma once
// A flown segment as a row: the date; the airline's icon, flight number and
// cabin; departure — destination; and the miles on the right ("--" without).

#include <memory>

#include "app/uifoundation/ZelTableViewModelCell.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

class MileRecordCell : public ZelTableViewModelCell {
    ZEL_VIEW(MileRecordCell, ZelTableViewModelCell)
public:
    // 80, or width x 80 / 320 on screens at least 667 points high.
    static double tableViewRowHeightForObject(ui::TableView& tableView, const ns::Value& object);
    static double rowHeight();

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void updateCellWithObject(const ns::Value& object) override;

    const ui::LabelPtr& dateLabel() const { return dateLabel_; }
    const ui::ImageViewPtr& airlineIcon() const { return airlineIcon_; }
    const ui::LabelPtr& flightNoLabel() const { return flightNoLabel_; }
    const ui::LabelPtr& classLabel() const { return classLabel_; }
    const ui::LabelPtr& deptLabel() const { return deptLabel_; }
    const ui::LabelPtr& destLabel() const { return destLabel_; }
    const ui::LabelPtr& mileageLabel() const { return mileageLabel_; }

private:
    ui::ViewPtr panel_, dash_, bottomLine_;
    ui::LabelPtr dateLabel_, flightNoLabel_, cabinCaption_, classLabel_, deptLabel_, destLabel_, mileCaption_,
        mileageLabel_;
    ui::ImageViewPtr airlineIcon_;
};
