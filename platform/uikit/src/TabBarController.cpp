/*
 * Shows one child controller at a time above a tab bar. The children list and selected_ are the
 * source of truth, and the bar mirrors them. Taps arrive through the bar's select handler in
 * selectTabAtIndexAsUser, which consults the delegate, while the setters go straight to select;
 * both end in the same view swap. Tab bar and view are created on demand, so most steps must work
 * before either exists.
 */
#include "ui/TabBarController.h"

#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TabBarItem.h"

ZEL_DEFINE_CLASS_NAMED(ui::TabBarController, "UITabBarController")

namespace ui {

const TabBarPtr& TabBarController::tabBar() {
    if (!tabBar_) {
        cg::Rect s = Screen::mainScreen()->bounds();
        tabBar_ = TabBar::createWithFrame({0, s.size.height - TabBar::kHeight, s.size.width, TabBar::kHeight});
        tabBar_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleTopMargin);
        // The controller owns the bar and the bar owns this handler, so a strong reference here
        // would keep both alive for good.
        std::weak_ptr<TabBarController> weak = self<TabBarController>();
        tabBar_->setSelectHandler([weak](std::size_t i) {
            if (auto tab = weak.lock()) tab->selectTabAtIndexAsUser(i);
        });
        std::vector<TabBarItemPtr> items;
        for (auto& vc : childViewControllers()) items.push_back(vc->tabBarItem());
        tabBar_->setItems(items);
        // A selection made before the bar existed is copied over now. An index out of range, such
        // as kNotFound, leaves the bar with nothing selected.
        if (selected_ < items.size()) tabBar_->setSelectedItem(items[selected_]);
    }
    return tabBar_;
}

const ViewPtr& TabBarController::contentView() {
    // Asks for the view first because content_ is created in loadView.
    view();
    return content_;
}

void TabBarController::loadView() {
    cg::Rect s = Screen::mainScreen()->bounds();
    auto v = View::createWithFrame(s);
    v->setBackgroundColor(Color::whiteColor());
    v->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    content_ = View::createWithFrame({0, 0, s.size.width, s.size.height - TabBar::kHeight});
    content_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    v->addSubview(content_);
    v->addSubview(tabBar());
    // Must come before updateTabBarVisibility, which returns early while no view is loaded.
    setView(v);
    if (auto sel = selectedViewController()) {
        sel->view()->setFrame(content_->bounds());
        content_->addSubview(sel->view());
    }
    updateTabBarVisibility();
}

void TabBarController::setViewControllers(std::vector<ViewControllerPtr> controllers, bool) {
    std::erase(controllers, nullptr);
    auto old = selectedViewController();
    // Walks a copy, since removing a child changes the list being read. Children that also appear
    // in the new list are skipped and keep their views.
    for (auto& c : std::vector<ViewControllerPtr>(childViewControllers())) {
        if (std::find(controllers.begin(), controllers.end(), c) != controllers.end()) continue;
        if (c == old && isShowing()) c->beginAppearanceTransition(false, false);
        if (c->viewIfLoaded() && content_ && c->viewIfLoaded()->superview() == content_.get())
            c->viewIfLoaded()->removeFromSuperview();
        if (c == old && isShowing()) c->endAppearanceTransition();
        c->willMoveToParentViewController(nullptr);
        c->removeFromParentViewController();
    }
    mutableChildren().clear();
    for (auto& c : controllers) {
        if (c->parentViewController() && c->parentViewController() != this) c->removeFromParentViewController();
        mutableChildren().push_back(c);
        c->setParent(this);
        c->didMoveToParentViewController(this);
    }
    std::vector<TabBarItemPtr> items;
    for (auto& vc : controllers) items.push_back(vc->tabBarItem());
    tabBar()->setItems(items);
    // Forgets the old index so that select does not take the new tab for the current one. It also
    // makes the previous controller unknown to select, so a removed one is not sent its
    // disappearance calls a second time.
    selected_ = kNotFound;
    // Follows the old controller to its new place: if it moves from index 2 to 0, want is 0. If it
    // is gone, the first tab is taken.
    std::size_t want = 0;
    if (old) {
        auto it = std::find(controllers.begin(), controllers.end(), old);
        if (it != controllers.end()) want = static_cast<std::size_t>(it - controllers.begin());
    }
    if (!controllers.empty()) {
        // The old selection is still shown: only the index is new.
        if (old && controllers[want] == old) {
            selected_ = want;
            tabBar_->setSelectedItem(items[want]);
        } else {
            select(want, true);
        }
    }
}

