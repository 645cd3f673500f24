#pragma once
// The target and action of a gesture recogniser as one callable that holds
// the target weakly: it does nothing once the target is gone.
//   auto g = HideKeyboardGestureRecognizer::createWithTarget(
//       zelGestureAction(self<Form>(), &Form::hideKeyboardGestureRecognized));

#include <memory>
#include <type_traits>

#include "ui/GestureRecognizer.h"

// member() or member(Recognizer&), Recognizer being ui::GestureRecognizer or
// a subclass (the call is skipped when the sender is not of it).
template <class T, class C>
ui::GestureRecognizer::Action zelGestureAction(const std::shared_ptr<T>& target, void (C::*action)()) {
    static_assert(std::is_base_of_v<C, T>);
    std::weak_ptr<T> weak = target;
    return [weak, action](ui::GestureRecognizer&) {
        if (auto t = weak.lock()) (static_cast<C&>(*t).*action)();
    };
}

template <class T, class C, class G>
ui::GestureRecognizer::Action zelGestureAction(const std::shared_ptr<T>& target, void (C::*action)(G&)) {
    static_assert(std::is_base_of_v<C, T>);
    static_assert(std::is_base_of_v<ui::GestureRecognizer, G>);
    std::weak_ptr<T> weak = target;
    return [weak, action](ui::GestureRecognizer& sender) {
        auto t = weak.lock();
        if (!t) return;
        if (auto* g = dynamic_cast<G*>(&sender)) (static_cast<C&>(*t).*action)(*g);
    };
}
