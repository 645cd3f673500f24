#pragma once
// The one row of the monitor records: a green dot per record joined by thin
// green lines, each record with its kind's title, its status in orange, an
// optional note and its time. Lengths follow the 375-point design.

#include <memory>
#include <string>
#include <vector>

#include "app/uifoundation/ZelBaseTableCell.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

class TicketMonitorModel;

class MonitorTicketRecordCell : public ZelBaseTableCell {
    ZEL_VIEW(MonitorTicketRecordCell, ZelBaseTableCell)
public:
    using Records = std::vector<std::shared_ptr<TicketMonitorModel>>;
    static std::shared_ptr<MonitorTicketRecordCell> createWithStyle(ui::TableViewCellStyle style,
                                                                    std::string reuseIdentifier, Records modelAry);
    using ZelBaseTableCell::initWithStyle;
    virtual void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier, Records modelAry);
    void fillData(Records modelAry);
    void layoutSubviews() override;
    // "客票状态 提示" ... by kind; "" for another kind.
    static std::string stringForTitle(long kind);

    const Records& modelAry() const { return modelAry_; }
    const std::vector<ui::ImageViewPtr>& iconImgViewAry() const { return iconImgViewAry_; }
    const std::vector<ui::LabelPtr>& titleLabelAry() const { return titleLabelAry_; }
    const std::vector<ui::LabelPtr>& descLabelAry() const { return descLabelAry_; }
    // One per record; null for a record without a note.
    const std::vector<ui::LabelPtr>& noteLabelAry() const { return noteLabelAry_; }
    const std::vector<ui::LabelPtr>& TimeLabelAry() const { return timeLabelAry_; }
    const std::vector<ui::ViewPtr>& LineArray() const { return lineArray_; }

private:
    void place();

    Records modelAry_;
    std::vector<ui::ImageViewPtr> iconImgViewAry_;
    std::vector<ui::LabelPtr> titleLabelAry_, descLabelAry_, noteLabelAry_, timeLabelAry_;
    std::vector<ui::ViewPtr> lineArray_;
};