ViewControllerPtr TabBarController::selectedViewController() const {
    auto& c = childViewControllers();
    return selected_ < c.size() ? c[selected_] : nullptr;
}

void TabBarController::setSelectedIndex(std::size_t index) {
    if (index >= childViewControllers().size()) return;
    select(index, true);
}

void TabBarController::setSelectedViewController(const ViewControllerPtr& vc) {
    auto& c = childViewControllers();
    auto it = std::find(c.begin(), c.end(), vc);
    if (it != c.end()) select(static_cast<std::size_t>(it - c.begin()), true);
}

// The path for taps. A delegate that gives no answer counts as a yes; only an explicit false stops
// the change. The did-select call also follows a second tap on the current tab.
void TabBarController::selectTabAtIndexAsUser(std::size_t index) {
    auto& c = childViewControllers();
    if (index >= c.size()) return;
    auto vc = c[index];
    auto d = delegate_.lock();
    if (d) {
        auto ok = d->tabBarControllerShouldSelectViewController(*this, vc);
        if (ok && !*ok) return;
    }
    if (index == selected_) {
        // A second tap on the tab takes a navigation stack back to its root.
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(vc)) nav->popToRootViewControllerAnimated(true);
    } else {
        select(index, true);
    }
    if (d) d->tabBarControllerDidSelectViewController(*this, vc);
}

void TabBarController::select(std::size_t index, bool appearanceCalls) {
    auto& c = childViewControllers();
    if (index >= c.size() || index == selected_) return;
    // Has to be read before selected_ changes, because selectedViewController looks it up through
    // that index.
    auto from = selectedViewController();
    auto to = c[index];
    selected_ = index;
    if (tabBar_) tabBar_->setSelectedItem(to->tabBarItem());
    // Without a view the new index is enough: loadView puts the selected child in place later.
    if (!isViewLoaded()) return;
    // Both begin calls come before the views are swapped and both end calls after it, so each
    // child sees the change between its pair.
    bool active = appearanceCalls && isShowing();
    if (active) {
        if (from) from->beginAppearanceTransition(false, false);
        to->beginAppearanceTransition(true, false);
    }
    if (from && from->viewIfLoaded() && from->viewIfLoaded()->superview() == content_.get())
        from->viewIfLoaded()->removeFromSuperview();
    to->view()->setFrame(content_->bounds());
    content_->addSubview(to->view());
    updateTabBarVisibility();
    if (active) {
        if (from) from->endAppearanceTransition();
        to->endAppearanceTransition();
    }
}

std::vector<ViewControllerPtr> TabBarController::childrenForAppearanceForwarding() const {
    if (auto s = selectedViewController()) return {s};
    return {};
}

void TabBarController::updateTabBarVisibility() {
    if (!isViewLoaded() || !tabBar_) return;
    bool hide = false;
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(selectedViewController())) {
        auto& stack = nav->viewControllers();
        // Starts at 1 because the root of the stack has no say. One pushed controller that hides
        // the bar is enough, even when others lie on top of it.
        for (std::size_t i = 1; i < stack.size(); ++i)
            if (stack[i]->hidesBottomBarWhenPushed()) hide = true;
    }
    tabBar_->setHidden(hide);
    cg::Rect b = viewIfLoaded()->bounds();
    // The content takes over the bar's strip while the bar is hidden.
    content_->setFrame({0, 0, b.size.width, hide ? b.size.height : b.size.height - TabBar::kHeight});
}

}  // namespace ui
