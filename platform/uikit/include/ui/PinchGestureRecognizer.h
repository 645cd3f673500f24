#pragma once
// UIPinchGestureRecognizer: two fingers moving apart or together. Begins
// once their distance has changed by 8 points, changes with every move, ends
// when a finger lifts. Scale is the distance over the distance when the
// second finger came down (setScale restarts it from the current one);
// velocity is in scale per second over the latest move.

#include "ui/GestureRecognizer.h"

namespace ui {

class PinchGestureRecognizer : public GestureRecognizer {
    ZEL_OBJECT(PinchGestureRecognizer, GestureRecognizer)
public:
    static constexpr double kHysteresis = 8;

    double scale() const { return scale_; }
    void setScale(double scale);
    double velocity() const { return velocity_; }

    void touchesBegan(const TouchSet& touches, const EventPtr& event) override;
    void touchesMoved(const TouchSet& touches, const EventPtr& event) override;
    void touchesEnded(const TouchSet& touches, const EventPtr& event) override;
    void reset() override;

private:
    double spread() const;

    double scale_ = 1, velocity_ = 0;
    double base_ = 0;  // distance at scale 1
    double lastTime_ = 0;
    double ref_ = 0, refTime_ = 0;  // value and time at the previous instant
};

}  // namespace ui
