/*
 * Declares a recognizer that hooks the start and the end of touches and overrides nothing for
 * movement in between, so its own code sees a stroke by its two ends; the allowed directions and
 * the finger count are plain settings kept in the object.
 */
#pragma once
// UISwipeGestureRecognizer: a quick stroke (under 0.5 s) of at least 50
// points in one of the allowed directions, mostly straight; recognised on
// the lift.

#include "ui/GestureRecognizer.h"

namespace ui {

// UISwipeGestureRecognizerDirection, UIKit's bits.
using SwipeGestureRecognizerDirection = unsigned;
// Each direction has its own bit, so several combine with |: Left | Up is 2 | 4 = 6.
inline constexpr SwipeGestureRecognizerDirection SwipeGestureRecognizerDirectionRight = 1u << 0;
inline constexpr SwipeGestureRecognizerDirection SwipeGestureRecognizerDirectionLeft = 1u << 1;
inline constexpr SwipeGestureRecognizerDirection SwipeGestureRecognizerDirectionUp = 1u << 2;
inline constexpr SwipeGestureRecognizerDirection SwipeGestureRecognizerDirectionDown = 1u << 3;

class SwipeGestureRecognizer : public GestureRecognizer {
    ZEL_OBJECT(SwipeGestureRecognizer, GestureRecognizer)
public:
    static constexpr double kMinimumDistance = 50;
    static constexpr double kMaximumDuration = 0.5;

    SwipeGestureRecognizerDirection direction() const { return direction_; }
    // Replaces the whole mask and stores it unchecked; to add a direction, pass direction() | the
    // new bit.
    void setDirection(SwipeGestureRecognizerDirection d) { direction_ = d; }
    unsigned numberOfTouchesRequired() const { return fingers_; }
    // 0 is stored as 1, so the count is never zero.
    void setNumberOfTouchesRequired(unsigned n) { fingers_ = n ? n : 1; }

    void touchesBegan(const TouchSet& touches, const EventPtr& event) override;
    void touchesEnded(const TouchSet& touches, const EventPtr& event) override;

private:
    SwipeGestureRecognizerDirection direction_ = SwipeGestureRecognizerDirectionRight;
    unsigned fingers_ = 1;
    cg::Point start_;
    double startTime_ = 0;
};

}  // namespace ui
