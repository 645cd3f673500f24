#pragma once
// UIBarButtonItem: an item of a tool bar (or navigation bar): a title, an
// image, a system item, a custom view, or a flexible or fixed space; a tap
// on it calls its action.
//
// The view a bar shows for the item is itemView(): the custom view, or a
// system-style button made on first use that follows the item's title,
// image, style (Done is bold), enabled state and tint. Spaces have no view.
//
// Target-action: a callable taking nothing or the item, or a member of a
// target held weakly (taking nothing, the item, or the item as a shared
// pointer or ns::Object pointer).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

#include "ns/Object.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/View.h"

namespace ui {

// UIKit's values.
enum class BarButtonItemStyle : std::uint8_t { Plain = 0, Bordered = 1, Done = 2 };
enum class BarButtonSystemItem : std::uint8_t {
    Done = 0,
    Cancel,
    Edit,
    Save,
    Add,
    FlexibleSpace,
    FixedSpace,
    Compose,
    Reply,
    Action,
    Organize,
    Bookmarks,
    Search,
    Refresh,
    Stop,
    Camera,
    Trash,
    Play,
    Pause,
    Rewind,
    FastForward,
    Undo,
    Redo,
    PageCurl,
};

class BarButtonItem;
using BarButtonItemPtr = std::shared_ptr<BarButtonItem>;

class BarButtonItem : public ns::Object {
    ZEL_OBJECT(BarButtonItem, ns::Object)
public:
    using Action = std::function<void(BarButtonItem& sender)>;

    // initWithTitle:style:target:action: and the other initialisers.
    static BarButtonItemPtr createWithTitle(std::optional<std::string> title, BarButtonItemStyle style,
                                            Action action = {});
    static BarButtonItemPtr createWithImage(ImagePtr image, BarButtonItemStyle style, Action action = {});
    static BarButtonItemPtr createWithBarButtonSystemItem(BarButtonSystemItem item, Action action = {});
    static BarButtonItemPtr createWithCustomView(ViewPtr view);
    template <class T, class C, class... Args>
    static BarButtonItemPtr createWithTitle(std::optional<std::string> title, BarButtonItemStyle style,
                                            const std::shared_ptr<T>& target, void (C::*action)(Args...)) {
        return createWithTitle(std::move(title), style, bind(target, action));
    }
    template <class T, class C, class... Args>
    static BarButtonItemPtr createWithImage(ImagePtr image, BarButtonItemStyle style, const std::shared_ptr<T>& target,
                                            void (C::*action)(Args...)) {
        return createWithImage(std::move(image), style, bind(target, action));
    }
    template <class T, class C, class... Args>
    static BarButtonItemPtr createWithBarButtonSystemItem(BarButtonSystemItem item, const std::shared_ptr<T>& target,
                                                          void (C::*action)(Args...)) {
        return createWithBarButtonSystemItem(item, bind(target, action));
    }

    // The title of a system item is its platform text ("完成", "取消", ...).
    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title);
    const ImagePtr& image() const { return image_; }
    void setImage(ImagePtr image);
    BarButtonItemStyle style() const { return style_; }
    void setStyle(BarButtonItemStyle style);
    const std::optional<BarButtonSystemItem>& systemItem() const { return systemItem_; }
    bool isFlexibleSpace() const { return systemItem_ == BarButtonSystemItem::FlexibleSpace; }
    bool isFixedSpace() const { return systemItem_ == BarButtonSystemItem::FixedSpace; }
    // A fixed space's width, or a width the bar gives the item's view (0: its own).
    double width() const { return width_; }
    void setWidth(double width);
    const ViewPtr& customView() const { return customView_; }
    void setCustomView(ViewPtr view);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // nullopt: the bar's.
    const std::optional<Color>& tintColor() const { return tintColor_; }
    void setTintColor(std::optional<Color> color);
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }

    void setAction(Action action) { action_ = std::move(action); }
    template <class T, class C, class... Args>
    void setTarget(const std::shared_ptr<T>& target, void (C::*action)(Args...)) {
        action_ = bind(target, action);
    }
    // What a tap does: the action, when the item is enabled.
    void sendAction();

    // The view a bar shows (null for spaces); the tint given is the bar's.
    ViewPtr itemView();
    void setBarTintColor(std::optional<Color> barTint);

private:
    template <class T, class C, class... Args>
    static Action bind(const std::shared_ptr<T>& target, void (C::*action)(Args...)) {
        static_assert(std::is_base_of_v<C, T>, "the action must be a member of the target's class");
        static_assert(sizeof...(Args) <= 1, "an action takes nothing or the sender");
        std::weak_ptr<T> weak = target;
        return [weak, action](BarButtonItem& sender) {
            auto t = weak.lock();
            if (!t) return;
            C& obj = *t;
            if constexpr (sizeof...(Args) == 0) {
                (obj.*action)();
            } else {
                using A = std::tuple_element_t<0, std::tuple<Args...>>;
                if constexpr (std::is_convertible_v<BarButtonItem&, A>)
                    (obj.*action)(sender);
                else if constexpr (std::is_convertible_v<BarButtonItem*, A>)
                    (obj.*action)(&sender);
                else if constexpr (std::is_convertible_v<std::shared_ptr<BarButtonItem>, A>)
                    (obj.*action)(sender.self<BarButtonItem>());
                else
                    (obj.*action)(std::static_pointer_cast<ns::Object>(sender.self<BarButtonItem>()));
            }
        };
    }
    void updateButton();

    std::optional<std::string> title_;
    ImagePtr image_;
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    std::optional<BarButtonSystemItem> systemItem_;
    double width_ = 0;
    ViewPtr customView_;
    bool enabled_ = true;
    std::optional<Color> tintColor_, barTint_;
    long tag_ = 0;
    Action action_;
    ButtonPtr button_;
};

}  // namespace ui
