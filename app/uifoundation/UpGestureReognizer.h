#pragma once
// An upward swipe.
// It never lets the touches of a recognised swipe be cancelled in its view,
// no other recogniser can hold it back, and it may hold back any other.

#include <memory>

#include "ui/SwipeGestureRecognizer.h"

class UpGestureReognizer : public ui::SwipeGestureRecognizer {
    ZEL_OBJECT(UpGestureReognizer, ui::SwipeGestureRecognizer)
public:
    // initWithTarget:action: (see ZelGestureAction.h for a weakly held target).
    static std::shared_ptr<UpGestureReognizer> createWithTarget(Action action);

    void init() override;
    bool canBePreventedByGestureRecognizer(const ui::GestureRecognizer& other) const override;
    bool canPreventGestureRecognizer(const ui::GestureRecognizer& other) const override;
};
