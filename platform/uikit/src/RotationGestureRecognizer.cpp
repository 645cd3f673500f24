#include "ui/RotationGestureRecognizer.h"

#include <cmath>
#include <numbers>

ZEL_DEFINE_CLASS_NAMED(ui::RotationGestureRecognizer, "UIRotationGestureRecognizer")

namespace ui {

double RotationGestureRecognizer::angle() const {
    const auto& t = trackedTouches();
    if (t.size() < 2) return 0;
    cg::Point a = t[0]->locationInView(nullptr), b = t[1]->locationInView(nullptr);
    return std::atan2(b.y - a.y, b.x - a.x);
}

void RotationGestureRecognizer::setRotation(double rotation) {
    base_ = last_ - rotation;
    ref_ += rotation - rotation_;  // the rate stays as it was
    rotation_ = rotation;
}

void RotationGestureRecognizer::touchesBegan(const TouchSet& touches, const EventPtr&) {
    if (trackedTouches().size() == 2 && state() == GestureRecognizerState::Possible) {
        base_ = last_ = angle();
        lastTime_ = refTime_ = touches.front()->timestamp();
        ref_ = 0;
    }
}

void RotationGestureRecognizer::touchesMoved(const TouchSet& touches, const EventPtr&) {
    if (trackedTouches().size() < 2) return;
    // Unwrapped, so turning past half a turn keeps counting.
    double a = angle();
    while (a - last_ > std::numbers::pi) a -= 2 * std::numbers::pi;
    while (a - last_ < -std::numbers::pi) a += 2 * std::numbers::pi;
    last_ = a;
    const double t = touches.front()->timestamp();
    const double r = a - base_;
    const bool live = state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed;
    if (!live && state() != GestureRecognizerState::Possible) return;
    if (!live && std::abs(r) < kHysteresis) return;
    // Both fingers report at the same instant one after the other: the rate
    // is taken against where the previous instant left off.
    if (t > lastTime_) {
        ref_ = rotation_;
        refTime_ = lastTime_;
        lastTime_ = t;
    }
    if (t > refTime_) velocity_ = (r - ref_) / (t - refTime_);
    rotation_ = r;
    setState(live ? GestureRecognizerState::Changed : GestureRecognizerState::Began);
}

void RotationGestureRecognizer::touchesEnded(const TouchSet&, const EventPtr&) {
    if (state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed)
        setState(GestureRecognizerState::Ended);
    else if (state() == GestureRecognizerState::Possible)
        setState(GestureRecognizerState::Failed);
}

void RotationGestureRecognizer::reset() {
    rotation_ = 0;
    velocity_ = 0;
    base_ = last_ = 0;
}

}  // namespace ui
