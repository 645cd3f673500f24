#pragma once
// The base row with a grey right-aligned content text, a second line and a
// hidden flight-number field (the row of the search forms and account pages).

#include "app/uifoundation/ZelBaseTableCell.h"
#include "ui/TextField.h"

class ZelTitleContentCell : public ZelBaseTableCell {
    ZEL_VIEW(ZelTitleContentCell, ZelBaseTableCell)
public:
    void initUI() override;
    void layoutSubviews() override;

    const ui::LabelPtr& contLabel() const { return contLabel_; }
    const ui::LabelPtr& subLabel() const { return subLabel_; }
    // Supplied by a screen; the cell makes none.
    const ui::LabelPtr& flightNoLabel() const { return flightNoLabel_; }
    void setFlightNoLabel(ui::LabelPtr label) { flightNoLabel_ = std::move(label); }
    const std::shared_ptr<ui::TextField>& flightNoTextField() const { return flightNoTextField_; }

private:
    ui::LabelPtr contLabel_, subLabel_, flightNoLabel_;
    std::shared_ptr<ui::TextField> flightNoTextField_;
};
