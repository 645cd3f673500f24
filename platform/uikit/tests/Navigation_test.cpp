#include <gtest/gtest.h>

#include "ControllersTestSupport.h"
#include "UIKitTestSupport.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/Testing.h"
#include "ui/TestingControllers.h"
#include "ui/Window.h"

namespace uikit_navigation_test {

using controllers_test::Log;
using controllers_test::logging;
using ui::testing::advance;

struct NavigationFixture : ::testing::Test {
    ui::WindowPtr window = uikit_test::keyWindow();
    Log log;
    std::shared_ptr<controllers_test::LoggingController> a = logging("A", &log), b = logging("B", &log),
                                                         c = logging("C", &log), d = logging("D", &log);
    ui::NavigationControllerPtr nav = ui::NavigationController::createWithRootViewController(a);
    NavigationFixture() { ui::setRootViewController(*window, nav); }

    std::vector<ui::ViewControllerPtr> stack() const { return nav->viewControllers(); }
};

TEST_F(NavigationFixture, BarsTakeTheLookSetAfterTheyWereMadeUnlessGivenTheirOwn) {
    // As at a later launch: the window gets its stack, the program styles
    // its bars, then the window shows.
    auto launched = ui::Window::create();
    auto home = ui::NavigationController::createWithRootViewController(logging("E", &log));
    auto other = ui::NavigationController::createWithRootViewController(logging("F", &log));
    const auto own = ui::Color::colorWithRed(0, 0, 1, 1), look = ui::Color::colorWithRed(0, 0.6, 0, 1);
    other->navigationBar()->setBarTintColor(own);
    ui::setRootViewController(*launched, home);
    home->view()->addSubview(other->view());
    ui::NavigationBar::setAppearance({look, ns::Value::dictionary({{"NSForegroundColorAttributeName", "#ffffff"}})});
    launched->makeKeyAndVisible();
    advance(0.1);
    EXPECT_EQ(home->navigationBar()->barTintColor(), look);
    EXPECT_EQ(home->navigationBar()->titleTextAttributes()["NSForegroundColorAttributeName"].stringValue(), "#ffffff");
    EXPECT_EQ(other->navigationBar()->barTintColor(), own);
    launched->setHidden(true);
    window->makeKeyAndVisible();
}

TEST_F(NavigationFixture, PopToAndSetViewControllersLeaveTheRightStack) {
    nav->pushViewController(b, false);
    nav->pushViewController(c, false);
    nav->pushViewController(d, false);
    nav->pushViewController(c, false);  // already there: nothing
    EXPECT_EQ(stack(), (std::vector<ui::ViewControllerPtr>{a, b, c, d}));

    log.clear();
    auto popped = nav->popToViewController(b, false);
    EXPECT_EQ(popped, (std::vector<ui::ViewControllerPtr>{c, d}));
    EXPECT_EQ(stack(), (std::vector<ui::ViewControllerPtr>{a, b}));
    // Only the shown screens hear about it.
    EXPECT_EQ(log, (Log{"D willDisappear", "B willAppear", "D didDisappear", "B didAppear"}));
    EXPECT_EQ(c->parentViewController(), nullptr);
    EXPECT_TRUE(nav->popToViewController(d, false).empty());

    nav->setViewControllers({c, a, d}, false);
    EXPECT_EQ(stack(), (std::vector<ui::ViewControllerPtr>{c, a, d}));
    EXPECT_EQ(nav->topViewController(), d);
    EXPECT_EQ(d->navigationController(), nav.get());
    EXPECT_EQ(b->navigationController(), nullptr);
    EXPECT_EQ(b->viewIfLoaded()->superview(), nullptr);
    ASSERT_EQ(nav->navigationBar()->items().size(), 3u);
    EXPECT_EQ(nav->navigationBar()->backItem()->title(), "A");

    EXPECT_EQ(nav->popToRootViewControllerAnimated(false), (std::vector<ui::ViewControllerPtr>{a, d}));
    EXPECT_EQ(nav->popViewControllerAnimated(false), nullptr);
    EXPECT_EQ(stack(), (std::vector<ui::ViewControllerPtr>{c}));
    EXPECT_TRUE(c->isVisible());
}

TEST_F(NavigationFixture, TheBackButtonPopsAndTheBarHidesItWhenAsked) {
    nav->pushViewController(b, false);
    auto back = nav->navigationBar()->backButton();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->visibleText(), "‹ A");
    EXPECT_TRUE(ui::testing::tapBackButton(*nav));
    advance(0.5);
    EXPECT_EQ(ui::testing::navigationStackTitles(*nav), (std::vector<std::string>{"A"}));
    EXPECT_FALSE(nav->navigationBar()->backButton());

