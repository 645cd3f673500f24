#pragma once
// What the program's four swipe recognisers share: a swipe in one direction
// that never lets the touches of a recognised swipe be cancelled in its view
// (taps and scrolling beneath keep working), that no other recogniser can
// hold back, and that may hold back any other.

#include <memory>
#include <utility>

#include "ui/SwipeGestureRecognizer.h"

class ZelSwipeGestureRecognizer : public ui::SwipeGestureRecognizer {
    ZEL_OBJECT(ZelSwipeGestureRecognizer, ui::SwipeGestureRecognizer)
public:
    bool canBePreventedByGestureRecognizer(const ui::GestureRecognizer& other) const override;
    bool canPreventGestureRecognizer(const ui::GestureRecognizer& other) const override;

protected:
    // initWithTarget:action: of a subclass (see ZelGestureAction.h for a
    // weakly held target).
    template <class T>
    static std::shared_ptr<T> createSwipe(Action action) {
        auto g = T::template create<T>();
        if (action) g->addTarget(std::move(action));
        return g;
    }
    void initWithDirection(ui::SwipeGestureRecognizerDirection direction);
};
