#include "ui/PinchGestureRecognizer.h"

#include <cmath>

ZEL_DEFINE_CLASS_NAMED(ui::PinchGestureRecognizer, "UIPinchGestureRecognizer")

namespace ui {

double PinchGestureRecognizer::spread() const {
    const auto& t = trackedTouches();
    if (t.size() < 2) return 0;
    cg::Point a = t[0]->locationInView(nullptr), b = t[1]->locationInView(nullptr);
    return std::hypot(a.x - b.x, a.y - b.y);
}

void PinchGestureRecognizer::setScale(double scale) {
    double d = spread();
    if (scale > 0 && d > 0) base_ = d / scale;
    ref_ += scale - scale_;  // the rate stays as it was
    scale_ = scale;
}

void PinchGestureRecognizer::touchesBegan(const TouchSet& touches, const EventPtr&) {
    if (trackedTouches().size() == 2 && state() == GestureRecognizerState::Possible) {
        base_ = spread();
        lastTime_ = refTime_ = touches.front()->timestamp();
        ref_ = 1;
    }
}

void PinchGestureRecognizer::touchesMoved(const TouchSet& touches, const EventPtr&) {
    if (trackedTouches().size() < 2 || base_ <= 0) return;
    const double d = spread();
    const double t = touches.front()->timestamp();
    const double s = d / base_;
    const bool live = state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed;
    if (!live && state() != GestureRecognizerState::Possible) return;
    if (!live && std::abs(d - base_) < kHysteresis) return;
    // Both fingers report at the same instant one after the other: the rate
    // is taken against where the previous instant left off.
    if (t > lastTime_) {
        ref_ = scale_;
        refTime_ = lastTime_;
        lastTime_ = t;
    }
    if (t > refTime_) velocity_ = (s - ref_) / (t - refTime_);
    scale_ = s;
    setState(live ? GestureRecognizerState::Changed : GestureRecognizerState::Began);
}

void PinchGestureRecognizer::touchesEnded(const TouchSet&, const EventPtr&) {
    if (state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed)
        setState(GestureRecognizerState::Ended);
    else if (state() == GestureRecognizerState::Possible)
        setState(GestureRecognizerState::Failed);
}

void PinchGestureRecognizer::reset() {
    scale_ = 1;
    velocity_ = 0;
    base_ = 0;
}

}  // namespace ui