    c->navigationItem()->setHidesBackButton(true);
    nav->pushViewController(c, false);
    EXPECT_FALSE(nav->navigationBar()->backButton());
}

// A title too wide for the middle between equal sides takes the room the
// items leave, whole, as the system bar shows it.
TEST_F(NavigationFixture, ALongTitleUsesTheRoomBesideTheBackButton) {
    b->setTitle("快捷退税服务说明");
    // A wide item at the left, as the program's own back button is.
    auto back = ui::Button::buttonWithType(ui::ButtonType::Custom);
    back->setFrame({0, 0, 90, 44});
    b->navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::createWithCustomView(back));
    nav->pushViewController(b, false);
    window->layoutIfNeeded();
    auto bar = nav->navigationBar();
    bar->layoutIfNeeded();
    const auto titles = ui::testing::findViewsOfClass("UILabel", bar.get());
    std::shared_ptr<ui::Label> title;
    for (const auto& v : titles)
        if (auto l = std::dynamic_pointer_cast<ui::Label>(v); l && l->text() == "快捷退税服务说明") title = l;
    ASSERT_TRUE(title);
    EXPECT_GE(title->frame().size.width, title->sizeThatFits({1e6, 44}).width);
    EXPECT_GE(title->frame().minX(), back->frame().maxX());
    EXPECT_LE(title->frame().maxX(), bar->bounds().maxX());
    // A short one stays in the middle.
    c->setTitle("登录");
    nav->pushViewController(c, false);
    bar->layoutIfNeeded();
    for (const auto& v : ui::testing::findViewsOfClass("UILabel", bar.get())) {
        if (auto l = std::dynamic_pointer_cast<ui::Label>(v); l && l->text() == "登录") {
            EXPECT_DOUBLE_EQ(l->frame().midX(), bar->bounds().midX());
        }
    }
}

TEST_F(NavigationFixture, ContentSitsBelowAnOpaqueBarAndFillsWhenTheBarHides) {
    b->setEdgesForExtendedLayout(ui::RectEdgeNone);
    nav->pushViewController(b, false);
    EXPECT_EQ(b->view()->frame().origin.y, 64);
    nav->setNavigationBarHidden(true, false);
    EXPECT_EQ(b->view()->frame().origin.y, 0);
    EXPECT_TRUE(nav->navigationBar()->isHidden());
    // Extending under the translucent bar: the whole view.
    nav->setNavigationBarHidden(false, false);
    nav->pushViewController(c, false);
    EXPECT_EQ(c->view()->frame(), window->bounds());
}

TEST_F(NavigationFixture, AnimatedPushSlidesInVirtualTime) {
    nav->pushViewController(b, true);
    EXPECT_TRUE(nav->isTransitioning());
    advance(0.1);
    double midX = b->view()->layer()->presentationLayer()->frame().origin.x;
    EXPECT_GT(midX, 0);
    EXPECT_LT(midX, 320);
    advance(0.4);
    EXPECT_FALSE(nav->isTransitioning());
    EXPECT_EQ(b->view()->frame().origin.x, 0);
    EXPECT_EQ(a->viewIfLoaded()->superview(), nullptr);
}

// A delegate whose animation controller cross-fades and reports what it was given.
struct FadeDelegate : ui::NavigationControllerDelegate, ui::ViewControllerAnimatedTransitioning {
    Log* log = nullptr;
    std::shared_ptr<ui::ViewControllerContextTransitioning> context;
    bool answer = true;

    void navigationControllerWillShowViewController(ui::NavigationController&, const ui::ViewControllerPtr& vc,
                                                    bool) override {
        log->push_back("willShow " + vc->title());
    }
    void navigationControllerDidShowViewController(ui::NavigationController&, const ui::ViewControllerPtr& vc,
                                                   bool) override {
        log->push_back("didShow " + vc->title());
    }
    std::shared_ptr<ui::ViewControllerAnimatedTransitioning> navigationControllerAnimationControllerForOperation(
        ui::NavigationController&, ui::NavigationControllerOperation op, const ui::ViewControllerPtr&,
        const ui::ViewControllerPtr&) override {
        log->push_back(op == ui::NavigationControllerOperation::Push ? "push" : "pop");
        return std::shared_ptr<ui::ViewControllerAnimatedTransitioning>(std::shared_ptr<void>(), this);
    }
    double transitionDuration(const std::shared_ptr<ui::ViewControllerContextTransitioning>&) override { return 0.2; }
    void animateTransition(const std::shared_ptr<ui::ViewControllerContextTransitioning>& ctx) override {
        context = ctx;
        auto to = ctx->toView();
        to->setAlpha(0);
        ctx->containerView()->addSubview(to);
        ui::View::animateWithDuration(
            0.2, [to] { to->setAlpha(1); }, [ctx, this](bool) { ctx->completeTransition(answer); });
    }
};

