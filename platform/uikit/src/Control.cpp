/*
 * Turns raw touches on a view into control events and runs the actions registered for them.
 * touchesBegan decides whether a touch sequence is forwarded to the superclass or handled here,
 * and touchForwarded_ and touchActive_ carry that choice to the later move, end or cancel. Along
 * the way the handlers update the highlight, call the tracking hooks and pass an event mask to
 * sendActionsForControlEvents, which looks through actions_. Enabled, selected and highlighted are
 * separate flags that state() combines, and a change to one of them asks for a redraw.
 */
#include "ui/Control.h"

#include <algorithm>

namespace ui {

ZEL_DEFINE_CLASS_NAMED(Control, "UIControl", [](auto& c) {
    c.property("enabled", &Control::isEnabled, &Control::setEnabled);
    c.property("selected", &Control::isSelected, &Control::setSelected);
    c.property("highlighted", &Control::isHighlighted, &Control::setHighlighted);
})

void Control::initWithFrame(const cg::Rect& frame) { Super::initWithFrame(frame); }

// ---- State ------------------------------------------------------------------

void Control::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Written directly rather than through setHighlighted, so that disabling a highlighted control
    // reports one state change instead of two.
    if (!enabled) highlighted_ = false;
    controlStateDidChange();
}

void Control::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    controlStateDidChange();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    controlStateDidChange();
}

// The flags add up: a disabled control that is also selected gives Disabled | Selected.
ControlState Control::state() const {
    ControlState s = ControlStateNormal;
    if (highlighted_) s |= ControlStateHighlighted;
    if (!enabled_) s |= ControlStateDisabled;
    if (selected_) s |= ControlStateSelected;
    return s;
}

void Control::controlStateDidChange() { setNeedsDisplay(); }

void Control::setContentHorizontalAlignment(ControlContentHorizontalAlignment a) {
    hAlign_ = a;
    setNeedsLayout();
    setNeedsDisplay();
}

void Control::setContentVerticalAlignment(ControlContentVerticalAlignment a) {
    vAlign_ = a;
    setNeedsLayout();
    setNeedsDisplay();
}

void Control::tintColorDidChange() { setNeedsDisplay(); }

// ---- Target-action ----------------------------------------------------------

Control::ActionToken Control::addAction(Action action, ControlEvents events, std::optional<Key> key) {
    // An empty mask or an empty action registers nothing and yields 0.
    if (events == 0 || !action) return 0;
    if (key) {
        // The same target, action and events again is one registration, as UIKit keeps it.
        for (auto& e : actions_) {
            // An entry whose alive pointer has expired is passed over even if the address matches,
            // since a new object can be allocated where a dead one was.
            if (e.key && e.key->target == key->target && e.key->actionType == key->actionType &&
                e.key->actionBytes == key->actionBytes && !e.key->alive.expired()) {
                // The stored action and its token stay and the new action is dropped; just the
                // mask widens.
                e.events |= events;
                return e.token;
            }
        }
    }
    Entry e;
    e.token = nextToken_++;
    e.events = events;
    e.action = std::move(action);
    e.key = std::move(key);
    actions_.push_back(std::move(e));
    return actions_.back().token;
}

// Clears the given bits and drops an entry once none are left. With bits 0b11 registered, removing
// 0b01 leaves 0b10 under the same token.
void Control::removeTarget(ActionToken token, ControlEvents events) {
    for (auto& e : actions_)
        if (e.token == token) e.events &= ~events;
    std::erase_if(actions_, [](const Entry& e) { return e.events == 0; });
}

void Control::removeMatching(const void* target, const std::string& bytes, const std::type_info* type,
                             ControlEvents events) {
    for (auto& e : actions_) {
        // An entry added without a key has no target to compare, so this overload leaves it alone.
        if (!e.key || e.key->target != target) continue;
        if (*e.key->actionType != *type || e.key->actionBytes != bytes) continue;
        e.events &= ~events;
    }
    std::erase_if(actions_, [](const Entry& e) { return e.events == 0; });
}

void Control::removeTarget(const void* target, ControlEvents events) {
    for (auto& e : actions_) {
        // A null target matches every entry, with or without a key.
        if (target && (!e.key || e.key->target != target)) continue;
        e.events &= ~events;
    }
    std::erase_if(actions_, [](const Entry& e) { return e.events == 0; });
}

// Lists a target once however many entries it has, in order of registration. Entries without a
// key, or whose object is gone, are left out.
std::vector<ns::ObjectPtr> Control::allTargets() const {
    std::vector<ns::ObjectPtr> out;
    for (const auto& e : actions_) {
        if (!e.key) continue;
        auto o = e.key->object.lock();
        if (o && std::find(out.begin(), out.end(), o) == out.end()) out.push_back(std::move(o));
    }
    return out;
}

ControlEvents Control::allControlEvents() const {
    ControlEvents all = 0;
    for (const auto& e : actions_) all |= e.events;
    return all;
}

bool Control::hasActionsForControlEvents(ControlEvents events) const {
    for (const auto& e : actions_) {
        if (!(e.events & events)) continue;
        if (e.key && e.key->alive.expired()) continue;
        return true;
    }
    return false;
}

void Control::sendActionsForControlEvents(ControlEvents events) { sendActionsForControlEvents(events, nullptr); }

