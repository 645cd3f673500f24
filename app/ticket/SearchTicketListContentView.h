#pragma once
// One leg block of a fare row: the leg number badge, both times with their
// day marks, both airports, and the price or cabin column on the right.

#include "ui/Label.h"
#include "ui/View.h"

class SearchTicketListContentView : public ui::View {
    ZEL_VIEW(SearchTicketListContentView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;
    // The price column follows the block's width.
    void layoutSubviews() override;

    const ui::LabelPtr& indexLabel() const { return indexLabel_; }
    const ui::LabelPtr& deptTimeLabel() const { return deptTimeLabel_; }
    const ui::LabelPtr& destTimeLabel() const { return destTimeLabel_; }
    const ui::LabelPtr& destAirportLabel() const { return destAirportLabel_; }
    const ui::LabelPtr& deptAirportLabel() const { return deptAirportLabel_; }
    const ui::LabelPtr& priceLabel() const { return priceLabel_; }
    const ui::LabelPtr& ticketCountLabel() const { return ticketCountLabel_; }
    const ui::LabelPtr& deptDayLabel() const { return deptDayLabel_; }
    const ui::LabelPtr& destDayLabel() const { return destDayLabel_; }

private:
    ui::LabelPtr indexLabel_, deptTimeLabel_, destTimeLabel_, destAirportLabel_, deptAirportLabel_, priceLabel_,
        ticketCountLabel_, deptDayLabel_, destDayLabel_;
};
using SearchTicketListContentViewPtr = std::shared_ptr<SearchTicketListContentView>;
