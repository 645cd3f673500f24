/*
 * Checks when view controllers load their views and in which order they hear about appearing and
 * disappearing. Logging controllers write each call into the fixture's log, and the tests put them
 * in navigation, tab or parent controllers, make one the window's root and compare the log after
 * each step. Most tests clear the log between steps, so that each list shows one change alone.
 * Animated changes need advance before their last calls arrive, while the others finish inside the
 * call.
 */
#include <gtest/gtest.h>

#include "ControllersTestSupport.h"
#include "UIKitTestSupport.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/Testing.h"
#include "ui/TestingControllers.h"
#include "ui/UIKitClasses.h"
#include "ui/Window.h"

namespace uikit_viewcontroller_test {

using controllers_test::Log;
using controllers_test::logging;
using ui::testing::advance;

struct LifeCycleFixture : ::testing::Test {
    ui::WindowPtr window = uikit_test::keyWindow();
    Log log;
};

TEST_F(LifeCycleFixture, ViewLoadsOnFirstAccessOnlyOnce) {
    auto a = logging("A", &log);
    EXPECT_FALSE(a->isViewLoaded());
    EXPECT_TRUE(log.empty());
    auto v = a->view();
    // The second access adds nothing to the log, because the view is kept after the first.
    a->view();
    EXPECT_TRUE(a->isViewLoaded());
    EXPECT_EQ(log, (Log{"A loadView", "A didLoad"}));
    // The controller comes between its view and the superview in the chain.
    window->addSubview(v);
    // The chain runs from the view to its controller and then to the superview, here the window.
    EXPECT_EQ(v->nextResponder().get(), a.get());
    EXPECT_EQ(a->nextResponder().get(), window.get());
}

TEST_F(LifeCycleFixture, PushPopPresentDismissInPlatformOrder) {
    auto a = logging("A", &log);
    auto b = logging("B", &log);
    auto m = logging("M", &log);
    auto nav = ui::NavigationController::createWithRootViewController(a);
    // Setting the root loads the view and runs both appearance calls before returning, with no
    // time advanced.
    ui::setRootViewController(*window, nav);
    EXPECT_EQ(log, (Log{"A loadView", "A didLoad", "A willAppear", "A didAppear"}));

    log.clear();
    nav->pushViewController(b, true);
    // An animated push sends the "will" calls at once and holds the "did" calls until the
    // animation ends. B's view is loaded before A hears that it will disappear.
    EXPECT_EQ(log, (Log{"B loadView", "B didLoad", "A willDisappear", "B willAppear"}));
    advance(0.5);
    EXPECT_EQ(log,
              (Log{"B loadView", "B didLoad", "A willDisappear", "B willAppear", "A didDisappear", "B didAppear"}));

    log.clear();
    nav->popViewControllerAnimated(true);
    advance(0.5);
    EXPECT_EQ(log, (Log{"B willDisappear", "A willAppear", "B didDisappear", "A didAppear"}));
    // Popping also cuts the parent link; b itself lives on through the test's own pointer.
    EXPECT_EQ(b->parentViewController(), nullptr);

    log.clear();
    bool presented = false;
    a->presentViewController(m, true, [&] { presented = true; });
    // The completion callback waits for the animation, like the "did" calls.
    EXPECT_FALSE(presented);
    advance(0.5);
    EXPECT_TRUE(presented);
    EXPECT_EQ(log,
              (Log{"M loadView", "M didLoad", "A willDisappear", "M willAppear", "A didDisappear", "M didAppear"}));
    // Presenting goes through the root of the chain.
    EXPECT_EQ(m->presentingViewController(), nav.get());
    EXPECT_EQ(nav->presentedViewController(), m);
    EXPECT_EQ(nav->visibleViewController(), m);

    log.clear();
    bool dismissed = false;
    // Without animation everything, the completion callback included, happens inside this call, so
    // no advance is needed.
    m->dismissViewControllerAnimated(false, [&] { dismissed = true; });
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(log, (Log{"M willDisappear", "A willAppear", "M didDisappear", "A didAppear"}));
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    // viewIfLoaded does not load a view, so the check cannot itself cause a load. The view still
    // exists after the dismissal but is out of the hierarchy.
    EXPECT_EQ(m->viewIfLoaded()->superview(), nullptr);
}

TEST_F(LifeCycleFixture, TabSwitchesMoveAppearanceBetweenTabs) {
    auto a = logging("A", &log);
    auto b = logging("B", &log);
    auto tab = ui::TabBarController::create();
    tab->setViewControllers({a, b});
    ui::setRootViewController(*window, tab);
    EXPECT_EQ(log, (Log{"A loadView", "A didLoad", "A willAppear", "A didAppear"}));
    log.clear();
    // A hears willDisappear before B loads, the reverse of the push above, and the whole switch
    // ends without advancing time.
    tab->setSelectedIndex(1);
    EXPECT_EQ(log,
              (Log{"A willDisappear", "B loadView", "B didLoad", "B willAppear", "A didDisappear", "B didAppear"}));
    log.clear();
    // Selecting the tab that is already selected must not repeat any appearance call.
    tab->setSelectedIndex(1);
    EXPECT_TRUE(log.empty());
    // The tab's view has the content view, then the 49-point bar at the bottom.
    const auto& subviews = tab->view()->subviews();
    ASSERT_EQ(subviews.size(), 2u);
    EXPECT_EQ(subviews[0], tab->contentView());
    EXPECT_EQ(subviews[1], tab->tabBar());
    EXPECT_EQ(tab->tabBar()->frame().size.height, 49);
    EXPECT_EQ(tab->tabBar()->frame().origin.y + 49, window->bounds().size.height);
    EXPECT_TRUE(b->view()->isDescendantOfView(tab->contentView().get()));
    // The tab left behind keeps its loaded view, detached from the content view.
    EXPECT_EQ(a->viewIfLoaded()->superview(), nullptr);
}

// Refuses the tab titled "Locked" and records each question and each selection, so a test can see
// that "did" follows just an accepted "should".
struct TabGate : ui::TabBarControllerDelegate {
    std::vector<std::string> log;
    std::optional<bool> tabBarControllerShouldSelectViewController(ui::TabBarController&,
                                                                   const ui::ViewControllerPtr& vc) override {
        log.push_back("should " + vc->title());
        return vc->title() != "Locked";
    }
    void tabBarControllerDidSelectViewController(ui::TabBarController&, const ui::ViewControllerPtr& vc) override {
        log.push_back("did " + vc->title());
    }
};

TEST_F(LifeCycleFixture, TappedTabsAskTheDelegate) {
    auto a = logging("A", &log), b = logging("B", &log), locked = logging("Locked", &log);
    auto tab = ui::TabBarController::create();
    auto gate = std::make_shared<TabGate>();
    tab->setDelegate(gate);
    tab->setViewControllers({a, b, locked});
    ui::setRootViewController(*window, tab);
    // True means that the tab was there to tap, not that it was selected: the delegate refuses it
    // and index 0 stays.
    EXPECT_TRUE(ui::testing::tapTab(*tab, 2));
    EXPECT_EQ(tab->selectedIndex(), 0u);
    EXPECT_TRUE(ui::testing::tapTab(*tab, 1));
    EXPECT_EQ(tab->selectedViewController(), b);
    // There is no entry for A, as its selection at the start was not a tap and did not ask the
    // delegate.
    EXPECT_EQ(gate->log, (std::vector<std::string>{"should Locked", "should B", "did B"}));
    // With three tabs the last index is 2, so there is nothing to tap at 3.
    EXPECT_FALSE(ui::testing::tapTab(*tab, 3));
}

TEST_F(LifeCycleFixture, ChildControllersHearTheirParentsAppearance) {
    auto parent = logging("P", &log);
    auto child = logging("C", &log);
    parent->addChildViewController(child);
    parent->view()->addSubview(child->view());
    // Ends the move into the parent, after the child link and the view are in place.
    child->didMoveToParentViewController(parent.get());
    // Drops the load entries made while the two were joined, leaving the appearance calls to
    // compare.
    log.clear();
    ui::setRootViewController(*window, parent);
    // At each stage the parent hears first and then the child, and both "will" calls come before
    // either "did".
    EXPECT_EQ(log, (Log{"P willAppear", "C willAppear", "P didAppear", "C didAppear"}));
    // Removal goes in the opposite order: the child is told that its parent will be null before
    // the link is cut.
    child->willMoveToParentViewController(nullptr);
    child->removeFromParentViewController();
    EXPECT_TRUE(parent->childViewControllers().empty());
    EXPECT_EQ(child->parentViewController(), nullptr);
}

TEST_F(LifeCycleFixture, ScreensAreMadeByTheirRegisteredName) {
    // The names have to be registered before Class::named can find them.
    ui::registerClasses();
    for (const char* name : {"UIViewController", "UINavigationController", "UITabBarController"}) {
        const ns::Class* cls = ns::Class::named(name);
        // Stops the test on an unknown name, since cls is dereferenced next.
        ASSERT_NE(cls, nullptr) << name;
        auto obj = cls->createInstance();
        EXPECT_TRUE(obj && obj->isKindOf<ui::ViewController>()) << name;
    }
}

}  // namespace uikit_viewcontroller_test
