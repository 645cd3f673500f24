#include "ui/TapGestureRecognizer.h"

#include <cmath>

#include "ns/Dispatch.h"

ZEL_DEFINE_CLASS_NAMED(ui::TapGestureRecognizer, "UITapGestureRecognizer")

namespace ui {

void TapGestureRecognizer::touchesBegan(const TouchSet& touches, const EventPtr&) {
    ++generation_;  // the wait for this tap is over
    if (down_ == 0) start_ = touches.front()->locationInView(nullptr);
    down_ += static_cast<unsigned>(touches.size());
    if (down_ > fingers_) setState(GestureRecognizerState::Failed);
}

void TapGestureRecognizer::touchesMoved(const TouchSet& touches, const EventPtr&) {
    cg::Point p = touches.front()->locationInView(nullptr);
    if (std::hypot(p.x - start_.x, p.y - start_.y) > kAllowableMovement) setState(GestureRecognizerState::Failed);
}

void TapGestureRecognizer::touchesEnded(const TouchSet& touches, const EventPtr&) {
    if (state() != GestureRecognizerState::Possible) return;
    lifted_ += static_cast<unsigned>(touches.size());
    if (lifted_ < down_) return;
    bool enough = down_ == fingers_;
    down_ = lifted_ = 0;
    if (!enough) {
        setState(GestureRecognizerState::Failed);
        return;
    }
    if (++done_ >= taps_) {
        setState(GestureRecognizerState::Recognized);
        return;
    }
    // The next tap must come soon.
    auto gen = ++generation_;
    std::weak_ptr<TapGestureRecognizer> weak = self<TapGestureRecognizer>();
    ns::dispatchAfter(kMaximumInterval, ns::mainQueue(), [weak, gen] {
        auto g = weak.lock();
        if (g && g->generation_ == gen && g->state() == GestureRecognizerState::Possible)
            g->setState(GestureRecognizerState::Failed);
    });
}

void TapGestureRecognizer::reset() {
    done_ = lifted_ = down_ = 0;
    ++generation_;
}

}  // namespace ui