void Control::sendActionsForControlEvents(ControlEvents events, const EventPtr& event) {
    // An action may remove actions, or the control itself from its tree.
    auto keep = weak_from_this().lock();
    // Copies of the actions are collected first, because an action may add or remove entries and
    // so invalidate an iteration over actions_. An action added during the send is not run by it,
    // and an entry matching several bits is listed once.
    std::vector<std::pair<ActionToken, Action>> due;
    for (const auto& e : actions_) {
        if (!(e.events & events)) continue;
        if (e.key && e.key->alive.expired()) continue;
        due.emplace_back(e.token, e.action);
    }
    for (auto& [token, action] : due) {
        // Skip actions removed by an earlier one.
        bool still = std::any_of(actions_.begin(), actions_.end(),
                                 [&, t = token](const Entry& e) { return e.token == t && (e.events & events); });
        if (still) action(*this, event);
    }
    // Entries of dead targets are swept after the loop, when this call no longer walks actions_.
    std::erase_if(actions_, [](const Entry& e) { return e.key && e.key->alive.expired(); });
}

// ---- Tracking ---------------------------------------------------------------

bool Control::beginTrackingWithTouch(const TouchPtr&, const EventPtr&) { return true; }
bool Control::continueTrackingWithTouch(const TouchPtr&, const EventPtr&) { return true; }
void Control::endTrackingWithTouch(const TouchPtr&, const EventPtr&) {}
void Control::cancelTrackingWithEvent(const EventPtr&) {}

bool Control::isPointInsideForTracking(cg::Point point) const {
    // Standardizing first makes the size non-negative, so the slop widens the rectangle on each
    // side. With a slop of 10, a control spanning 0 to 100 would accept -10 to 110.
    cg::Rect r = bounds().standardized();
    r = cg::Rect(r.origin.x - kTouchInsideSlop, r.origin.y - kTouchInsideSlop, r.size.width + 2 * kTouchInsideSlop,
                 r.size.height + 2 * kTouchInsideSlop);
    return r.contains(point);
}

void Control::touchesBegan(const TouchSet& touches, const EventPtr& event) {
    if (touches.empty()) return;
    if (!enabled_) {
        // The choice is made once per sequence: later phases follow this flag, not enabled_, so
        // the superclass sees a whole sequence even if the control is enabled midway.
        touchForwarded_ = true;
        Super::touchesBegan(touches, event);
        return;
    }
    touchForwarded_ = false;
    touchActive_ = true;
    // Keeps the control alive to the end of the method, as a hook or action may drop its last
    // owner while members are still to be used.
    auto keep = weak_from_this().lock();
    const TouchPtr& touch = touches.front();
    touchInside_ = true;
    setHighlighted(true);
    tracking_ = beginTrackingWithTouch(touch, event);
    ControlEvents events = ControlEventTouchDown;
    // Both bits go out in one send, so a second tap runs an action registered for both events
    // once, not twice.
    if (touch->tapCount() > 1) events |= ControlEventTouchDownRepeat;
    sendActionsForControlEvents(events, event);
}

void Control::touchesMoved(const TouchSet& touches, const EventPtr& event) {
    if (touches.empty()) return;
    if (touchForwarded_) {
        Super::touchesMoved(touches, event);
        return;
    }
    if (!touchActive_) return;
    auto keep = weak_from_this().lock();
    const TouchPtr& touch = touches.front();
    const bool wasInside = touchInside_;
    touchInside_ = isPointInsideForTracking(touch->locationInView(this));
    // A control disabled during the touch still gets the rest of the sequence but is not
    // highlighted again.
    if (enabled_) setHighlighted(touchInside_);
    // Once a hook has returned false, the tracking hooks stay silent for the rest of this touch;
    // the control events are sent regardless.
    if (tracking_) tracking_ = continueTrackingWithTouch(touch, event);
    ControlEvents events = touchInside_ ? ControlEventTouchDragInside : ControlEventTouchDragOutside;
    // Crossing the edge adds a bit to the drag event: going from inside to outside sends
    // DragOutside | DragExit together.
    if (touchInside_ != wasInside) events |= touchInside_ ? ControlEventTouchDragEnter : ControlEventTouchDragExit;
    sendActionsForControlEvents(events, event);
}

void Control::touchesEnded(const TouchSet& touches, const EventPtr& event) {
    if (touches.empty()) return;
    if (touchForwarded_) {
        touchForwarded_ = false;
        Super::touchesEnded(touches, event);
        return;
    }
    if (!touchActive_) return;
    // Cleared before the hooks and actions run, so a cancel that arrives from inside one of them
    // finds no active touch and returns.
    touchActive_ = false;
    auto keep = weak_from_this().lock();
    const TouchPtr& touch = touches.front();
    // Tested again at the final position, since the touch may end somewhere no move reported.
    touchInside_ = isPointInsideForTracking(touch->locationInView(this));
    setHighlighted(false);
    if (tracking_) {
        tracking_ = false;
        endTrackingWithTouch(touch, event);
    }
    sendActionsForControlEvents(touchInside_ ? ControlEventTouchUpInside : ControlEventTouchUpOutside, event);
    touchInside_ = false;
}

void Control::touchesCancelled(const TouchSet& touches, const EventPtr& event) {
    // The touch set is not looked at here, so even an empty one ends the sequence.
    if (touchForwarded_) {
        touchForwarded_ = false;
        Super::touchesCancelled(touches, event);
        return;
    }
    if (!touchActive_) return;
    touchActive_ = false;
    auto keep = weak_from_this().lock();
    setHighlighted(false);
    if (tracking_) {
        tracking_ = false;
        cancelTrackingWithEvent(event);
    }
    touchInside_ = false;
    sendActionsForControlEvents(ControlEventTouchCancel, event);
}

}  // namespace ui
