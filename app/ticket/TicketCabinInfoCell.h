#pragma once
// One cabin of a fare on the detail screen: its letter, the price with the
// discount, and the seats (domestic) or the cabin's description.

#include "ui/Label.h"
#include "ui/TableViewCell.h"

class TicketCabinInfoCell : public ui::TableViewCell {
    ZEL_VIEW(TicketCabinInfoCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;

    const ui::LabelPtr& cabinTypeLabel() const { return cabinTypeLabel_; }
    const ui::LabelPtr& priceLabel() const { return priceLabel_; }
    const ui::LabelPtr& countLabel() const { return countLabel_; }

private:
    ui::LabelPtr cabinTypeLabel_, priceLabel_, countLabel_;
};
using TicketCabinInfoCellPtr = std::shared_ptr<TicketCabinInfoCell>;