TEST_F(NavigationFixture, TheDelegatesAnimationControllerRunsTheTransition) {
    auto delegate = std::make_shared<FadeDelegate>();
    delegate->log = &log;
    nav->setDelegate(delegate);
    log.clear();
    nav->pushViewController(b, true);
    ASSERT_TRUE(delegate->context);
    EXPECT_EQ(delegate->context->fromViewController(), a);
    EXPECT_EQ(delegate->context->toViewController(), b);
    EXPECT_EQ(delegate->context->containerView(), nav->view());
    EXPECT_EQ(delegate->context->finalFrameForViewController(*b), nav->contentFrameFor(*b));
    advance(0.3);
    EXPECT_EQ(log, (Log{"B loadView", "B didLoad", "willShow B", "A willDisappear", "B willAppear", "push",
                        "A didDisappear", "B didAppear", "didShow B"}));
    EXPECT_EQ(nav->topViewController(), b);

    // A transition that does not complete leaves the stack as it was.
    delegate->answer = false;
    log.clear();
    nav->pushViewController(c, true);
    advance(0.3);
    EXPECT_EQ(nav->topViewController(), b);
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(c->viewIfLoaded()->superview(), nullptr);
    nav->setDelegate({});
}

TEST_F(NavigationFixture, PushedScreenCanHideTheTabBar) {
    auto tab = ui::TabBarController::create();
    auto other = logging("O", &log);
    tab->setViewControllers({nav, other});
    ui::setRootViewController(*window, tab);
    EXPECT_EQ(a->tabBarController(), tab.get());
    b->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(b, false);
    EXPECT_TRUE(tab->tabBar()->isHidden());
    EXPECT_EQ(tab->contentView()->frame().size.height, window->bounds().size.height);
    nav->popViewControllerAnimated(false);
    EXPECT_FALSE(tab->tabBar()->isHidden());
}

struct RefusePop : ui::GestureRecognizerDelegate {
    std::optional<bool> gestureRecognizerShouldBegin(ui::GestureRecognizer&) override { return false; }
};

TEST_F(NavigationFixture, EdgePanPopsPastHalfOrFlickedAndSpringsBackOtherwise) {
    nav->pushViewController(b, false);
    ui::testing::advance(0.1);
    auto tryPop = [&](cg::Point from, double toX, double duration) {
        log.clear();
        ui::testing::drag(from, {toX, from.y}, duration, 10);
        advance(0.5);
    };
    // Short and slow: B springs back and hears it appear again.
    tryPop({5, 300}, 120, 1.0);
    EXPECT_EQ(stack(), (std::vector<ui::ViewControllerPtr>{a, b}));
    EXPECT_EQ(log, (Log{"B willDisappear", "A willAppear", "A willDisappear", "B willAppear", "A didDisappear",
                        "B didAppear"}));
    EXPECT_EQ(b->view()->frame().origin.x, 0);
    EXPECT_EQ(a->viewIfLoaded()->superview(), nullptr);

    // Not from the edge, refused by the delegate, or switched off: nothing moves.
    auto refuse = std::make_shared<RefusePop>();
    for (int c = 0; c < 3; ++c) {
        if (c == 1) nav->setInteractivePopGestureDelegate(refuse);
        if (c == 2) {
            nav->setInteractivePopGestureDelegate({});
            nav->setInteractivePopGestureEnabled(false);
        }
        tryPop({c == 0 ? 60.0 : 5.0, 300}, 300, 0.3);
        EXPECT_EQ(stack().size(), 2u) << c;
        EXPECT_TRUE(log.empty()) << c;
    }
    nav->setInteractivePopGestureEnabled(true);

    // Past half the width: popped.
    tryPop({5, 300}, 200, 1.0);
    EXPECT_EQ(stack(), (std::vector<ui::ViewControllerPtr>{a}));
    EXPECT_EQ(log, (Log{"B willDisappear", "A willAppear", "B didDisappear", "A didAppear"}));
    EXPECT_EQ(b->viewIfLoaded()->superview(), nullptr);
    EXPECT_EQ(a->view()->frame().origin.x, 0);

    // A short flick pops too; with the root alone there is nothing to pop.
    nav->pushViewController(b, false);
    tryPop({5, 300}, 100, 0.1);
    EXPECT_EQ(stack(), (std::vector<ui::ViewControllerPtr>{a}));
    tryPop({5, 300}, 250, 0.3);
    EXPECT_EQ(stack(), (std::vector<ui::ViewControllerPtr>{a}));
    EXPECT_TRUE(log.empty());
}

}  // namespace uikit_navigation_test
