#pragma once
// UIRotationGestureRecognizer: two fingers turning about each other. Begins
// once they have turned 0.08 rad, changes with every move, ends when a
// finger lifts. Rotation is in radians (positive is clockwise on screen)
// from where the second finger came down (setRotation restarts it);
// velocity is in radians per second over the latest move.

#include "ui/GestureRecognizer.h"

namespace ui {

class RotationGestureRecognizer : public GestureRecognizer {
    ZEL_OBJECT(RotationGestureRecognizer, GestureRecognizer)
public:
    static constexpr double kHysteresis = 0.08;

    double rotation() const { return rotation_; }
    void setRotation(double rotation);
    double velocity() const { return velocity_; }

    void touchesBegan(const TouchSet& touches, const EventPtr& event) override;
    void touchesMoved(const TouchSet& touches, const EventPtr& event) override;
    void touchesEnded(const TouchSet& touches, const EventPtr& event) override;
    void reset() override;

private:
    double angle() const;

    double rotation_ = 0, velocity_ = 0;
    double base_ = 0;  // angle at rotation 0
    double last_ = 0;  // unwrapped angle of the previous move
    double lastTime_ = 0;
    double ref_ = 0, refTime_ = 0;  // value and time at the previous instant
};

}  // namespace ui
