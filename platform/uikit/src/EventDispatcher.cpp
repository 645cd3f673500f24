/*
 * Follows each finger from its beginning to its end and sends the application an event on each
 * change. A beginning touch is hit-tested once and keeps that view and window; later phases look
 * it up in active_ by identifier. One event object is reused, and deliver refills it with the
 * touches in active_ each time. last_ remembers the latest tap so that begin can count repeated
 * ones.
 */
#include "EventDispatcher.h"

#include <cmath>

#include "ns/Clock.h"
#include "ui/Application.h"
#include "ui/Window.h"

namespace ui {
namespace event_dispatcher_detail {
double distance(cg::Point a, cg::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
// Looks at the view itself and then up through its superviews; null gives false.
bool hasRecognizers(const View* v) {
    for (; v; v = v->superview())
        if (!v->gestureRecognizers().empty()) return true;
    return false;
}
}  // namespace event_dispatcher_detail

ViewPtr EventDispatcher::viewAt(cg::Point screenPoint, WindowPtr* window) {
    if (!event_) event_ = Event::createWithType(EventType::Touches, EventSubtype::None, 0);
    auto windows = app_.windows();
    // Walked from the back of the list, so a later window wins over an earlier one. A window whose
    // hit test finds nothing lets the point fall through to the next.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const WindowPtr& w = *it;
        if (w->isHidden()) continue;
        if (auto hit = w->hitTest(w->convertPointFromWindow(screenPoint, nullptr), event_)) {
            if (window) *window = w;
            return hit;
        }
    }
    return nullptr;
}

TouchPtr EventDispatcher::handleTouch(int identifier, TouchPhase phase, cg::Point screenPoint) {
    using event_dispatcher_detail::distance;
    const double now = ns::Clock::mediaTime();
    if (phase == TouchPhase::Began) {
        // A touch that never ended gives way to the new one.
        if (active_.count(identifier)) handleTouch(identifier, TouchPhase::Cancelled, active_[identifier].start);
        return begin(identifier, screenPoint, now);
    }
    auto it = active_.find(identifier);
    // A touch that begin refused was never entered in active_, so its later phases end here.
    if (it == active_.end() || phase == TouchPhase::Stationary) return nullptr;
    Active& a = it->second;
    const TouchPtr touch = a.touch;
    touch->moveTo(touch->window()->convertPointFromWindow(screenPoint, nullptr));
    touch->setPhase(phase);
    // Once cleared, the flag stays false: a finger that strays 11 away and returns is no tap.
    if (distance(screenPoint, a.start) > kMultiTapDistance) a.tap = false;
    // Read before deliver, because a handler that feeds in another touch could remove the entry
    // that a refers to.
    const bool wasTap = a.tap;
    deliver(touch, now);
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        // Erased after deliver, so that the event still contains the touch that is ending.
        active_.erase(identifier);
        if (phase == TouchPhase::Ended && wasTap)
            last_ = {now, screenPoint, touch->view(), touch->tapCount()};
        else
            last_ = {};
    }
    return touch;
}

TouchPtr EventDispatcher::begin(int identifier, cg::Point screenPoint, double now) {
    using event_dispatcher_detail::distance;
    if (app_.isIgnoringInteractionEvents()) return nullptr;
    WindowPtr window;
    ViewPtr view = viewAt(screenPoint, &window);
    if (!view) return nullptr;
    bool reachesView = true;
    for (const auto& [id, a] : active_) {
        View* other = a.touch->view().get();
        if (other == view.get()) {
            if (view->isMultipleTouchEnabled()) continue;
            // Recognisers above a single-touch view still see every finger.
            if (!event_dispatcher_detail::hasRecognizers(view.get())) return nullptr;
            // The touch is still delivered, but marked so that recognisers get it and the view
            // does not.
            reachesView = false;
        } else if (a.touch->window() == window && (other->isExclusiveTouch() || view->isExclusiveTouch())) {
            return nullptr;
        }
    }
    // A tap that ended at 1.00 is followed by a touch at 1.30 on the same view, 4 away: 0.30 is
    // within 0.35 and 4 within 10, so the count becomes 2. At 1.40 it would start again at 1.
    unsigned count = 1;
    if (last_.view.lock() == view && now - last_.time <= kMultiTapInterval &&
        distance(screenPoint, last_.point) <= kMultiTapDistance)
        count = last_.count + 1;

    auto touch = Touch::create();
    touch->setView(view);
    touch->setWindow(window);
    touch->setInitialLocation(window->convertPointFromWindow(screenPoint, nullptr));
    touch->setPhase(TouchPhase::Began);
    touch->setTapCount(count);
    touch->setReachesView(reachesView);
    active_[identifier] = {touch, screenPoint, true};
    deliver(touch, now);
    return touch;
}

void EventDispatcher::deliver(const TouchPtr& touch, double now) {
    if (!event_) event_ = Event::createWithType(EventType::Touches, EventSubtype::None, now);
    TouchSet all;
    for (auto& [id, a] : active_) {
        // Just the touch being delivered keeps its real phase, so recipients can tell which one
        // changed.
        if (a.touch != touch) a.touch->setPhase(TouchPhase::Stationary);
        all.push_back(a.touch);
    }
    touch->setTimestamp(now);
    event_->setTimestamp(now);
    event_->setTouches(std::move(all));
    const EventPtr event = event_;
    app_.sendEvent(event);
}

}  // namespace ui
