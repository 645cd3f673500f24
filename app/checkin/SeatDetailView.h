#pragma once
// The white panel above the seat screen's bottom bar that describes the
// touched seat: its picture, number and description.

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

class SeatDetailView : public ui::View {
    ZEL_VIEW(SeatDetailView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;

    ui::ImageViewPtr seatIconImageView;
    ui::LabelPtr seatNumberLabel, seatDesLabel;
};
