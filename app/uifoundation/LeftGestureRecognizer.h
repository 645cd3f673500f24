#pragma once
// A swipe to the left; the calendar pages to the next month with it.

#include <memory>

#include "app/uifoundation/ZelSwipeGestureRecognizer.h"

class LeftGestureRecognizer : public ZelSwipeGestureRecognizer {
    ZEL_OBJECT(LeftGestureRecognizer, ZelSwipeGestureRecognizer)
public:
    // initWithTarget:action: (see ZelGestureAction.h for a weakly held target).
    static std::shared_ptr<LeftGestureRecognizer> createWithTarget(Action action) { return createSwipe<LeftGestureRecognizer>(std::move(action)); }

    void init() override { initWithDirection(ui::SwipeGestureRecognizerDirectionLeft); }
};
