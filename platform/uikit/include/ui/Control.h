#pragma once
// UIControl: target-action for touch, value and editing events, the
// enabled/highlighted/selected state, and touch tracking.
//
// Touches: a touch that begins in an enabled control highlights it and sends
// touch-down; while it moves the control is "inside" as long as the touch is
// within the bounds grown by 70 points on every side (so a finger may wander
// a little and still count), and the highlight follows; lifting sends
// touch-up-inside or touch-up-outside by that same test. A disabled control
// passes its touches up the responder chain.
//
// Actions are called in the order they were added. A target given by pointer
// is held weakly: once it is gone its actions are skipped.

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "ui/Color.h"
#include "ui/Event.h"
#include "ui/Touch.h"
#include "ui/View.h"

namespace ui {

// UIControlEvents, UIKit's bits.
using ControlEvents = unsigned;
inline constexpr ControlEvents ControlEventTouchDown = 1u << 0;
inline constexpr ControlEvents ControlEventTouchDownRepeat = 1u << 1;
inline constexpr ControlEvents ControlEventTouchDragInside = 1u << 2;
inline constexpr ControlEvents ControlEventTouchDragOutside = 1u << 3;
inline constexpr ControlEvents ControlEventTouchDragEnter = 1u << 4;
inline constexpr ControlEvents ControlEventTouchDragExit = 1u << 5;
inline constexpr ControlEvents ControlEventTouchUpInside = 1u << 6;
inline constexpr ControlEvents ControlEventTouchUpOutside = 1u << 7;
inline constexpr ControlEvents ControlEventTouchCancel = 1u << 8;
inline constexpr ControlEvents ControlEventValueChanged = 1u << 12;
inline constexpr ControlEvents ControlEventEditingDidBegin = 1u << 16;
inline constexpr ControlEvents ControlEventEditingChanged = 1u << 17;
inline constexpr ControlEvents ControlEventEditingDidEnd = 1u << 18;
inline constexpr ControlEvents ControlEventEditingDidEndOnExit = 1u << 19;
inline constexpr ControlEvents ControlEventAllTouchEvents = 0x00000FFFu;
inline constexpr ControlEvents ControlEventAllEditingEvents = 0x000F0000u;
inline constexpr ControlEvents ControlEventApplicationReserved = 0x0F000000u;
inline constexpr ControlEvents ControlEventSystemReserved = 0xF0000000u;
inline constexpr ControlEvents ControlEventAllEvents = 0xFFFFFFFFu;

// UIControlState, UIKit's bits.
using ControlState = unsigned;
inline constexpr ControlState ControlStateNormal = 0;
inline constexpr ControlState ControlStateHighlighted = 1u << 0;
inline constexpr ControlState ControlStateDisabled = 1u << 1;
inline constexpr ControlState ControlStateSelected = 1u << 2;
inline constexpr ControlState ControlStateApplication = 0x00FF0000u;
inline constexpr ControlState ControlStateReserved = 0xFF000000u;

// UIKit's values.
enum class ControlContentHorizontalAlignment : std::uint8_t { Center = 0, Left = 1, Right = 2, Fill = 3 };
enum class ControlContentVerticalAlignment : std::uint8_t { Center = 0, Top = 1, Bottom = 2, Fill = 3 };

class Control;
using ControlPtr = std::shared_ptr<Control>;

namespace control_detail {

// Turns the sender into the parameter type an action asks for: a pointer,
// reference or shared pointer to Control or one of its bases or subclasses.
// nullopt when the sender is not of that type (a reference cannot be null).
template <class P>
struct SenderArg;
template <class S>
struct SenderArg<S*> {
    static std::optional<S*> from(Control& c);
};
template <class S>
struct SenderArg<S&> {
    static std::optional<std::reference_wrapper<S>> from(Control& c);
};
template <class S>
struct SenderArg<std::shared_ptr<S>> {
    static std::optional<std::shared_ptr<S>> from(Control& c);
};
template <class S>
struct SenderArg<const std::shared_ptr<S>&> : SenderArg<std::shared_ptr<S>> {};

// The event parameter: an EventPtr (by value or const reference) or Event*.
template <class P>
struct EventArg {
    static EventPtr from(const EventPtr& e) { return e; }
};
template <>
struct EventArg<Event*> {
    static Event* from(const EventPtr& e) { return e.get(); }
};
template <>
struct EventArg<const Event*> {
    static const Event* from(const EventPtr& e) { return e.get(); }
};

// Calls f with nothing, the sender, or the sender and the event.
template <class F, class... Args>
struct Caller;

}  // namespace control_detail

class Control : public View {
    ZEL_VIEW(Control, View)
public:
    // The stored form of every action.
    using Action = std::function<void(Control& sender, const EventPtr& event)>;
    // Names one added action for removeTarget.
    using ActionToken = std::uint64_t;

