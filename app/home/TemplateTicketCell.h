#pragma once
// An empty template cell that the journey detail uses as a holder for its own
// ticket view.

#include "app/home/TemplateBaseCollectionViewCell.h"

class TemplateTicketCell : public TemplateBaseCollectionViewCell {
    ZEL_VIEW(TemplateTicketCell, TemplateBaseCollectionViewCell)
public:
    // Does nothing: the holder's owner fills the content view itself.
    void updateViewWithData() {}
    const ui::ViewPtr& ticketInfoView() const { return ticketInfoView_; }
    void setTicketInfoView(ui::ViewPtr v) { ticketInfoView_ = std::move(v); }

private:
    ui::ViewPtr ticketInfoView_;
};
