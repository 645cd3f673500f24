#pragma once
// An upward swipe.

#include <memory>

#include "app/uifoundation/ZelSwipeGestureRecognizer.h"

class UpGestureReognizer : public ZelSwipeGestureRecognizer {
    ZEL_OBJECT(UpGestureReognizer, ZelSwipeGestureRecognizer)
public:
    // initWithTarget:action: (see ZelGestureAction.h for a weakly held target).
    static std::shared_ptr<UpGestureReognizer> createWithTarget(Action action) { return createSwipe<UpGestureReognizer>(std::move(action)); }

    void init() override { initWithDirection(ui::SwipeGestureRecognizerDirectionUp); }
};
