#pragma once
// The target and action that the program's factories hook to a control: one
// callable that gets the control that sent it. The target is never retained:
// make one with zelAction(target, &Class::member), which holds it weakly and
// does nothing once it is gone, or capture weak_from_this() yourself.

#include <functional>
#include <memory>
#include <type_traits>

#include "ui/Control.h"

using ZelAction = std::function<void(ui::Control& sender)>;

// member() or member(Sender&) where Sender is ui::Control or a subclass (the
// call is skipped when the sender is not of it).
template <class T, class C>
ZelAction zelAction(const std::shared_ptr<T>& target, void (C::*action)()) {
    static_assert(std::is_base_of_v<C, T>);
    std::weak_ptr<T> weak = target;
    return [weak, action](ui::Control&) {
        if (auto t = weak.lock()) (static_cast<C&>(*t).*action)();
    };
}

template <class T, class C, class S>
ZelAction zelAction(const std::shared_ptr<T>& target, void (C::*action)(S&)) {
    static_assert(std::is_base_of_v<C, T>);
    static_assert(std::is_base_of_v<ui::Control, S>);
    std::weak_ptr<T> weak = target;
    return [weak, action](ui::Control& sender) {
        auto t = weak.lock();
        if (!t) return;
        if (auto* s = dynamic_cast<S*>(&sender)) (static_cast<C&>(*t).*action)(*s);
    };
}

// Hooks the action to the control for the events (touch up inside by default).
inline void zelAddAction(ui::Control& control, ZelAction action,
                         ui::ControlEvents events = ui::ControlEventTouchUpInside) {
    if (!action) return;
    control.addTarget([action = std::move(action)](ui::Control& sender) { action(sender); }, events);
}
