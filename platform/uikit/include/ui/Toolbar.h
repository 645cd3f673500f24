#pragma once
// UIToolbar: a bar 44 points tall of bar button items, laid out as the
// platform does: 16 points in from each edge, 8 points between items,
// flexible spaces sharing what is left evenly (without one the items sit on
// the left), fixed spaces as wide as their width, each item's view centred
// vertically. The bar draws its background image, or its bar tint, or the
// platform's light grey, with a hairline along the top.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/BarButtonItem.h"
#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/NavigationBar.h"  // BarStyle, BarMetrics
#include "ui/View.h"

namespace ui {

// UIBarPosition, UIKit's values.
enum class BarPosition : std::uint8_t { Any = 0, Bottom = 1, Top = 2, TopAttached = 3 };

class Toolbar : public View {
    ZEL_VIEW(Toolbar, View)
public:
    static constexpr double kHeight = 44;
    static constexpr double kEdgeMargin = 16;
    static constexpr double kItemSpacing = 8;

    // A zero height becomes 44, a zero width the screen's.
    void initWithFrame(const cg::Rect& frame) override;

    const std::vector<BarButtonItemPtr>& items() const { return items_; }
    void setItems(std::vector<BarButtonItemPtr> items) { setItems(std::move(items), false); }
    // animated: new item views fade in.
    void setItems(std::vector<BarButtonItemPtr> items, bool animated);

    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style);
    // The items' colour is the tint (View's tintColor, inherited from above
    // unless set on the bar).
    void tintColorDidChange() override;
    const std::optional<Color>& barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<Color> color);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool on);
    void setBackgroundImage(ImagePtr image, BarPosition position, BarMetrics metrics);
    ImagePtr backgroundImageForToolbarPosition(BarPosition position, BarMetrics metrics) const;

    cg::Size sizeThatFits(cg::Size size) const override;
    void layoutSubviews() override;
    void drawRect(const cg::Rect& rect) override;

    // A drawing step that replaces the bar's own for every tool bar (the
    // program's bar look; none by default).
    using Drawer = std::function<void(Toolbar& bar, const cg::Rect& rect)>;
    static void setDrawer(Drawer drawer);

private:
    std::vector<BarButtonItemPtr> items_;
    std::vector<ViewPtr> shown_;  // the item views this bar added
    BarStyle barStyle_ = BarStyle::Default;
    std::optional<Color> barTintColor_;
    bool translucent_ = true;
    ImagePtr backgroundImage_;
};

using ToolbarPtr = std::shared_ptr<Toolbar>;

}  // namespace ui