    void initWithFrame(const cg::Rect& frame) override;

    // State.
    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    // The bits of the three above (normal when none is set).
    ControlState state() const;

    ControlContentHorizontalAlignment contentHorizontalAlignment() const { return hAlign_; }
    virtual void setContentHorizontalAlignment(ControlContentHorizontalAlignment a);
    ControlContentVerticalAlignment contentVerticalAlignment() const { return vAlign_; }
    virtual void setContentVerticalAlignment(ControlContentVerticalAlignment a);

    // tintColor (View's) is the colour that system-style controls draw in.
    // Told after the tint changed: redraws.
    void tintColorDidChange() override;

    // Target-action, callable forms: nothing, (sender) or (sender, event);
    // the sender parameter may be any pointer, reference or shared pointer
    // type of a control class (the action is skipped when the sender is not
    // of it).
    template <class F>
    ActionToken addTarget(F&& action, ControlEvents events) {
        return addAction(wrap(std::forward<F>(action)), events, {});
    }
    // Member forms (addTarget:action:forControlEvents:): the target is held
    // weakly; the member function takes nothing, the sender, or the sender
    // and the event. Adding the same target, action and events twice keeps one.
    template <class T, class C, class... Args>
    void addTarget(const std::shared_ptr<T>& target, void (C::*action)(Args...), ControlEvents events) {
        static_assert(std::is_base_of_v<C, T>, "the action must be a member of the target's class");
        std::weak_ptr<T> weak = target;
        Action call = [weak, action](Control& sender, const EventPtr& event) {
            if (auto t = weak.lock()) {
                C& obj = *t;
                invokeMember(obj, action, sender, event);
            }
        };
        addAction(std::move(call), events, Key::make(target.get(), std::weak_ptr<void>(target), action, target));
    }
    template <class T, class C, class... Args>
    void addTarget(const std::weak_ptr<T>& target, void (C::*action)(Args...), ControlEvents events) {
        if (auto t = target.lock()) addTarget(t, action, events);
    }

    // Takes the events off the action (removed once it has none).
    void removeTarget(ActionToken token, ControlEvents events = ControlEventAllEvents);
    // removeTarget:action:forControlEvents: for one action of a target.
    template <class T, class C, class... Args>
    void removeTarget(const T* target, void (C::*action)(Args...), ControlEvents events) {
        removeMatching(static_cast<const void*>(target), actionBytes(action), &typeid(action), events);
    }
    template <class T, class C, class... Args>
    void removeTarget(const std::shared_ptr<T>& target, void (C::*action)(Args...), ControlEvents events) {
        removeTarget(target.get(), action, events);
    }
    // Every action of the target (action NULL); a null target: every action,
    // callable ones included.
    void removeTarget(const void* target, ControlEvents events);

    // The live targets of member actions (no callable ones), each once.
    std::vector<ns::ObjectPtr> allTargets() const;
    // The union of the events of every action.
    ControlEvents allControlEvents() const;
    // Whether any action listens for one of the events.
    bool hasActionsForControlEvents(ControlEvents events) const;

    // Calls every action registered for one of the events, once each.
    void sendActionsForControlEvents(ControlEvents events);
    // The same, with the event that caused it (touch-driven events pass theirs).
    virtual void sendActionsForControlEvents(ControlEvents events, const EventPtr& event);

    // Tracking. begin answers whether to keep tracking the touch; continue
    // whether to go on. The defaults answer true.
    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }
    virtual bool beginTrackingWithTouch(const TouchPtr& touch, const EventPtr& event);
    virtual bool continueTrackingWithTouch(const TouchPtr& touch, const EventPtr& event);
    virtual void endTrackingWithTouch(const TouchPtr& touch, const EventPtr& event);
    virtual void cancelTrackingWithEvent(const EventPtr& event);
    // How far outside the bounds a tracked touch still counts as inside.
    static constexpr double kTouchInsideSlop = 70;
    // point in the control's coordinates.
    bool isPointInsideForTracking(cg::Point point) const;

