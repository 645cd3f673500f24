#pragma once
// One cabin of a flight's fares in the flight status detail's fare list:
// cabin, remaining seats (or the cabin's description), price and discount.
// The caller fills the views, sets isIntetnational and calls updateCell.

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class TicketDetailCell : public ui::TableViewCell {
    ZEL_VIEW(TicketDetailCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void updateCell();

    const ui::ImageViewPtr& iconImage() const { return iconImage_; }
    const ui::LabelPtr& seatLabel() const { return seatLabel_; }
    const ui::LabelPtr& curencyLabel() const { return curencyLabel_; }
    const ui::LabelPtr& priceLabel() const { return priceLabel_; }
    const ui::LabelPtr& discountLabel() const { return discountLabel_; }
    const ui::LabelPtr& remainsLabel() const { return remainsLabel_; }
    bool isIntetnational() const { return isIntetnational_; }
    void setIsIntetnational(bool on) { isIntetnational_ = on; }

private:
    ui::ImageViewPtr iconImage_;
    ui::LabelPtr seatLabel_, curencyLabel_, priceLabel_, discountLabel_, remainsLabel_;
    bool isIntetnational_ = false;
};
using TicketDetailCellPtr = std::shared_ptr<TicketDetailCell>;
