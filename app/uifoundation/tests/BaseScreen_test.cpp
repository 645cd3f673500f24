/*
 * Checks what ZelUIViewController gives its screens: going back, finding screens by class name,
 * filling properties from input data, the content rectangle, the loading overlay and the look set
 * up on load. Most tests put a stack of screens on a 320 by 568 window, let time pass with
 * advance, act on a screen and compare the navigation stack afterwards. Two small screen classes,
 * one derived from the other, supply declared properties and a class hierarchy for the input and
 * lookup tests. LoadingView is shared between tests, so the fixture releases it after each one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZelCore/Network/ZelService.h"
#include "app/AppClasses.h"
#include "app/shell/HomepageTabController.h"
#include "app/shell/ZelTabBar.h"
#include "app/shell/ZelTabController.h"
#include "app/testing/ScreenTesting.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Settings.h"
#include "ns/testing/Fixture.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TabBarController.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace base_screen_test {

// A screen that takes a flight number and a count as input, and keeps a note
// that is not input.
class InputScreen : public ZelUIViewController {
    ZEL_OBJECT(InputScreen, ZelUIViewController)
public:
    const std::string& flightNo() const { return flightNo_; }
    void setFlightNo(std::string v) { flightNo_ = std::move(v); }
    int count() const { return count_; }
    void setCount(int v) { count_ = v; }
    const std::string& note() const { return note_; }
    void setNote(std::string v) { note_ = std::move(v); }

private:
    // The starting values differ from an empty text and from zero, so a property that was skipped
    // can be told from one that was filled with nothing.
    std::string flightNo_ = "unset";
    int count_ = -1;
    std::string note_ = "unset";
};

// Declares only the city; the flight number is its base's.
class CityScreen : public InputScreen {
    ZEL_OBJECT(CityScreen, InputScreen)
public:
    const std::string& city() const { return city_; }
    void setCity(std::string v) { city_ = std::move(v); }

private:
    std::string city_ = "unset";
};

}  // namespace base_screen_test

// The text name is what controllerWithClass and popToController are given in the tests. Marking a
// property with input() lets setInputData fill it; note goes without the mark, so it is listed by
// getAllProperties but never filled from input.
ZEL_DEFINE_CLASS_NAMED(base_screen_test::InputScreen, "BaseScreenTestInputScreen", [](auto& c) {
    using S = base_screen_test::InputScreen;
    c.property("flightNo", &S::flightNo, &S::setFlightNo).input();
    c.property("count", &S::count, &S::setCount).input();
    c.property("note", &S::note, &S::setNote);
})

ZEL_DEFINE_CLASS_NAMED(base_screen_test::CityScreen, "BaseScreenTestCityScreen", [](auto& c) {
    using S = base_screen_test::CityScreen;
    // Only city is declared at this level. The inherited flightNo and count stay with InputScreen,
    // and the input test for CityScreen depends on that split.
    c.property("city", &S::city, &S::setCity).input();
})

namespace base_screen_test {

using ui::testing::advance;

class BaseScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        appRegisterClasses();
        // These two classes belong to the tests and not to the app, so their class objects are
        // asked for here, before a test refers to them by name.
        InputScreen::classObject();
        CityScreen::classObject();
        // The size is set before the window is created, and the numbers in the rectangle tests all
        // follow from it.
        ns::Settings::shared()->setOverride("screen.width", ns::Value(320));
        ns::Settings::shared()->setOverride("screen.height", ns::Value(568));
        window = ui::Window::create();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // An overlay left showing by one test must not be found by the next.
        LoadingView::releaseInstance();
        window->setHidden(true);
    }

    static ZelUIViewControllerPtr screen(const std::string& title, bool cannotBeBack = false) {
        auto s = ZelUIViewController::create();
        s->setTitle(title);
        s->setCannotBeBack(cannotBeBack);
        return s;
    }
    // A navigation controller on the window holding the stack, top shown.
    ui::NavigationControllerPtr onWindow(std::vector<ui::ViewControllerPtr> stack) {
        auto nav = ui::NavigationController::createWithRootViewController(stack.front());
        // The stack must hold at least one screen, because its first one makes the navigation
        // controller. The whole stack is then set without animation, and the short advance lets
        // the top screen appear before a test looks for its back button.
        ui::setRootViewController(*window, nav);
        nav->setViewControllers(std::move(stack), false);
        advance(0.1);
        return nav;
    }
    // Gives null when the screen has no left bar item, so callers assert on the result before they
    // tap it.
    static ui::ViewPtr backButtonView(ui::ViewController& vc) {
        auto item = vc.navigationItem()->leftBarButtonItem();
        return item ? item->customView() : nullptr;
    }

    ui::WindowPtr window;
};

// ---- the back rule ----

TEST_F(BaseScreenTest, BackSkipsTheEarlierScreensThatCannotBeGoneBackTo) {
    struct Case {
        const char* name;
        std::vector<bool> cannotBeBack;  // root first; the last screen is the one going back
        std::size_t expectedTop;         // index in the stack
    };
    // The search starts just below the top and walks towards the root until a screen allows going
    // back to it. With {false, true, true, false} the screens at 2 and 1 refuse and the root at 0
    // is taken. With {true, true, true, false} none allows it, so the flags are ignored and the
    // result is the screen directly below, at 2.
    const Case cases[] = {
        {"both between refuse: to the root", {false, true, true, false}, 0},
        {"root and the one below refuse: one level", {true, true, false}, 1},
        {"the nearest that allows it", {false, false, true, false}, 1},
        {"every earlier one refuses: one level", {true, true, true, false}, 2},
        {"plain stack: one level", {false, false, false}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ui::ViewControllerPtr> stack;
        // The root is the tab bar controller, which answers cannotBeBack too.
        auto root = HomepageTabController::create();
        root->setCannotBeBack(c.cannotBeBack[0]);
        stack.push_back(root);
        for (std::size_t i = 1; i < c.cannotBeBack.size(); ++i)
            stack.push_back(screen("S" + std::to_string(i), c.cannotBeBack[i]));
        auto nav = onWindow(stack);
        // The cast holds because each case has more than one entry, so the last screen was made by
        // screen() and is not the root.
        auto top = std::static_pointer_cast<ZelUIViewController>(stack.back());
        auto back = backButtonView(*top);
        ASSERT_TRUE(back);
        ui::testing::tap(*back);
        advance(0.5);
        EXPECT_EQ(nav->topViewController(), stack[c.expectedTop]);
    }
}

TEST_F(BaseScreenTest, AControllerWithoutTheFlagCountsAsOneThatAllowsIt) {
    auto plain = ui::ViewController::create();
    auto a = screen("A", true);
    auto b = screen("B");
    auto nav = onWindow({screen("root", true), plain, a, b});
    // Going back from b passes over a, which refuses, and reaches the plain controller. That one
    // has no flag to ask, and the search must stop there and not go on to the root.
    b->navBackButtonClicked();
    advance(0.5);
    EXPECT_EQ(nav->topViewController(), plain);
}

TEST_F(BaseScreenTest, ALoneRootHasNoBackButtonAndGoingBackLeavesIt) {
    auto root = screen("root");
    auto nav = onWindow({root});
    EXPECT_FALSE(root->navigationItem()->leftBarButtonItem());
    // Called directly, as there is no button to tap. With nothing below the root, the call has to
    // leave the stack as it was.
    root->navBackButtonClicked();
    advance(0.5);
    EXPECT_EQ(nav->viewControllers(), (std::vector<ui::ViewControllerPtr>{root}));
}

TEST_F(BaseScreenTest, APresentedScreenAloneInItsNavigationControllerDismissesIt) {
    auto root = screen("root");
    onWindow({root});
    auto presented = screen("presented");
    // The presented screen is the root of its own navigation controller, so there is nothing to
    // pop. Its back button must close the whole modal controller instead.
    auto modal = ui::NavigationController::createWithRootViewController(presented);
    root->presentViewController(modal, false);
    advance(0.1);
    auto back = backButtonView(*presented);
    ASSERT_TRUE(back);
    ui::testing::tap(*back);
    // The dismissal is animated, so the links between the two controllers are checked only after
    // time has passed.
    advance(0.6);
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_FALSE(modal->presentingViewController());
}

TEST_F(BaseScreenTest, APresentedScreenWithoutNavigationControllerDismissesItself) {
    auto root = screen("root");
    onWindow({root});
    auto presented = screen("presented");
    root->presentViewController(presented, false);
    advance(0.1);
    // The back item is set even though no navigation bar is there to show it, so the test calls
    // navDismissClicked itself.
    EXPECT_TRUE(presented->navigationItem()->leftBarButtonItem());
    presented->navDismissClicked();
    advance(0.6);
    EXPECT_FALSE(root->presentedViewController());
}

TEST_F(BaseScreenTest, ControllerWithClassFindsTheLowestOfTheClassOrASubclass) {
    auto root = screen("root");
    auto first = InputScreen::create();
    auto second = CityScreen::create();
    auto top = screen("top");
    auto nav = onWindow({root, first, second, top});
    // The search runs from the root upwards and accepts subclasses. The InputScreen and the
    // CityScreen both match the first name, and the lower one wins. Every screen in this stack is
    // a ZelUIViewController, so that name gives the root, and an unknown name gives null.
    EXPECT_EQ(top->controllerWithClass("BaseScreenTestInputScreen"), first);
    EXPECT_EQ(top->controllerWithClass("BaseScreenTestCityScreen"), second);
    EXPECT_EQ(top->controllerWithClass("ZelUIViewController"), root);
    EXPECT_FALSE(top->controllerWithClass("NoSuchScreen"));

    // A name that matches nothing in the stack still goes back one level, from top to second. The
    // next call has a match and goes to it.
    top->popToController("NoSuchScreen", false);
    EXPECT_EQ(nav->topViewController(), second);
    second->popToController("BaseScreenTestInputScreen", false);
    EXPECT_EQ(nav->topViewController(), first);
}

// ---- input ----

TEST_F(BaseScreenTest, InputFillsOnlyTheOwnClassesInputPropertiesWithTheirTypes) {
    auto s = InputScreen::create();
    // The input must be a dictionary; an array is ignored as a whole, even when it holds a
    // suitable dictionary.
    s->setInputData(ns::Value::array({ns::Value::dictionary({{"flightNo", "CA1501"}})}));
    EXPECT_EQ(s->flightNo(), "unset");

    s->setInputData(ns::Value::dictionary({{"flightNo", "CA1501"}, {"unknown", "x"}}));
    EXPECT_EQ(s->flightNo(), "CA1501");
    // A key without a matching property is dropped and does not become readable later.
    EXPECT_TRUE(s->valueForKey("unknown").isAbsent());

    // Wrong kinds are skipped; a numeric text is read as the number it starts with.
    s->setInputData(
        ns::Value::dictionary({{"flightNo", ns::Value::dictionary({{"a", 1}})}, {"count", ns::Value::array({1, 2})}}));
    EXPECT_EQ(s->flightNo(), "CA1501");
    // An array is not turned into a number, so count still has its starting value.
    EXPECT_EQ(s->count(), -1);
    s->setInputData(ns::Value::dictionary({{"count", "12"}}));
    EXPECT_EQ(s->count(), 12);

    // Not input: the own note, and everything the base screen declares.
    s->setInputData(ns::Value::dictionary({{"note", "x"}, {"needLogin", true}, {"cannotBeBack", true}, {"data", "d"}}));
    EXPECT_EQ(s->note(), "unset");
    EXPECT_FALSE(s->needLogin());
    EXPECT_FALSE(s->cannotBeBack());
    EXPECT_TRUE(s->data().isAbsent());
}

TEST_F(BaseScreenTest, ASubclassOfASubclassFillsOnlyWhatItDeclaresItself) {
    auto s = CityScreen::create();
    // CityScreen inherits flightNo and count, and both are input properties of its base, yet only
    // the city is taken. Input reaches one class level, not the whole chain.
    s->setInputData(ns::Value::dictionary({{"city", "PEK"}, {"flightNo", "CA1501"}, {"count", 3}}));
    EXPECT_EQ(s->city(), "PEK");
    EXPECT_EQ(s->flightNo(), "unset");
    EXPECT_EQ(s->count(), -1);
    // The list has the same limit of one class level. It follows the order of declaration and
    // includes properties that are not input.
    EXPECT_EQ(s->getAllProperties(), (std::vector<std::string>{"city"}));
    EXPECT_EQ(InputScreen::create()->getAllProperties(), (std::vector<std::string>{"flightNo", "count", "note"}));
}

// ---- the content rectangle ----

TEST_F(BaseScreenTest, ClientRectInAndOutOfNavigationAndTabContainers) {
    auto inNav = screen("in nav");
    onWindow({screen("root"), inNav});
    // The height is 568 less 64 for the status bar and navigation bar together. The y is 0 because
    // a base screen's view already starts below the bar.
    EXPECT_EQ(ZelExtend::clientRect(*inNav), cg::Rect(0, 0, 320, 504));
    EXPECT_FLOAT_EQ(ZelExtend::clietBottom(*inNav), 504);
    EXPECT_FLOAT_EQ(ZelExtend::clietRight(*inNav), 320);

    auto alone = screen("alone");
    // Asking for the view loads it without a window or container. Only the status bar's 20 is then
    // taken off: 568 - 20 = 548.
    alone->view();
    EXPECT_EQ(ZelExtend::clientRect(*alone), cg::Rect(0, 0, 320, 548));

    // A plain controller keeps the platform's edges and starts below the bar.
    auto plain = ui::ViewController::create();
    onWindow({screen("root"), plain});
    EXPECT_EQ(ZelExtend::clientRect(*plain), cg::Rect(0, 64, 320, 460));

    auto tabbed = ui::ViewController::create();
    tabbed->setEdgesForExtendedLayout(ui::RectEdgeNone);
    auto tabs = ui::TabBarController::create();
    tabs->setViewControllers({tabbed});
    ui::setRootViewController(*window, tabs);
    // The tab bar takes 49 as well as the status bar's 20, which leaves 499. Once the screen hides
    // the bottom bar, the 49 comes back.
    EXPECT_EQ(ZelExtend::clientRect(*tabbed).size.height, 568 - 20 - 49);
    tabbed->setHidesBottomBarWhenPushed(true);
    EXPECT_EQ(ZelExtend::clientRect(*tabbed).size.height, 568 - 20);
}

TEST_F(BaseScreenTest, AMemberOfTheOwnTabContainerShowsItsBarBelowItsContent) {
    auto container = ZelTabController::create();
    auto first = screen("first");
    auto second = screen("second");
    // The screens, titles and both image lists are matched by position, so each needs one entry
    // for every tab.
    container->setAryViewControllers({first, second});
    container->setAryTitles({"概况", "电话"});
    container->setAryImages({"tab_a.png", "tab_b.png"});
    container->setAryHighlightImages({"tab_a_on.png", "tab_b_on.png"});
    auto nav = onWindow({screen("root")});
    // The container puts its first screen on the given navigation controller, so the screen
    // itself, not the container, is the top one afterwards.
    container->presentModalViewByController(*nav);
    advance(0.5);
    ASSERT_EQ(nav->topViewController(), first);

    // The room below the bars is 504. The content gets 504 - 49 = 455, and the tab bar fills the
    // strip from 455 to 504.
    EXPECT_EQ(ZelExtend::clientRect(*first), cg::Rect(0, 0, 320, 504 - 49));
    auto bar = std::dynamic_pointer_cast<ZelTabBar>(first->tabbar());
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->frame(), cg::Rect(0, 455, 320, 49));
    // Being the last subview puts the bar in front of the screen's own content.
    EXPECT_EQ(first->view()->subviews().back(), bar);
    EXPECT_EQ(bar->aryButtons().size(), 2u);

    // Tapping the second tab replaces the top screen in place.
    ui::testing::tap(*bar->aryButtons()[1]);
    advance(0.5);
    EXPECT_EQ(nav->topViewController(), second);
    // The stack is still the root and one tab screen. If switching tabs pushed a screen, the count
    // would be 3 and going back would lead to the first tab.
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(container->selectedIndex(), 1);
    nav->popToRootViewControllerAnimated(false);
}

// ---- request callbacks ----

TEST_F(BaseScreenTest, StyleZeroShowsNothingAtStartTheOtherStylesShowTheOverlay) {
    auto s = screen("s");
    onWindow({s});
    auto quiet = ZelService::create();
    // The style is read from the service that is passed to the callback, so one screen can run
    // quiet and visible requests side by side.
    quiet->setLoadingStyle(0);
    s->serviceDidStartLoad(quiet);
    EXPECT_FALSE(LoadingView::getInstance()->isLoading());

    auto loud = ZelService::create();
    loud->setLoadingStyle(1);
    s->serviceDidStartLoad(loud);
    EXPECT_TRUE(LoadingView::getInstance()->isLoading());
    // A failure must take the overlay away, even when it comes without an error object.
    s->serviceDidFailLoadWithError(loud, nullptr);
    EXPECT_FALSE(LoadingView::getInstance()->isLoading());
}

TEST_F(BaseScreenTest, TheScreenSetsUpItsLookWhenItLoads) {
    auto root = screen("root");
    auto s = screen("s");
    auto nav = onWindow({root, s});
    EXPECT_EQ(s->edgesForExtendedLayout(), ui::RectEdgeNone);
    EXPECT_FALSE(s->automaticallyAdjustsScrollViewInsets());
    // The placeholder is 64 high and starts at -64, so it lies just above the screen's content, in
    // the area of the bars. As the first subview it stays behind everything else.
    auto placeholder = s->view()->viewWithTag(ZelUIViewController::kBarPlaceholderTag);
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->frame(), cg::Rect(0, -64, 320, 64));
    EXPECT_EQ(s->view()->subviews().front(), placeholder);
    EXPECT_FALSE(nav->navigationBar()->isTranslucent());
    EXPECT_EQ(nav->navigationBar()->titleTextAttributes()["NSForegroundColorAttributeName"].asString(), "#FFFFFF");
    EXPECT_TRUE(s->controllerManager());
    // Two calls must give the same object, as the motion manager is shared by all screens.
    EXPECT_EQ(ZelUIViewController::sharedMotionManager(), ZelUIViewController::sharedMotionManager());
}

// A picture for people: a base screen pushed over a root, with its back button.
TEST_F(BaseScreenTest, Screenshot) {
    auto root = screen("首页");
    auto s = screen("航班动态");
    auto nav = onWindow({root});
    nav->navigationBar()->setBarTintColor(ui::Color::colorWithRed(0x53 / 255.0, 0xab / 255.0, 0x3a / 255.0, 1));
    // The push is animated, and the picture is taken only after the advance below has let it
    // finish.
    nav->pushViewController(s, true);
    advance(1);
    EXPECT_TRUE(ui::testing::renderToPNG(*window, app_testing::ScreenHelpers::shotPath("basescreen")));

    // The same screen while a call runs, with a notice over it.
    LoadingView::getInstance()->showLoadingWithService(nullptr);
    CustomAlertView::getInstance()->show("请检查网络设置");
    advance(1.2);
    // The overlay has to be on the test's own window to appear in the picture. For the notice it
    // is enough that it is on some window.
    EXPECT_EQ(LoadingView::getInstance()->window(), window.get());
    EXPECT_TRUE(CustomAlertView::getInstance()->window());
    EXPECT_TRUE(ui::testing::renderToPNG(*window, app_testing::ScreenHelpers::shotPath("basescreen-loading")));
}

}  // namespace base_screen_test
