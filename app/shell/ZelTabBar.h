#pragma once
// The tab bar a member of a ZelTabController shows at its bottom: one button
// per member, side by side, each an icon over a title; the bar's own member
// shows its highlighted icon and a green title. A tap on an enabled tab
// selects that member in the container.

#include <memory>
#include <vector>

#include "ui/Button.h"
#include "ui/View.h"

class ZelTabController;
class ZelUIViewController;

class ZelTabBar : public ui::View {
    ZEL_VIEW(ZelTabBar, ui::View)
public:
    static constexpr long kButtonTagBase = 12300;

    static std::shared_ptr<ZelTabBar> createWithZelTabController(const std::shared_ptr<ZelTabController>& container,
                                                                 const std::shared_ptr<ZelUIViewController>& member);
    // Keeps both (weakly) and builds the buttons.
    virtual void initWithZelTabController(const std::shared_ptr<ZelTabController>& container,
                                          const std::shared_ptr<ZelUIViewController>& member);

    // Alpha 1 for an enabled tab, 0.5 for a disabled one; an index without a
    // button is ignored.
    void setEnableAtIndex(bool enable, std::size_t index);
    void layoutSubviews() override;
    void btnClicked(ui::Button& sender);

    std::shared_ptr<ZelTabController> tabbarController() const { return tabbarController_.lock(); }
    std::shared_ptr<ZelUIViewController> curController() const { return curController_.lock(); }
    const std::vector<ui::ButtonPtr>& aryButtons() const { return aryButtons_; }
    const ui::ViewPtr& lineH() const { return lineH_; }

private:
    std::weak_ptr<ZelTabController> tabbarController_;
    std::weak_ptr<ZelUIViewController> curController_;
    std::vector<ui::ButtonPtr> aryButtons_;
    ui::ViewPtr lineH_;
};

using ZelTabBarPtr = std::shared_ptr<ZelTabBar>;