    void touchesBegan(const TouchSet& touches, const EventPtr& event) override;
    void touchesMoved(const TouchSet& touches, const EventPtr& event) override;
    void touchesEnded(const TouchSet& touches, const EventPtr& event) override;
    void touchesCancelled(const TouchSet& touches, const EventPtr& event) override;

protected:
    // Told after enabled, highlighted or selected changed (redraws by default).
    virtual void controlStateDidChange();

private:
    // Identifies a member action for removal: target pointer, member pointer
    // bytes and their type.
    struct Key {
        const void* target = nullptr;
        std::weak_ptr<void> alive;
        std::weak_ptr<ns::Object> object;
        std::string actionBytes;
        const std::type_info* actionType = nullptr;
        template <class T, class M>
        static Key make(const T* t, std::weak_ptr<void> alive, M action, const std::shared_ptr<T>& strong) {
            Key k;
            k.target = static_cast<const void*>(t);
            k.alive = std::move(alive);
            if constexpr (std::is_base_of_v<ns::Object, T>) k.object = std::static_pointer_cast<ns::Object>(strong);
            k.actionBytes = Control::actionBytes(action);
            k.actionType = &typeid(M);
            return k;
        }
    };
    struct Entry {
        ActionToken token = 0;
        ControlEvents events = 0;
        Action action;
        std::optional<Key> key;
    };

    template <class M>
    static std::string actionBytes(M action) {
        std::string bytes(sizeof(M), '\0');
        std::memcpy(bytes.data(), &action, sizeof(M));
        return bytes;
    }

    template <class C, class... Args>
    static void invokeMember(C& obj, void (C::*action)(Args...), Control& sender, const EventPtr& event) {
        if constexpr (sizeof...(Args) == 0) {
            (obj.*action)();
        } else {
            wrap([&obj, action](Args... args) { (obj.*action)(std::forward<Args>(args)...); })(sender, event);
        }
    }

    template <class F>
    static Action wrap(F&& f);

    ActionToken addAction(Action action, ControlEvents events, std::optional<Key> key);
    void removeMatching(const void* target, const std::string& bytes, const std::type_info* type, ControlEvents events);

    std::vector<Entry> actions_;
    ActionToken nextToken_ = 1;
    ControlContentHorizontalAlignment hAlign_ = ControlContentHorizontalAlignment::Center;
    ControlContentVerticalAlignment vAlign_ = ControlContentVerticalAlignment::Center;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    bool touchActive_ = false;     // a touch sequence is being handled here
    bool touchForwarded_ = false;  // the sequence began while disabled and goes up the chain
};

// ---- templates ----

namespace control_detail {

template <class S>
std::optional<S*> SenderArg<S*>::from(Control& c) {
    using Bare = std::remove_cv_t<S>;
    if constexpr (std::is_base_of_v<Bare, Control>) {
        return static_cast<S*>(&c);
    } else {
        if (auto* p = dynamic_cast<S*>(&c)) return p;
        return static_cast<S*>(nullptr);
    }
}

template <class S>
std::optional<std::reference_wrapper<S>> SenderArg<S&>::from(Control& c) {
    auto p = SenderArg<S*>::from(c);
    if (!*p) return std::nullopt;
    return std::ref(**p);
}

template <class S>
std::optional<std::shared_ptr<S>> SenderArg<std::shared_ptr<S>>::from(Control& c) {
    std::shared_ptr<ns::Object> self = c.weak_from_this().lock();
    if (!self) return std::shared_ptr<S>();
    return std::dynamic_pointer_cast<S>(self);
}

template <class F>
struct Caller<F> {
    static void call(F& f, Control&, const EventPtr&) { f(); }
};
template <class F, class S>
struct Caller<F, S> {
    static void call(F& f, Control& c, const EventPtr&) {
        auto s = SenderArg<S>::from(c);
        if (s) f(*s);
    }
};
template <class F, class S, class E>
struct Caller<F, S, E> {
    static void call(F& f, Control& c, const EventPtr& e) {
        auto s = SenderArg<S>::from(c);
        if (s) f(*s, EventArg<E>::from(e));
    }
};

// The parameter list of a callable's call operator.
template <class T>
struct Signature : Signature<decltype(&T::operator())> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) const> {
    template <class F>
    using CallerFor = Caller<F, A...>;
};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...)> {
    template <class F>
    using CallerFor = Caller<F, A...>;
};
template <class R, class... A>
struct Signature<R (*)(A...)> {
    template <class F>
    using CallerFor = Caller<F, A...>;
};
template <class R, class... A>
struct Signature<std::function<R(A...)>> {
    template <class F>
    using CallerFor = Caller<F, A...>;
};

}  // namespace control_detail

template <class F>
Control::Action Control::wrap(F&& f) {
    using Fn = std::decay_t<F>;
    if constexpr (std::is_invocable_v<Fn&, Control&, const EventPtr&> && std::is_same_v<Fn, Action>) {
        return std::forward<F>(f);
    } else {
        using Call = typename control_detail::Signature<Fn>::template CallerFor<Fn>;
        return [fn = Fn(std::forward<F>(f))](Control& sender, const EventPtr& event) mutable {
            Call::call(fn, sender, event);
        };
    }
}

}  // namespace ui
