#pragma once
// A swipe to the right; the calendar pages to the previous month with it.

#include <memory>

#include "app/uifoundation/ZelSwipeGestureRecognizer.h"

class RightGestureRecognizer : public ZelSwipeGestureRecognizer {
    ZEL_OBJECT(RightGestureRecognizer, ZelSwipeGestureRecognizer)
public:
    // initWithTarget:action: (see ZelGestureAction.h for a weakly held target).
    static std::shared_ptr<RightGestureRecognizer> createWithTarget(Action action) { return createSwipe<RightGestureRecognizer>(std::move(action)); }

    void init() override { initWithDirection(ui::SwipeGestureRecognizerDirectionRight); }
};
