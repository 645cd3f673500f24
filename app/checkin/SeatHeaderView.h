#pragma once
// The dark strip at the top of the seat screen: flight number, cabin class,
// planned departure time and flight date.

#include "ui/Label.h"
#include "ui/View.h"

class SeatHeaderView : public ui::View {
    ZEL_VIEW(SeatHeaderView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;

    ui::LabelPtr flightLabel, seatTypeLabel, timeLabel, dateLabel;
};
