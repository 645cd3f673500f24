/*
 * Recognises a touch held near its starting point for duration_, then reports movement as Changed
 * and lift-off as Ended. touchesBegan schedules a check on the main queue; touchesMoved and
 * touchesEnded can fail the gesture before that check runs.
 */
#include "ui/LongPressGestureRecognizer.h"

#include <cmath>

#include "ns/Dispatch.h"

ZEL_DEFINE_CLASS_NAMED(ui::LongPressGestureRecognizer, "UILongPressGestureRecognizer")

namespace ui {

void LongPressGestureRecognizer::touchesBegan(const TouchSet&, const EventPtr&) {
    start_ = locationInView(nullptr);
    // Each new or ended touch raises generation_, so a check still waiting from an earlier press
    // finds another number and does nothing.
    auto gen = ++generation_;
    std::weak_ptr<LongPressGestureRecognizer> weak = self<LongPressGestureRecognizer>();
    ns::dispatchAfter(duration_, ns::mainQueue(), [weak, gen] {
        auto g = weak.lock();
        if (g && g->generation_ == gen && g->state() == GestureRecognizerState::Possible && g->numberOfTouches())
            g->setState(GestureRecognizerState::Began);
    });
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet&, const EventPtr&) {
    cg::Point p = locationInView(nullptr);
    if (state() == GestureRecognizerState::Possible) {
        // Straight distance from the start, not path length: with movement_ at 10, an offset of
        // (6, 8) still passes and (8, 8) fails.
        if (std::hypot(p.x - start_.x, p.y - start_.y) > movement_) setState(GestureRecognizerState::Failed);
    } else if (state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed) {
        setState(GestureRecognizerState::Changed);
    }
}

void LongPressGestureRecognizer::touchesEnded(const TouchSet&, const EventPtr&) {
    ++generation_;
    if (state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed)
        setState(GestureRecognizerState::Ended);
    else if (state() == GestureRecognizerState::Possible)
        setState(GestureRecognizerState::Failed);
}

}  // namespace ui
