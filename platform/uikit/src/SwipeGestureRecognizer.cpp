/*
 * Recognizes a quick, fairly straight swipe by comparing where and when the touches began with
 * where and when they ended. Movement in between is not examined.
 */
#include "ui/SwipeGestureRecognizer.h"

#include <cmath>

ZEL_DEFINE_CLASS_NAMED(ui::SwipeGestureRecognizer, "UISwipeGestureRecognizer")

namespace ui {

void SwipeGestureRecognizer::touchesBegan(const TouchSet& touches, const EventPtr&) {
    // Too many fingers fail at once. Each accepted landing restarts the position and the clock, so
    // a multi-finger swipe is measured from the last finger down.
    if (trackedTouches().size() > fingers_) {
        setState(GestureRecognizerState::Failed);
        return;
    }
    start_ = locationInView(nullptr);
    startTime_ = touches.front()->timestamp();
}

void SwipeGestureRecognizer::touchesEnded(const TouchSet& touches, const EventPtr&) {
    if (state() != GestureRecognizerState::Possible) return;
    if (trackedTouches().size() != fingers_) {
        setState(GestureRecognizerState::Failed);
        return;
    }
    cg::Point p = locationInView(nullptr);
    double dx = p.x - start_.x, dy = p.y - start_.y;
    double duration = touches.front()->timestamp() - startTime_;
    bool horizontal = std::fabs(dx) >= std::fabs(dy);
    double along = horizontal ? std::fabs(dx) : std::fabs(dy);
    double across = horizontal ? std::fabs(dy) : std::fabs(dx);
    SwipeGestureRecognizerDirection d =
        horizontal ? (dx > 0 ? SwipeGestureRecognizerDirectionRight : SwipeGestureRecognizerDirectionLeft)
                   : (dy > 0 ? SwipeGestureRecognizerDirectionDown : SwipeGestureRecognizerDirectionUp);
    // Sideways drift may be at most half the main movement: 100 right and 30 down passes as a
    // right swipe, 100 and 60 fails.
    bool ok = (direction_ & d) && along >= kMinimumDistance && across <= along / 2 && duration <= kMaximumDuration;
    setState(ok ? GestureRecognizerState::Recognized : GestureRecognizerState::Failed);
}

}  // namespace ui
