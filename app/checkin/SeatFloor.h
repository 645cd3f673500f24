#pragma once
// The views of one deck of the seat map: the deck's container, its
// row-number bar and column-label bar (each inside a clipping holder), and
// the scrolling area with the seat grid.

#include <map>
#include <memory>

#include "app/checkin/SeatControl.h"
#include "ns/Object.h"
#include "ui/ScrollView.h"
#include "ui/View.h"

class SeatFloor : public ns::Object {
    ZEL_OBJECT(SeatFloor, ns::Object)
public:
    ui::ViewPtr floor;
    ui::ViewPtr leftBar;
    ui::ViewPtr topBar;
    ui::ScrollViewPtr scrollView;
    ui::ViewPtr grid;
    // The grid's x in the scrolling area (it is centred when narrower).
    double gridX = 0;
    // The drawn seats by tag.
    std::map<long, SeatControlPtr> seats;
};

using SeatFloorPtr = std::shared_ptr<SeatFloor>;
