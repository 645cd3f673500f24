#pragma once
// The one row of the ticket status detail: the coupon's status steps as a
// timeline, the first step green with a ring, every later one grey with a
// dot, joined by thin connectors. Lengths follow the 375-point design.

#include <memory>
#include <vector>

#include "app/uifoundation/ZelBaseTableCell.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

class TicketMonitorStatusModel;

class MonitorTicketStatusDetailInfoCell : public ZelBaseTableCell {
    ZEL_VIEW(MonitorTicketStatusDetailInfoCell, ZelBaseTableCell)
public:
    using Steps = std::vector<std::shared_ptr<TicketMonitorStatusModel>>;
    static std::shared_ptr<MonitorTicketStatusDetailInfoCell> createWithStyle(ui::TableViewCellStyle style,
                                                                              std::string reuseIdentifier,
                                                                              Steps modelAry);
    using ZelBaseTableCell::initWithStyle;
    virtual void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier, Steps modelAry);
    // Lays the views out; it makes none, so it is given the steps it was built with.
    void fillData(Steps modelAry);
    void layoutSubviews() override;

    const Steps& modelAry() const { return modelAry_; }
    const std::vector<ui::ImageViewPtr>& iconImgViewAry() const { return iconImgViewAry_; }
    const std::vector<ui::LabelPtr>& descLabelAry() const { return descLabelAry_; }
    const std::vector<ui::LabelPtr>& noteLabelAry() const { return noteLabelAry_; }
    const std::vector<ui::LabelPtr>& TimeLabelAry() const { return timeLabelAry_; }
    const std::vector<ui::ViewPtr>& LineArray() const { return lineArray_; }

private:
    void place();

    Steps modelAry_;
    std::vector<ui::ImageViewPtr> iconImgViewAry_;
    std::vector<ui::LabelPtr> descLabelAry_, noteLabelAry_, timeLabelAry_;
    std::vector<ui::ViewPtr> lineArray_;
};
