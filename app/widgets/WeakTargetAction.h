#pragma once
// A target that is not retained and the action it is to answer, as the bars
// and rows of the widgets store them. An empty action is one the target does
// not answer: nothing is called.

#include <functional>
#include <memory>
#include <utility>

#include "ns/Object.h"

template <class Arg>
class WeakTargetAction {
public:
    using Action = std::function<void(ns::Object& target, Arg arg)>;

    void set(const std::shared_ptr<ns::Object>& target, Action action) {
        target_ = target;
        action_ = std::move(action);
    }
    // A member of the target's class taking the argument.
    template <class T, class C, class P>
    void set(const std::shared_ptr<T>& target, void (C::*member)(P)) {
        set(std::static_pointer_cast<ns::Object>(target), [member](ns::Object& t, Arg arg) {
            if (auto* c = dynamic_cast<C*>(&t)) (c->*member)(std::forward<Arg>(arg));
        });
    }
    void clear() {
        target_.reset();
        action_ = nullptr;
    }
    std::shared_ptr<ns::Object> target() const { return target_.lock(); }
    bool hasAction() const { return bool(action_); }

    void send(Arg arg) const {
        if (!action_) return;
        if (auto t = target_.lock()) action_(*t, std::forward<Arg>(arg));
    }

private:
    std::weak_ptr<ns::Object> target_;
    Action action_;
};
