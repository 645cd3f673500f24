/*
 * Exercises how screens replace one another: the zoom transition, the tab container, the shake
 * window, the page router and the way home. Each test gets a new window and moves time by hand
 * with advance, so it can look at the middle of an animation as well as its end. The router goes
 * from a page id to a class name in the bundle's XML table, then to the class registered under
 * that name, and last to a push on the root stack or a wait for the login. Hence the test screens
 * are registered by name, and usePageTable swaps the bundle until TearDown.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/AppClasses.h"
#include "app/shell/FunctionProxy.h"
#include "app/shell/HomepageTabController.h"
#include "app/shell/NavControllerDelegate.h"
#include "app/shell/UIMotionWindow.h"
#include "app/shell/ViewControllerManager.h"
#include "app/shell/ZelHomeButtonTransition.h"
#include "app/shell/ZelTabBar.h"
#include "app/shell/ZelTabController.h"
#include "app/uifoundation/CustomUINavigationController.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Bundle.h"
#include "ns/NotificationCenter.h"
#include "ns/Settings.h"
#include "ns/Singleton.h"
#include "ns/testing/Fixture.h"
#include "ui/Event.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace shell_navigation_test {

// A page that takes a flight number and may need a login.
class PageScreen : public ZelUIViewController {
    ZEL_OBJECT(PageScreen, ZelUIViewController)
public:
    // The getter shows a test whether the input reached the page; the registration below binds
    // this pair to the name flightNo.
    const std::string& flightNo() const { return flightNo_; }
    void setFlightNo(std::string v) { flightNo_ = std::move(v); }

private:
    std::string flightNo_;
};

// The same page for logged-in users only.
class MemberPage : public PageScreen {
    ZEL_OBJECT(MemberPage, PageScreen)
public:
    // The base init runs first, so it cannot reset the flag set after it.
    void init() override {
        PageScreen::init();
        setNeedLogin(true);
    }
};

// Stands in for the login screen, which the router finds by name (while the
// login subsystem's own is not registered under it).
class LoginStandIn : public ui::ViewController {
    ZEL_OBJECT(LoginStandIn, ui::ViewController)
};

}  // namespace shell_navigation_test

// The registrations stand outside the namespace, which is why it is closed and opened again around
// them. A page table has to use the text given here, not the C++ name.
ZEL_DEFINE_CLASS_NAMED(shell_navigation_test::LoginStandIn, "JourneyLoginInViewController")
ZEL_DEFINE_CLASS_NAMED(shell_navigation_test::PageScreen, "ShellTestPageScreen", [](auto& c) {
    using S = shell_navigation_test::PageScreen;
    // input marks the property as one the router may fill, and its name must equal the key:
    // opening the page with flightNo CA1501 ends in setFlightNo.
    c.property("flightNo", &S::flightNo, &S::setFlightNo).input();
})
ZEL_DEFINE_CLASS_NAMED(shell_navigation_test::MemberPage, "ShellTestMemberPage")

namespace shell_navigation_test {

using ui::testing::advance;

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        appRegisterClasses();
        // The router finds these classes by text, so a test can reach the lookup without having
        // touched the C++ types. Asking for the class objects here has them ready by then.
        PageScreen::classObject();
        MemberPage::classObject();
        LoginStandIn::classObject();
        // The frames expected below follow from this size: 568 less a top offset of 64 leaves
        // screens 504 high.
        ns::Settings::shared()->setOverride("screen.width", ns::Value(320));
        ns::Settings::shared()->setOverride("screen.height", ns::Value(568));
        window = UIMotionWindow::create();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // The variable is put back before the shared bundle is dropped, so that the next bundle is
        // built from the restored directory.
        if (changedResources) {
            if (oldResources.empty())
                unsetenv("ZELVANE_RESOURCES");
            else
                setenv("ZELVANE_RESOURCES", oldResources.c_str(), 1);
            ns::releaseSharedInstance<ns::Bundle>();
        }
        window->setHidden(true);
    }

    static ZelUIViewControllerPtr screen(const std::string& title) {
        auto s = ZelUIViewController::create();
        s->setTitle(title);
        return s;
    }
    // The root stack: a navigation controller around the shared home on the window.
    ui::NavigationControllerPtr rootStack() {
        // The home is one shared object, so tests get the same root controller inside a new
        // navigation controller. Pages opened by the router land on this stack.
        auto nav = ui::NavigationController::createWithRootViewController(HomepageTabController::sharedHomepage());
        ui::setRootViewController(*window, nav);
        advance(0.1);
        return nav;
    }
    // A bundle of its own holding only this page table (the fixture resets the main bundle).
    void usePageTable(const std::string& xml) {
        std::string dir = ns::testing::testHome() + "/bundle";
        std::system(("mkdir -p '" + dir + "'").c_str());
        // The temporary streams close at the end of their statements, so both files are written
        // out before the bundle is read.
        std::ofstream(dir + "/Info.json") << "{}";
        std::ofstream(dir + "/ViewControllerConfigure.xml") << xml;
        // The old value is saved on the first call alone. A second table in the same test would
        // otherwise save the test's own directory, and TearDown would restore that.
        if (!changedResources) {
            const char* old = std::getenv("ZELVANE_RESOURCES");
            oldResources = old ? old : "";
            changedResources = true;
        }
        setenv("ZELVANE_RESOURCES", dir.c_str(), 1);
        // Without this the bundle already loaded would stay in use, and with it the former page
        // table.
        ns::releaseSharedInstance<ns::Bundle>();
    }

    ui::WindowPtr window;
    // Empty means that there was no value to put back, and TearDown then removes the variable. As
    // empty is also the starting value, changedResources tells whether anything was changed.
    std::string oldResources;
    bool changedResources = false;
};

// ---- the transition choice ----

TEST_F(ShellTest, TheGrowTransitionIsChosenOnlyForARecordedButtonRectangle) {
    using Op = ui::NavigationControllerOperation;
    // The delegate is asked directly, with no transition running, so the cases test the choice
    // alone.
    auto delegate = NavControllerDelegate::create();
    auto nav = rootStack();
    auto withRect = screen("with rect");
    withRect->setPushInitRect({10, 100, 60, 40});
    auto zeroWidth = screen("zero width");
    zeroWidth->setPushInitRect({10, 100, 0, 40});
    auto other = screen("other");
    auto plain = ui::ViewController::create();
    struct Case {
        const char* name;
        Op op;
        ui::ViewControllerPtr from, to;
        bool grows;
    };
    // The screen holding the button is "from" in a push and "to" in a pop, and that side's
    // rectangle decides. Width 60 gives the zoom; width 0 does not, even with a height of 40.
    const Case cases[] = {
        {"push from a recorded button", Op::Push, withRect, other, true},
        {"push from a zero-width rectangle", Op::Push, zeroWidth, other, false},
        {"push where only the incoming one is a base screen", Op::Push, plain, withRect, false},
        {"pop back to a recorded button", Op::Pop, other, withRect, true},
        {"pop from the recorded screen", Op::Pop, withRect, other, false},
        {"no operation", Op::None, withRect, other, false},
        {"neither is a base screen", Op::Push, plain, ui::ViewController::create(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = delegate->navigationControllerAnimationControllerForOperation(*nav, c.op, c.from, c.to);
        EXPECT_EQ(static_cast<bool>(t), c.grows);
        if (auto grow = std::dynamic_pointer_cast<ZelHomeButtonTransition>(t)) {
            EXPECT_EQ(grow->operation(), static_cast<long>(c.op));
            EXPECT_EQ(grow->transitionDuration(nullptr), 0.4);
        }
    }
}

TEST_F(ShellTest, AZoomedPushAndPopHideTheButtonUntilThePopEnds) {
    auto delegate = NavControllerDelegate::create();
    auto home = screen("home");
    auto nav = ui::NavigationController::createWithRootViewController(home);
    nav->setDelegate(delegate);
    ui::setRootViewController(*window, nav);
    advance(0.1);
    auto button = ui::View::createWithFrame({20, 120, 80, 60});
    home->view()->addSubview(button);
    home->setPushView(button);
    // The rectangle is the button's frame moved down by the screen's top offset: 120 + 64 = 184.
    home->setPushInitRect({20, 184, 80, 60});

    auto next = screen("next");
    nav->pushViewController(next, true);
    // 0.2 seconds falls half way through the 0.4 of the transition; the 0.5 that follow pass its
    // end.
    advance(0.2);
    EXPECT_TRUE(button->isHidden());
    advance(0.5);
    EXPECT_EQ(nav->topViewController(), next);
    // The incoming view must end in its normal place, with no scaling left on it.
    EXPECT_EQ(next->view()->frame(), cg::Rect(0, 64, 320, 504));
    EXPECT_TRUE(next->view()->transform().isIdentity());
    // The bar stays over the screens.
    EXPECT_EQ(nav->view()->subviews().back(), nav->navigationBar());

    nav->popViewControllerAnimated(true);
    advance(0.2);
    EXPECT_TRUE(button->isHidden());
    advance(0.5);
    EXPECT_EQ(nav->topViewController(), home);
    EXPECT_FALSE(button->isHidden());
    // The recorded width is cleared when the pop ends, so one record serves one push and its pop.
    // That is why the delegate, asked below about a new push from home, offers no zoom.
    EXPECT_EQ(home->pushInitRect().size.width, 0);
    EXPECT_EQ(home->view()->frame(), cg::Rect(0, 64, 320, 504));
    EXPECT_TRUE(home->view()->transform().isIdentity());
    // The view that left must have its full alpha back, or it would be faded when shown again.
    EXPECT_EQ(next->view()->alpha(), 1.0);
    EXPECT_FALSE(delegate->navigationControllerAnimationControllerForOperation(
        *nav, ui::NavigationControllerOperation::Push, home, next));
}

// ---- the tab container ----

TEST_F(ShellTest, EachMembersBarHighlightsItsOwnTabAndDisabledTabsDim) {
    auto container = ZelTabController::create();
    std::vector<ZelUIViewControllerPtr> members{screen("a"), screen("b"), screen("c")};
    container->setAryViewControllers(members);
    container->setAryTitles({"概况", "地图", "电话"});
    auto nav = rootStack();
    container->presentModalViewByController(*nav);
    advance(0.5);
    // Choosing a tab swaps the member on the stack: it then holds 2 controllers, the home and
    // members[2], not 3.
    container->setSelectedIndex(2);
    advance(0.1);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(nav->topViewController(), members[2]);

    // The title is taken to be the last subview of the tab's button, so a view added after it
    // would break this helper.
    auto titleColour = [](const ZelUIViewControllerPtr& m, std::size_t tab) {
        auto bar = std::dynamic_pointer_cast<ZelTabBar>(m->tabbar());
        auto label = std::dynamic_pointer_cast<ui::Label>(bar->aryButtons()[tab]->subviews().back());
        return label->textColor();
    };
    const ui::Color green = qorinColor::hexColor("#76bc55");
    // Each member has a bar of its own, highlighted at its own tab: the bar of member 0 stays
    // green at 0 while member 2 is the one shown.
    EXPECT_EQ(titleColour(members[0], 0), green);
    EXPECT_NE(titleColour(members[0], 2), green);
    EXPECT_EQ(titleColour(members[2], 2), green);

    // The state comes first and the index second. One call has to reach the bars of the other
    // members too, so two of them are checked.
    container->setEnableAtIndex(false, 1);
    for (std::size_t i : {0u, 2u}) {
        auto bar = std::dynamic_pointer_cast<ZelTabBar>(members[i]->tabbar());
        EXPECT_EQ(bar->aryButtons()[1]->alpha(), 0.5);
    }
    ui::testing::tap(*std::dynamic_pointer_cast<ZelTabBar>(members[2]->tabbar())->aryButtons()[1]);
    advance(0.1);
    EXPECT_EQ(nav->topViewController(), members[2]);

    // Leaving the stack lets the group go (the sanitizer build sees a leak otherwise).
    nav->popToRootViewControllerAnimated(false);
    advance(0.1);
    // The local variable still holds the container, so a null here means that the link was cut
    // when the group left the stack.
    EXPECT_FALSE(members[2]->zelTabBarController());
}

// ---- the shake window ----

TEST_F(ShellTest, AShakePostsTheMotionNotificationOtherMotionsDoNot) {
    int posts = 0;
    // No sender is named, so a post from any object counts. The block writes to the local posts,
    // so the observer has to be removed before the test ends.
    auto token = ns::NotificationCenter::defaultCenter()->addObserverForName(
        UIMotionWindow::kMotionNotification, nullptr, [&posts](const ns::Notification&) { ++posts; });
    ui::testing::shake();
    advance(0.1);
    EXPECT_EQ(posts, 1);
    // The window is called directly with a subtype that is no shake; the count staying at 1 shows
    // that the subtype is looked at.
    window->motionBegan(ui::EventSubtype::None,
                        ui::Event::createWithType(ui::EventType::RemoteControl, ui::EventSubtype::None, 0));
    EXPECT_EQ(posts, 1);
    ns::NotificationCenter::defaultCenter()->removeObserver(token);
}

// ---- the page router ----

TEST_F(ShellTest, ThePageTableNamesTheClassOfTheEntryWhoseIdMatchesExactly) {
    struct Case {
        const char* name;
        const char* xml;
        const char* id;
        std::optional<std::string> expected;
    };
    // The results fit a reading in document order, where an id takes the next class name. So a
    // class name written before its id leaves that id to the following entry, B. A later match
    // replaces an earlier one, and a table that does not parse to its end gives no name, even for
    // an entry before the break.
    const Case cases[] = {
        {"id first", "<t><e><id>106001</id><classname>A</classname></e></t>", "106001", "A"},
        {"class name first: the following entry's",
         "<t><e><classname>A</classname><id>106001</id></e><e><classname>B</classname><id>2</id></e></t>", "106001",
         "B"},
        {"blanks around the digits do not match", "<t><e><id> 106001</id><classname>A</classname></e></t>", "106001",
         std::nullopt},
        {"the later of two entries",
         "<t><e><id>1</id><classname>A</classname></e>\n  <e><id>1</id><classname>B</classname></e></t>", "1", "B"},
        {"malformed", "<t><e><id>1</id><classname>A</classname></e>", "1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ViewControllerManager::classNameInPageTable(c.xml, c.id), c.expected);
    }

    // Two lookups below give null for different reasons: 999999 is not in the table, while 654321
    // is there with a class that is not registered.
    usePageTable(
        "<pages><page><id>123456</id><classname>ShellTestPageScreen</classname></page>"
        "<page><id>654321</id><classname>NoSuchClass</classname></page></pages>");
    auto router = ViewControllerManager::shareManager();
    // Two calls give two routers, so whoever reports a login later must keep the router that
    // opened the page.
    EXPECT_NE(router, ViewControllerManager::shareManager());
    EXPECT_EQ(router->getViewControllerClass("123456"), &PageScreen::classObject());
    EXPECT_EQ(router->getViewControllerClass("999999"), nullptr);
    EXPECT_EQ(router->getViewControllerClass("654321"), nullptr);
}

TEST_F(ShellTest, OpeningAPageGivesItItsInputAndPushesItOrHoldsItForALogin) {
    usePageTable("<pages><page><id>123456</id><classname>ShellTestPageScreen</classname></page></pages>");
    auto nav = rootStack();
    // One router serves the whole test, because the page waiting for the login is held by this
    // object.
    auto router = ViewControllerManager::shareManager();
    router->openViewController("123456", ns::Value::dictionary({{"flightNo", "CA1501"}}));
    advance(0.5);
    auto page = std::dynamic_pointer_cast<PageScreen>(nav->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->flightNo(), "CA1501");

    router->openViewController("000000");
    advance(0.5);
    EXPECT_EQ(nav->topViewController(), page);

    // A page that needs a login waits for it, and goes onto the root stack after it.
    usePageTable("<pages><page><id>200001</id><classname>ShellTestMemberPage</classname></page></pages>");
    router->openViewController("200001");
    advance(0.5);
    EXPECT_EQ(nav->topViewController(), page);
    // The page is already made and waits in the router while the stack is unchanged.
    ASSERT_TRUE(std::dynamic_pointer_cast<MemberPage>(router->viewController()));
    // The login screen comes in the program's own navigation controller, bar tag 1001.
    auto loginNav = std::dynamic_pointer_cast<CustomUINavigationController>(nav->presentedViewController());
    ASSERT_TRUE(loginNav);
    EXPECT_EQ(loginNav->navigationBar()->tag(), 1001);
    EXPECT_EQ(loginNav->topViewController()->className(), "JourneyLoginInViewController");
    nav->dismissViewControllerAnimated(false);
    advance(0.5);
    router->loginDidSuccess(0);
    advance(0.5);
    EXPECT_TRUE(std::dynamic_pointer_cast<MemberPage>(nav->topViewController()));
}

TEST_F(ShellTest, BackToHomePopsToTheHomeTabAndRefreshesIt) {
    auto nav = rootStack();
    // Pushes without animation take effect at once, so the stack is four deep when backToHome is
    // called.
    nav->pushViewController(screen("one"), false);
    nav->pushViewController(screen("two"), false);
    nav->pushViewController(screen("three"), false);
    FunctionProxy::backToHome(false);
    advance(0.5);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(nav->topViewController(), HomepageTabController::sharedHomepage());
}

TEST_F(ShellTest, BackToHomeWithoutARootStackOpensTheHome) {
    // The new window has no root controller here, so the call must make the navigation controller
    // itself and put it on the window, where the next line looks for it.
    FunctionProxy::backToHome(false);
    auto root = std::dynamic_pointer_cast<ui::NavigationController>(ui::rootViewController(*window));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->viewControllers().front(), HomepageTabController::sharedHomepage());
}

}  // namespace shell_navigation_test
