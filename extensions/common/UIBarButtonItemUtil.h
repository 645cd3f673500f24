#pragma once
// The extensions' back button for a navigation bar.

#include <memory>

#include "ui/BarButtonItem.h"
#include "ui/Button.h"

class UIBarButtonItemUtil {
public:
    UIBarButtonItemUtil() = delete;

    // A 45 x 30 button with "barbuttonitem_back.png" ("..._down.png" while
    // highlighted) as the item's custom view; a touch that ends inside sends
    // the action to the target (held weakly).
    template <class T, class C, class... Args>
    static ui::BarButtonItemPtr zelDefaultNavigationBackButton(const std::shared_ptr<T>& target,
                                                               void (C::*action)(Args...)) {
        auto button = backButton();
        button->addTarget(target, action, ui::ControlEventTouchUpInside);
        return ui::BarButtonItem::createWithCustomView(button);
    }

    static std::shared_ptr<ui::Button> backButton();
};
