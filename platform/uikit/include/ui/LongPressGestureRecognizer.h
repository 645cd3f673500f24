#pragma once
// UILongPressGestureRecognizer: the touches stay down (within 10 points)
// for minimumPressDuration; then it begins, changes as they move and ends
// when they lift.

#include <cstdint>

#include "ui/GestureRecognizer.h"

namespace ui {

class LongPressGestureRecognizer : public GestureRecognizer {
    ZEL_OBJECT(LongPressGestureRecognizer, GestureRecognizer)
public:
    double minimumPressDuration() const { return duration_; }
    void setMinimumPressDuration(double s) { duration_ = s; }
    double allowableMovement() const { return movement_; }
    void setAllowableMovement(double points) { movement_ = points; }

    void touchesBegan(const TouchSet& touches, const EventPtr& event) override;
    void touchesMoved(const TouchSet& touches, const EventPtr& event) override;
    void touchesEnded(const TouchSet& touches, const EventPtr& event) override;
    void reset() override { ++generation_; }

private:
    double duration_ = 0.5, movement_ = 10;
    cg::Point start_;
    std::uint64_t generation_ = 0;
};

}  // namespace ui
