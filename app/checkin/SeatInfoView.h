#pragma once
// The strip under the passenger tabs of the seat screen: the current
// passenger's frequent-flyer card (a touch opens the card picker) and the
// chosen seat's number.

#include "app/uifoundation/ZelAction.h"
#include "ui/Control.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

class SeatInfoView : public ui::View {
    ZEL_VIEW(SeatInfoView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;
    // The card control's touch-up-inside.
    void addTarget(ZelAction action);

    ui::LabelPtr userNumberLabel, seatNumberLabel;
    ui::ImageViewPtr imageEdit;
    const ui::ControlPtr& cardControl() const { return card_; }

private:
    ui::ControlPtr card_;
};
