#include "ui/PanGestureRecognizer.h"

#include <cmath>

#include "ui/View.h"

ZEL_DEFINE_CLASS_NAMED(ui::PanGestureRecognizer, "UIPanGestureRecognizer")

namespace ui {

cg::Point PanGestureRecognizer::translationInView(const View*) const {
    cg::Point p = locationInView(nullptr);
    return {p.x - origin_.x, p.y - origin_.y};
}

void PanGestureRecognizer::setTranslation(cg::Point translation, const View*) {
    cg::Point p = locationInView(nullptr);
    origin_ = {p.x - translation.x, p.y - translation.y};
}

cg::Point PanGestureRecognizer::velocityInView(const View*) const { return {velocity_.dx, velocity_.dy}; }

void PanGestureRecognizer::touchesBegan(const TouchSet& touches, const EventPtr&) {
    if (trackedTouches().size() > maxTouches_) {
        if (state() == GestureRecognizerState::Possible) setState(GestureRecognizerState::Failed);
        return;
    }
    origin_ = last_ = locationInView(nullptr);
    lastTime_ = touches.front()->timestamp();
    velocity_ = {0, 0};
}

void PanGestureRecognizer::touchesMoved(const TouchSet& touches, const EventPtr&) {
    cg::Point p = locationInView(nullptr);
    double t = touches.front()->timestamp();
    if (t > lastTime_) {
        // Smoothed, so one uneven step does not swing it.
        cg::Vector v{(p.x - last_.x) / (t - lastTime_), (p.y - last_.y) / (t - lastTime_)};
        velocity_ = {0.3 * velocity_.dx + 0.7 * v.dx, 0.3 * velocity_.dy + 0.7 * v.dy};
    }
    last_ = p;
    lastTime_ = t;
    if (state() == GestureRecognizerState::Possible) {
        if (trackedTouches().size() < minTouches_) return;
        if (std::hypot(p.x - origin_.x, p.y - origin_.y) < kHysteresis) return;
        setState(GestureRecognizerState::Began);
    } else if (state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed) {
        setState(GestureRecognizerState::Changed);
    }
}

void PanGestureRecognizer::touchesEnded(const TouchSet&, const EventPtr&) {
    if (trackedTouches().size() > 1) return;  // others still down
    if (state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed)
        setState(GestureRecognizerState::Ended);
    else if (state() == GestureRecognizerState::Possible)
        setState(GestureRecognizerState::Failed);
}

void PanGestureRecognizer::reset() { velocity_ = {0, 0}; }

}  // namespace ui
