#pragma once
// UITabBarController: screens behind a tab bar. Its view's subviews are
// the content view (the selected screen's view fills it) and then the tab
// bar, 49 points high at the bottom. A screen pushed with
// hidesBottomBarWhenPushed hides the bar while it is on top of a selected
// navigation controller.

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "ui/TabBar.h"
#include "ui/ViewController.h"

namespace ui {

class TabBarController;

class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    // nullopt: does not answer (selects).
    virtual std::optional<bool> tabBarControllerShouldSelectViewController(TabBarController& tab,
                                                                           const ViewControllerPtr& vc) {
        (void)tab, (void)vc;
        return std::nullopt;
    }
    virtual void tabBarControllerDidSelectViewController(TabBarController& tab, const ViewControllerPtr& vc) {
        (void)tab, (void)vc;
    }
};

class TabBarController : public ViewController {
    ZEL_OBJECT(TabBarController, ViewController)
public:
    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

    void loadView() override;

    const std::vector<ViewControllerPtr>& viewControllers() const { return childViewControllers(); }
    void setViewControllers(std::vector<ViewControllerPtr> controllers, bool animated = false);

    // kNotFound with no controllers. Setting it selects without asking the delegate.
    std::size_t selectedIndex() const { return selected_; }
    void setSelectedIndex(std::size_t index);
    ViewControllerPtr selectedViewController() const;
    void setSelectedViewController(const ViewControllerPtr& vc);

    const TabBarPtr& tabBar();
    const ViewPtr& contentView();

    void setDelegate(std::weak_ptr<TabBarControllerDelegate> d) { delegate_ = std::move(d); }
    std::shared_ptr<TabBarControllerDelegate> delegate() const { return delegate_.lock(); }

    // As a tap on the tab: asks the delegate, selects, tells it.
    void selectTabAtIndexAsUser(std::size_t index);

    // Hides or shows the bar as the selected screen asks (a pushed screen
    // with hidesBottomBarWhenPushed); the navigation controller calls it.
    void updateTabBarVisibility();

    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }
    void viewDidLayoutSubviews() override {}

protected:
    std::vector<ViewControllerPtr> childrenForAppearanceForwarding() const override;

private:
    void select(std::size_t index, bool appearanceCalls);
    void layout();

    TabBarPtr tabBar_;
    ViewPtr content_;
    std::size_t selected_ = kNotFound;
    std::weak_ptr<TabBarControllerDelegate> delegate_;
};

using TabBarControllerPtr = std::shared_ptr<TabBarController>;

}  // namespace ui
