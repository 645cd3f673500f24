#pragma once
// A downward swipe that forms and pickers put on the view holding their fields:
// its owner ends editing in the action (hideKeyboardGestureRecognized), and
// may disable it while no keyboard is shown.
// It never lets the touches of a recognised swipe be cancelled in its view,
// no other recogniser can hold it back, and it may hold back any other.

#include <memory>

#include "ui/SwipeGestureRecognizer.h"

class HideKeyboardGestureRecognizer : public ui::SwipeGestureRecognizer {
    ZEL_OBJECT(HideKeyboardGestureRecognizer, ui::SwipeGestureRecognizer)
public:
    // initWithTarget:action: (see ZelGestureAction.h for a weakly held target).
    static std::shared_ptr<HideKeyboardGestureRecognizer> createWithTarget(Action action);

    void init() override;
    bool canBePreventedByGestureRecognizer(const ui::GestureRecognizer& other) const override;
    bool canPreventGestureRecognizer(const ui::GestureRecognizer& other) const override;
};
