#pragma once
// The row of a trip in the scheduled-trips list and the trip picker: airline
// logo, airline and flight number, date, status, departure and arrival lines,
// a disclosure arrow and a small "new" dot. Frames are the 320-point design
// (AdaptiveRectMake).

#include <memory>
#include <vector>

#include "app/uifoundation/ZelTableViewCell.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

class Activity;

class flightCell : public ZelTableViewCell {
    ZEL_OBJECT(flightCell, ZelTableViewCell)
public:
    static std::shared_ptr<flightCell> createWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier,
                                                       int cellTypeInfo);
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;

    // Fills the row from a trip as the lists do: only flights (actType 1)
    // show anything; any section but 0 is the ended one, drawn grey. The dot
    // stays hidden; the caller shows it where it wants it.
    void fillWithActivity(const Activity& activity, long section);
    // The row of a two-section trip list (the future trips, then the ended
    // ones), reused from the table when it can be; a plain empty row for an
    // index past its list.
    static ui::TableViewCellPtr cellForTrip(ui::TableView& tableView, const ui::IndexPath& ip,
                                            const std::vector<std::shared_ptr<Activity>>& future,
                                            const std::vector<std::shared_ptr<Activity>>& ended);
    void layoutSubviews() override;

    int cellType() const { return cellType_; }
    const ui::ImageViewPtr& titleImageView() const { return titleImageView_; }
    const ui::LabelPtr& flightNoLabel() const { return flightNoLabel_; }
    const ui::LabelPtr& flightDate() const { return flightDate_; }
    const ui::LabelPtr& flightStatusLabel() const { return flightStatusLabel_; }
    const ui::LabelPtr& beginLabel() const { return beginLabel_; }
    const ui::LabelPtr& arriveLabel() const { return arriveLabel_; }
    const ui::ImageViewPtr& noticIconImageView() const { return noticIconImageView_; }

private:
    int cellType_ = 0;
    ui::ImageViewPtr titleImageView_, noticIconImageView_;
    ui::LabelPtr flightNoLabel_, flightDate_, flightStatusLabel_, beginLabel_, arriveLabel_;
};
