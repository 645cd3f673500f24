#pragma once
// One header line of a fare row: airline, flight number and aircraft type,
// and for a domestic fare the punctuality on the right.

#include "ui/Label.h"
#include "ui/View.h"

class SearchTicketListHeaderView : public ui::View {
    ZEL_VIEW(SearchTicketListHeaderView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;
    const ui::LabelPtr& flightNoLabel() const { return flightNoLabel_; }
    const ui::LabelPtr& onTimeLabel() const { return onTimeLabel_; }

private:
    ui::LabelPtr flightNoLabel_, onTimeLabel_;
};
using SearchTicketListHeaderViewPtr = std::shared_ptr<SearchTicketListHeaderView>;
