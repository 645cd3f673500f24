#pragma once
// UITabBarItem: a tab's title, images and badge.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ns/Object.h"
#include "ui/Image.h"

namespace ui {

class TabBarItem : public ns::Object {
    ZEL_OBJECT(TabBarItem, ns::Object)
public:
    static std::shared_ptr<TabBarItem> createWithTitle(std::string title, ImagePtr image, ImagePtr selectedImage);
    static std::shared_ptr<TabBarItem> createWithTitle(std::string title, ImagePtr image, long tag);

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const ImagePtr& image() const { return image_; }
    void setImage(ImagePtr image);
    // Both images are drawn as templates (in the tint colour when selected,
    // grey otherwise) unless their rendering mode is AlwaysOriginal.
    // null: the image.
    const ImagePtr& selectedImage() const { return selectedImage_; }
    void setSelectedImage(ImagePtr image);
    // nullopt: no badge.
    const std::optional<std::string>& badgeValue() const { return badge_; }
    void setBadgeValue(std::optional<std::string> badge);
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on);
    // Both images drawn in their own colours, whatever their rendering mode.
    bool drawsOriginalImages() const { return original_; }
    void setDrawsOriginalImages(bool on);

    // The tab bar showing the item redraws on every change.
    void setChangeHandler(std::function<void()> handler) { onChange_ = std::move(handler); }

private:
    void changed() {
        if (onChange_) onChange_();
    }

    std::string title_;
    ImagePtr image_, selectedImage_;
    std::optional<std::string> badge_;
    long tag_ = 0;
    bool enabled_ = true;
    bool original_ = false;
    std::function<void()> onChange_;
};

using TabBarItemPtr = std::shared_ptr<TabBarItem>;

}  // namespace ui
