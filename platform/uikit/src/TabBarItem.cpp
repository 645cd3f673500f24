/*
 * Holds the title, images, badge and flags of one tab, and exposes the title as a named property
 * of its class. The setters store the value and then call changed(), through which a bar showing
 * the item can learn that it must redraw.
 */
#include "ui/TabBarItem.h"

ZEL_DEFINE_CLASS_NAMED(ui::TabBarItem, "UITabBarItem",
                       [](auto& c) { c.property("title", &ui::TabBarItem::title, &ui::TabBarItem::setTitle); })

namespace ui {

// Writes the fields directly, so no change is reported for an item that is still being made.
std::shared_ptr<TabBarItem> TabBarItem::createWithTitle(std::string title, ImagePtr image, ImagePtr selectedImage) {
    auto item = create<TabBarItem>();
    item->title_ = std::move(title);
    item->image_ = std::move(image);
    item->selectedImage_ = std::move(selectedImage);
    return item;
}

std::shared_ptr<TabBarItem> TabBarItem::createWithTitle(std::string title, ImagePtr image, long tag) {
    // The typed empty pointer selects the overload above; a tab without a selected image shows its
    // normal one.
    auto item = createWithTitle(std::move(title), std::move(image), ImagePtr());
    item->tag_ = tag;
    return item;
}

void TabBarItem::setTitle(std::string title) {
    title_ = std::move(title);
    changed();
}
void TabBarItem::setImage(ImagePtr image) {
    image_ = std::move(image);
    changed();
}
void TabBarItem::setSelectedImage(ImagePtr image) {
    selectedImage_ = std::move(image);
    changed();
}
void TabBarItem::setBadgeValue(std::optional<std::string> badge) {
    badge_ = std::move(badge);
    changed();
}
void TabBarItem::setEnabled(bool on) {
    enabled_ = on;
    changed();
}
void TabBarItem::setDrawsOriginalImages(bool on) {
    original_ = on;
    changed();
}

}  // namespace ui
