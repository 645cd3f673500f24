#pragma once
// A downward swipe that forms and pickers put on the view holding their fields:
// its owner ends editing in the action (hideKeyboardGestureRecognized), and
// may disable it while no keyboard is shown.

#include <memory>

#include "app/uifoundation/ZelSwipeGestureRecognizer.h"

class HideKeyboardGestureRecognizer : public ZelSwipeGestureRecognizer {
    ZEL_OBJECT(HideKeyboardGestureRecognizer, ZelSwipeGestureRecognizer)
public:
    // initWithTarget:action: (see ZelGestureAction.h for a weakly held target).
    static std::shared_ptr<HideKeyboardGestureRecognizer> createWithTarget(Action action) { return createSwipe<HideKeyboardGestureRecognizer>(std::move(action)); }

    void init() override { initWithDirection(ui::SwipeGestureRecognizerDirectionDown); }
};
