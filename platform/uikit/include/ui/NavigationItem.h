#pragma once
// UINavigationItem: what a navigation bar shows for one screen: the title
// (or a title view), the bar button items on either side and the item the
// next screen shows as its back button.

#include <memory>
#include <string>
#include <vector>

#include "ns/Object.h"
#include "ui/View.h"

namespace ui {

class BarButtonItem;
using BarButtonItemPtr = std::shared_ptr<BarButtonItem>;

class NavigationItem : public ns::Object {
    ZEL_OBJECT(NavigationItem, ns::Object)
public:
    static std::shared_ptr<NavigationItem> createWithTitle(std::string title);

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const ViewPtr& titleView() const { return titleView_; }
    void setTitleView(ViewPtr view);
    const std::string& prompt() const { return prompt_; }
    void setPrompt(std::string prompt) { prompt_ = std::move(prompt); }

    // The first of the items on each side (null when there is none); setting
    // it replaces them all.
    BarButtonItemPtr leftBarButtonItem() const;
    void setLeftBarButtonItem(BarButtonItemPtr item, bool animated = false);
    BarButtonItemPtr rightBarButtonItem() const;
    void setRightBarButtonItem(BarButtonItemPtr item, bool animated = false);
    // Outside in: the first right item is the rightmost.
    const std::vector<BarButtonItemPtr>& leftBarButtonItems() const { return left_; }
    void setLeftBarButtonItems(std::vector<BarButtonItemPtr> items, bool animated = false);
    const std::vector<BarButtonItemPtr>& rightBarButtonItems() const { return right_; }
    void setRightBarButtonItems(std::vector<BarButtonItemPtr> items, bool animated = false);

    // The back button the next item shows; null: one titled with this title.
    const BarButtonItemPtr& backBarButtonItem() const { return back_; }
    void setBackBarButtonItem(BarButtonItemPtr item);
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides, bool animated = false);
    bool leftItemsSupplementBackButton() const { return supplementBack_; }
    void setLeftItemsSupplementBackButton(bool on) {
        supplementBack_ = on;
        changed();
    }

    // The bar showing this item lays itself out again on every change.
    void setChangeHandler(std::function<void()> handler) { onChange_ = std::move(handler); }

private:
    void changed() {
        if (onChange_) onChange_();
    }

    std::string title_, prompt_;
    ViewPtr titleView_;
    std::vector<BarButtonItemPtr> left_, right_;
    BarButtonItemPtr back_;
    bool hidesBackButton_ = false;
    bool supplementBack_ = false;
    std::function<void()> onChange_;
};

using NavigationItemPtr = std::shared_ptr<NavigationItem>;

}  // namespace ui
