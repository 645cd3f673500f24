#pragma once
// UITouch: one finger on the screen, from the moment it comes down until it
// lifts. It keeps the view it began in and that view's window for its whole
// life; locations are kept in window coordinates.

#include <cstdint>
#include <memory>
#include <vector>

#include "cg/Geometry.h"
#include "ns/Object.h"
#include "ui/Event.h"

namespace ui {

class GestureRecognizer;

// UITouchPhase, UIKit's values.
enum class TouchPhase : std::uint8_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

class Touch : public ns::Object {
    ZEL_OBJECT(Touch, ns::Object)
public:
    TouchPhase phase() const { return phase_; }
    // Seconds on the media clock of the last change.
    double timestamp() const { return timestamp_; }
    // 1 for a single tap, 2 for the second tap of a double tap, ...
    unsigned tapCount() const { return tapCount_; }
    const std::shared_ptr<View>& view() const { return view_; }
    const std::shared_ptr<Window>& window() const { return window_; }
    // In view's coordinates; null: the touch's window.
    cg::Point locationInView(const View* view) const;
    cg::Point previousLocationInView(const View* view) const;
    // The recognisers that see this touch (the view's and its ancestors').
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }
    // False for a further finger on a view that takes one touch only: its
    // recognisers see it (a pinch on such a view), the view does not.
    bool reachesView() const { return reachesView_; }

    // For the event source (the application's dispatcher).
    void setPhase(TouchPhase p) { phase_ = p; }
    void setTimestamp(double t) { timestamp_ = t; }
    void setTapCount(unsigned n) { tapCount_ = n; }
    void setView(std::shared_ptr<View> v) { view_ = std::move(v); }
    void setWindow(std::shared_ptr<Window> w) { window_ = std::move(w); }
    // A new location in window coordinates; the old one becomes the previous.
    void moveTo(cg::Point windowPoint) {
        previous_ = location_;
        location_ = windowPoint;
    }
    // The first location: previous and current both.
    void setInitialLocation(cg::Point windowPoint) { previous_ = location_ = windowPoint; }
    void setGestureRecognizers(std::vector<std::shared_ptr<GestureRecognizer>> r) { recognizers_ = std::move(r); }
    void setReachesView(bool on) { reachesView_ = on; }

private:
    cg::Point convert(cg::Point windowPoint, const View* view) const;

    TouchPhase phase_ = TouchPhase::Began;
    double timestamp_ = 0;
    unsigned tapCount_ = 1;
    bool reachesView_ = true;
    std::shared_ptr<View> view_;
    std::shared_ptr<Window> window_;
    cg::Point location_, previous_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
};

}  // namespace ui
