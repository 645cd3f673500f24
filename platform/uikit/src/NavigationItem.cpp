#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS_NAMED(ui::NavigationItem, "UINavigationItem",
                       [](auto& c) { c.property("title", &ui::NavigationItem::title, &ui::NavigationItem::setTitle); })

namespace ui {

std::shared_ptr<NavigationItem> NavigationItem::createWithTitle(std::string title) {
    auto item = create<NavigationItem>();
    item->title_ = std::move(title);
    return item;
}

void NavigationItem::setTitle(std::string title) {
    title_ = std::move(title);
    changed();
}

void NavigationItem::setTitleView(ViewPtr view) {
    titleView_ = std::move(view);
    changed();
}

BarButtonItemPtr NavigationItem::leftBarButtonItem() const { return left_.empty() ? nullptr : left_.front(); }
BarButtonItemPtr NavigationItem::rightBarButtonItem() const { return right_.empty() ? nullptr : right_.front(); }

void NavigationItem::setLeftBarButtonItem(BarButtonItemPtr item, bool) {
    left_.clear();
    if (item) left_.push_back(std::move(item));
    changed();
}

void NavigationItem::setRightBarButtonItem(BarButtonItemPtr item, bool) {
    right_.clear();
    if (item) right_.push_back(std::move(item));
    changed();
}

void NavigationItem::setLeftBarButtonItems(std::vector<BarButtonItemPtr> items, bool) {
    std::erase(items, nullptr);
    left_ = std::move(items);
    changed();
}

void NavigationItem::setRightBarButtonItems(std::vector<BarButtonItemPtr> items, bool) {
    std::erase(items, nullptr);
    right_ = std::move(items);
    changed();
}

void NavigationItem::setBackBarButtonItem(BarButtonItemPtr item) {
    back_ = std::move(item);
    changed();
}

void NavigationItem::setHidesBackButton(bool hides, bool) {
    hidesBackButton_ = hides;
    changed();
}

}  // namespace ui
