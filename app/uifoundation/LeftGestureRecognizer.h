#pragma once
// A swipe to the left; the calendar pages to the next month with it.
// It never lets the touches of a recognised swipe be cancelled in its view,
// no other recogniser can hold it back, and it may hold back any other.

#include <memory>

#include "ui/SwipeGestureRecognizer.h"

class LeftGestureRecognizer : public ui::SwipeGestureRecognizer {
    ZEL_OBJECT(LeftGestureRecognizer, ui::SwipeGestureRecognizer)
public:
    // initWithTarget:action: (see ZelGestureAction.h for a weakly held target).
    static std::shared_ptr<LeftGestureRecognizer> createWithTarget(Action action);

    void init() override;
    bool canBePreventedByGestureRecognizer(const ui::GestureRecognizer& other) const override;
    bool canPreventGestureRecognizer(const ui::GestureRecognizer& other) const override;
};
