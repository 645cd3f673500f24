#pragma once
// UINavigationBar: the 44-point bar with a stack of navigation items; it
// shows the top item's title (or title view) in the middle, its left items
// or a back button to the item below, and its right items. Drawn in the
// iOS 7 style: a flat bar (translucent white by default) with a hairline
// at the bottom.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ns/Value.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/View.h"

namespace ui {

// UIBarStyle and UIBarMetrics, UIKit's values.
enum class BarStyle : std::uint8_t { Default = 0, Black = 1, BlackTranslucent = 2 };
enum class BarMetrics : std::uint8_t { Default = 0, Compact = 1, DefaultPrompt = 101, CompactPrompt = 102 };

class NavigationBar : public View {
    ZEL_VIEW(NavigationBar, View)
public:
    static constexpr double kHeight = 44;

    void initWithFrame(const cg::Rect& frame) override;

    // The items, bottom first.
    const std::vector<NavigationItemPtr>& items() const { return items_; }
    void setItems(std::vector<NavigationItemPtr> items, bool animated = false);
    void pushNavigationItem(const NavigationItemPtr& item, bool animated = false);
    NavigationItemPtr popNavigationItem(bool animated = false);
    NavigationItemPtr topItem() const;
    // The item below the top one, or null.
    NavigationItemPtr backItem() const;

    // Look.
    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool on);
    std::optional<Color> barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<Color> color);
    // The colour of the bar button items and the back button is the tint
    // (View's tintColor, inherited from above unless set on the bar).
    void tintColorDidChange() override;
    // Keys "NSForegroundColorAttributeName" (a "#RRGGBB" string) and
    // "NSFontAttributeName" (a ui::Font object or a point size).
    const ns::Value& titleTextAttributes() const { return titleTextAttributes_; }
    void setTitleTextAttributes(ns::Value attributes);
    ImagePtr backgroundImageForBarMetrics(BarMetrics metrics) const;
    void setBackgroundImage(ImagePtr image, BarMetrics metrics);
    const ImagePtr& shadowImage() const { return shadowImage_; }
    void setShadowImage(ImagePtr image);

    // Shown parts, for tests and screenshots: the back button (null when
    // none shows), the title label (null while a title view shows).
    const ButtonPtr& backButton() const { return backButton_; }
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }

    // Tapping the back button: asks the handler (the navigation controller
    // pops), else pops the top item.
    void setBackHandler(std::function<void()> handler) { onBack_ = std::move(handler); }

    // A drawing step that replaces the bar's own for every navigation bar
    // (the program's bar look; none by default).
    using Drawer = std::function<void(NavigationBar& bar, const cg::Rect& rect)>;
    static void setDrawer(Drawer drawer);
    // On: touches that reach a bar itself (not its buttons) go no further.
    static void setKeepsOwnTouches(bool on);
    // UINavigationBar's appearance proxy: what every bar takes, when it is
    // made and when the appearance is set, for what it was not given itself
    // (reset between tests).
    struct Appearance {
        std::optional<Color> barTintColor;
        ns::Value titleTextAttributes;
    };
    static void setAppearance(Appearance appearance);
    static Appearance appearance();

    void layoutSubviews() override;
    void drawRect(const cg::Rect& rect) override;
    cg::Size sizeThatFits(cg::Size size) const override;
    void touchesBegan(const TouchSet& touches, const EventPtr& event) override;
    void touchesMoved(const TouchSet& touches, const EventPtr& event) override;
    void touchesEnded(const TouchSet& touches, const EventPtr& event) override;

    // The back button's title for the item below the top.
    static std::string backTitleFor(const NavigationItem& item);

private:
    void refresh();
    void applyAppearance();
    Color fillColor() const;
    void watch(const NavigationItemPtr& item);
    void clearItemViews();

    std::vector<NavigationItemPtr> items_;
    BarStyle barStyle_ = BarStyle::Default;
    bool translucent_ = true;
    std::optional<Color> barTintColor_;
    ns::Value titleTextAttributes_;
    // Set on the bar itself, so the appearance no longer applies.
    bool ownBarTint_ = false, ownTitleTextAttributes_ = false;
    ImagePtr background_, backgroundCompact_, shadowImage_;
    ButtonPtr backButton_;
    std::shared_ptr<Label> titleLabel_;
    ViewPtr backdrop_;
    // Views of the top item's title view and bar button items placed here.
    std::vector<ViewPtr> itemViews_;
    // The bar button items' views (null for a fixed space) with their widths (0: the view's own).
    std::vector<std::pair<ViewPtr, double>> leftViews_, rightViews_;
    std::function<void()> onBack_;
};

using NavigationBarPtr = std::shared_ptr<NavigationBar>;

}  // namespace ui
