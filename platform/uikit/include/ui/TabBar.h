#pragma once
// UITabBar: the 49-point bar of tabs at the bottom, one equal-width button
// per item (image above title), the selected one in the tint colour, with
// red badges. iOS 7 look: translucent white with a hairline on top.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/TabBarItem.h"
#include "ui/View.h"

namespace ui {

class TabBar : public View {
    ZEL_VIEW(TabBar, View)
public:
    static constexpr double kHeight = 49;

    void initWithFrame(const cg::Rect& frame) override;

    const std::vector<TabBarItemPtr>& items() const { return items_; }
    void setItems(std::vector<TabBarItemPtr> items, bool animated = false);
    TabBarItemPtr selectedItem() const;
    void setSelectedItem(const TabBarItemPtr& item);

    // The selected item's colour is the tint (View's tintColor).
    void tintColorDidChange() override;
    std::optional<Color> barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<Color> color);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool on);
    const ImagePtr& backgroundImage() const { return background_; }
    void setBackgroundImage(ImagePtr image);
    const ImagePtr& selectionIndicatorImage() const { return selectionIndicator_; }
    void setSelectionIndicatorImage(ImagePtr image);
    const ImagePtr& shadowImage() const { return shadow_; }
    void setShadowImage(ImagePtr image);

    // The tab's frame in the bar's coordinates (the zero rect out of range).
    cg::Rect frameForItemAtIndex(std::size_t index) const;
    // A tap on a tab: the handler decides (the tab bar controller), else it is selected.
    void setSelectHandler(std::function<void(std::size_t index)> handler) { onSelect_ = std::move(handler); }

    void drawRect(const cg::Rect& rect) override;
    void touchesEnded(const TouchSet& touches, const EventPtr& event) override;
    void touchesBegan(const TouchSet& touches, const EventPtr& event) override;
    std::string visibleText() const override;

private:
    void watchItems();

    std::vector<TabBarItemPtr> items_;
    std::weak_ptr<TabBarItem> selected_;
    std::optional<Color> barTintColor_;
    bool translucent_ = true;
    ImagePtr background_, selectionIndicator_, shadow_;
    std::function<void(std::size_t)> onSelect_;
};

using TabBarPtr = std::shared_ptr<TabBar>;

}  // namespace ui
