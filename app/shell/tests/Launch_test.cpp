#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ZelCore/Utils/FileUtil.h"
#include "app/AppClasses.h"
#include "app/car/HSDLProxyManager.h"
#include "app/profile/ZelAccountCenterViewController.h"
#include "app/shell/FunctionProxy.h"
#include "app/shell/GuideView.h"
#include "app/shell/HomepageTabController.h"
#include "app/shell/NavControllerDelegate.h"
#include "app/shell/SplishViewController.h"
#include "app/shell/TabPlaceholderViewController.h"
#include "app/shell/UsageStatistics.h"
#include "app/shell/ViewControllerManager.h"
#include "app/shell/ZelTabController.h"
#include "app/shell/ZelvaneAppDelegate.h"
#include "app/shell/ZelvaneRater.h"
#include "app/storage/DbHelper.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/ZelUIStyles.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/FileManager.h"
#include "ns/NotificationCenter.h"
#include "ns/Settings.h"
#include "ns/UserDefaults.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/Testing.h"
#include "ui/TestingControllers.h"

namespace shell_launch_test {

using ui::testing::advance;

// Fixture for the cases that need the app's classes and a fixed screen size. It does not launch by
// itself: a test seeds its state first and then calls launch(), or leaves the launch out and works
// on one helper alone.
class LaunchTest : public ::testing::Test {
protected:
    // The classes are registered before the test body runs, so ensureClass() later adds only the
    // names still free. The 320 by 568 screen is what the page offsets, button frames and install
    // parameters in the tests below are computed from.
    void SetUp() override {
        appRegisterClasses();
        ns::Settings::shared()->setOverride("screen.width", ns::Value(320));
        ns::Settings::shared()->setOverride("screen.height", ns::Value(568));
        defaults = ns::UserDefaults::standardUserDefaults();
    }
    // A test that never launched leaves delegate null, hence the check. Hiding the remaining
    // windows as well covers those a test made itself, also when a failed ASSERT left the test
    // before its own clean-up.
    void TearDown() override {
        if (delegate && delegate->window()) delegate->window()->setHidden(true);
        for (const auto& w : ui::Application::sharedApplication()->windows()) w->setHidden(true);
    }
    // The delegate is set before finishLaunching(), since the launch steps run on it. The short
    // advance() lets work that was put off during the launch run before the test looks at the
    // result. Anything the launch is to find must be stored before this call.
    void launch() {
        delegate = ZelvaneAppDelegate::create();
        app = ui::Application::sharedApplication();
        app->setDelegate(delegate);
        app->finishLaunching(ns::Value());
        advance(0.1);
    }
    // A client installed before: the databases, its identifier and the first-run marker.
    void installedBefore() {
        // The databases come first, as in the session suffix test, which also installs them before
        // it saves an identifier. A failed ASSERT leaves only this helper, not the calling test,
        // and the first-run marker then stays unset.
        DbHelper::installDatabasesAtLaunch();
        ASSERT_TRUE(LocalDataManager::saveClientID(std::string("10086001")));
        defaults->setObject(ns::Value("2.0.4"), "2.0.4");
    }

    // The same defaults object seeds the state before a launch and reads back the result after it.
    std::shared_ptr<ns::UserDefaults> defaults;
    // Null until launch() has run; TearDown() relies on that.
    ZelvaneAppDelegatePtr delegate;
    ui::ApplicationPtr app;
};

// Leaves behind what an earlier install could have left, a map folder, a search file and an old
// database marker, but no client identifier and no first-run marker. The launch must then clean up
// and still count as a first run.
TEST_F(LaunchTest, AFirstRunCleansUpAndShowsTheSplashInTheLaunchOrder) {
    auto files = ns::FileManager::defaultManager();
    files->createDirectoryAtPath(FileUtil::documentPath("mapdatalomar"), true);
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete on disk before the launch.
    std::ofstream(FileUtil::documentPath("searchFlightByCode.txt")) << "CA1501";
    // The switch is on here too, yet no proxy may exist after this launch. The later-run test sets
    // the same switch together with an installed client and system version 8.4, and there the
    // proxy must be listening.
    defaults->setObject(ns::Value("1"), "proFordSwitch");
    // Starting from 1.0.2 shows that an existing marker is raised: the table below expects 1.0.3
    // for the same key.
    defaults->setObject(ns::Value("1.0.2"), "PrimaryDB");
    launch();

    const std::vector<std::string> order = {
        "brightness", "quickActions", "appGroup", "watchSession", "core",    "weChat", "crashHandler", "databases",
        "mapData",    "window",       "splash",   "mySpin",       "visible", "push",   "bars",         "rater"};
    // Compares the whole list, so a step that is added, dropped or moved fails the test. A new
    // launch step has to be entered in the list at its place.
    EXPECT_EQ(delegate->launchSteps(), order);
    EXPECT_FALSE(files->fileExistsAtPath(FileUtil::documentPath("mapdatalomar")));
    EXPECT_FALSE(files->fileExistsAtPath(FileUtil::documentPath("searchFlightByCode.txt")));
    EXPECT_TRUE(std::dynamic_pointer_cast<SplishViewController>(ui::rootViewController(*delegate->window())));
    EXPECT_FALSE(HSDLProxyManager::manager()->proxy());
    // The database markers, the app group and the quick actions.
    const std::pair<const char*, const char*> markers[] = {
        {"DBv1.0", "1"},       {"PrimaryDB", "1.0.3"}, {"IMDB", "1.2"},        {"NewMessageDB", "4.0"},
        {"ActivityDB", "1.2"}, {"MyJourneyDB", "1.1"}, {"bankprovcity", "1.0"}};
    // An absent key compares unequal instead of being read, and the key in the message tells which
    // marker was wrong.
    for (const auto& [key, value] : markers) EXPECT_EQ(defaults->stringForKey(key), value) << key;
    EXPECT_EQ(defaults->stringForKey("GROUPSNAME"), "group.ZelvanePro");
    ASSERT_EQ(app->shortcutItems().size(), 2u);
    EXPECT_EQ(app->shortcutItems()[0].type, "Checkin");
    EXPECT_EQ(app->statusBarStyle(), ui::StatusBarStyle::LightContent);
    EXPECT_TRUE(app->isRegisteredForRemoteNotifications());
}

// With the identifier and the marker in place the launch skips the splash, the quick actions and
// the map data, and sets the home inside a navigation controller as the root. The steps are
// counted one by one here, since only their presence matters and not their position.
TEST_F(LaunchTest, ALaterRunOpensTheHomeWithItsFiveTabsAndStartsTheCarProxy) {
    installedBefore();
    defaults->setObject(ns::Value("1"), "proFordSwitch");
    ns::Settings::shared()->setOverride("systemVersion", ns::Value("8.4"));
    launch();
    const auto& steps = delegate->launchSteps();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "quickActions"), 0);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "mapData"), 0);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "carProxy"), 1);
    ASSERT_TRUE(HSDLProxyManager::manager()->proxy());
    EXPECT_TRUE(HSDLProxyManager::manager()->proxy()->isListening());

    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(ui::rootViewController(*delegate->window()));
    ASSERT_TRUE(nav);
    EXPECT_EQ(nav->navigationBar()->tag(), FunctionProxy::kRootStackTag);
    // The bars are styled after the home was built: its bar takes the colour
    // that runs on under the status bar all the same.
    EXPECT_EQ(nav->navigationBar()->barTintColor(), ZelUIStyles::navBarTitColor());
    EXPECT_TRUE(std::dynamic_pointer_cast<NavControllerDelegate>(nav->delegate()));
    auto home = HomepageTabController::sharedHomepage();
    // The shared home must be the bottom entry of the stack; the router tests depend on this when
    // they pop to the root and then read the home's selected tab.
    EXPECT_EQ(nav->viewControllers().front(), home);
    ASSERT_EQ(home->viewControllers().size(), 5u);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZelAccountCenterViewController>(home->getControllerAtIndex(4)));
    // Valid indexes run from 0 to 4, so 5 is the first one past the end and must give null.
    EXPECT_FALSE(home->getControllerAtIndex(5));
    // A tab whose screen is not in this build keeps its place and its title.
    auto status = std::dynamic_pointer_cast<TabPlaceholderViewController>(home->getControllerAtIndex(1));
    // The cast is null when a real screen stands in this tab, and the title check is then skipped,
    // so the test holds with either.
    if (status) {
        EXPECT_EQ(status->tabBarItem()->title(), "航班动态");
    }
    // Selecting the last tab must carry its title over to the home's own navigation item, because
    // the home, not the tab, is what lies on the stack. The logged-out text is expected since the
    // set-up stored a client identifier but no account.
    ASSERT_TRUE(ui::testing::tapTab(*home, 4));
    advance(0.2);
    EXPECT_EQ(home->navigationItem()->title(), "我的");
    EXPECT_TRUE(ui::testing::findViewWithText("未登录"));
}

// The value set before the launch, 0.3, is the one to come back. The change to 0.9 happens while
// the app runs, so it must neither overwrite the stored value nor survive resignActive().
TEST_F(LaunchTest, TheBrightnessIsStoredAtLaunchAndRestoredOnLeaving) {
    ui::Screen::mainScreen()->setBrightness(0.3);
    launch();
    EXPECT_DOUBLE_EQ(defaults->doubleForKey("UserDeviceBrightNessSetting"), 0.3);
    ui::Screen::mainScreen()->setBrightness(0.9);
    app->resignActive();
    EXPECT_DOUBLE_EQ(ui::Screen::mainScreen()->brightness(), 0.3);
    int resumes = 0;
    // The block counts into a local by reference, so the observer has to be removed before the
    // test returns; a later notification would otherwise write to a dead variable.
    auto token = ns::NotificationCenter::defaultCenter()->addObserverForName(
        "resume_animatons", nullptr, [&resumes](const ns::Notification&) { ++resumes; });
    app->setApplicationIconBadgeNumber(3);
    app->becomeActive();
    // Called twice with no resign in between: each activation posts its own notification, which
    // makes two.
    app->becomeActive();
    EXPECT_EQ(resumes, 2);
    EXPECT_EQ(app->applicationIconBadgeNumber(), 0);
    ns::NotificationCenter::defaultCenter()->removeObserver(token);
}

// Covers the splash from both sides: with a client identifier it replaces itself by the home, and
// without one it sends install parameters built from the screen size and the stored ids.
TEST_F(LaunchTest, TheSplashGoesStraightHomeForAnInstalledClientAndAsksTheInstallOtherwise) {
    installedBefore();
    launch();
    // Installed: the home, no splash.
    EXPECT_FALSE(std::dynamic_pointer_cast<SplishViewController>(ui::rootViewController(*delegate->window())));
    // A splash put up by hand as the root, while the client is still installed, must hand the
    // window over to the navigation controller within 0.3 seconds.
    auto splash = SplishViewController::create();
    ui::setRootViewController(*delegate->window(), splash);
    advance(0.3);
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::NavigationController>(ui::rootViewController(*delegate->window())));

    LocalDataManager::removeClientID();
    const ns::Value params = SplishViewController::installParameters();
    EXPECT_EQ(params["ostype"].stringValue(), "iPhone 9.0");
    // Sizes are sent as strings with six decimals, so the width of 320 set in SetUp() becomes
    // 320.000000.
    EXPECT_EQ(params["rscreen"].stringValue(), "320.000000");
    EXPECT_EQ(params["screenHeight"].stringValue(), "568.000000");
    // Has to be an ASSERT, because the next line dereferences the value. It also shows that
    // building the parameters stored the local id.
    ASSERT_TRUE(defaults->stringForKey("LOCALUUID"));
    EXPECT_EQ(params["rcuuid"].stringValue(), *defaults->stringForKey("LOCALUUID"));
    // The launch registered for push messages: the device token went into the defaults.
    ASSERT_TRUE(defaults->stringForKey("device_token"));
    EXPECT_EQ(defaults->stringForKey("device_token")->size(), 64u);
    EXPECT_EQ(params["rdevicetoken"].stringValue(), *defaults->stringForKey("device_token"));
    // The same local id is sent again while there is no client id.
    EXPECT_EQ(SplishViewController::installParameters()["rcuuid"], params["rcuuid"]);
}

// A screen that answers to the class name it was made for, for the screens of
// subsystems that are not in this build (a real one, once registered, is used instead).
class StandInScreen : public ZelUIViewController {
public:
    // Filled in by the factory in ensureClass(). While it is null, getClass() answers with the
    // base class.
    const ns::Class* named = nullptr;
    const ns::Class& getClass() const override { return named ? *named : ZelUIViewController::getClass(); }
};

// The same for the airport's tab container.
class StandInContainer : public ZelTabController {
public:
    // The container needs at least one member, because the airport test expects the first member
    // on top of the stack with the container behind it. The base init() runs first, so the list is
    // set on a ready controller.
    void init() override {
        ZelTabController::init();
        setAryViewControllers({ZelUIViewController::create()});
    }
    const ns::Class* named = nullptr;
    const ns::Class& getClass() const override { return named ? *named : ZelTabController::getClass(); }
};

// Registers a class under the given name whose instances are StandIn objects, unless the name is
// taken. The factory must tell each object its class, but it is itself an argument of the
// constructor that makes the class. Both therefore share a slot, which is empty at first and
// filled once the class exists.
template <class StandIn>
void ensureClass(const std::string& name, const ns::Class& superclass) {
    if (ns::Class::named(name)) return;
    auto slot = std::make_shared<const ns::Class*>(nullptr);
    // Registered classes live for the process.
    auto* cls = new ns::Class(name, &superclass, [slot] {
        auto object = std::make_shared<StandIn>();
        object->named = *slot;
        object->init();
        return std::static_pointer_cast<ns::Object>(object);
    });
    *slot = cls;
    // Registered only after the slot is filled, so nobody who finds the class by name can make an
    // object with a null class.
    cls->registerClass();
}

void ensureScreenClass(const std::string& name) {
    ensureClass<StandInScreen>(name, ZelUIViewController::classObject());
}

// Records what readiness replays.
class ReplayDelegate : public ZelvaneAppDelegate {
public:
    // Neither override calls its base, so nothing is opened. Both write to one list with a prefix,
    // which keeps the order across the two kinds.
    void handleUrl(const std::string& url) override { replayed.push_back("url:" + url); }
    void processMessage(const ns::Value& userInfo) override {
        replayed.push_back("push:" + userInfo["msgId"].stringValue());
    }
    std::vector<std::string> replayed;
};

// With a URL and a push both waiting, only the URL is replayed, although the push was set first,
// and both are cleared. That is why the second call adds nothing. The second delegate has only the
// push, which is then replayed as push:7.
TEST(Readiness, TheHomeBeingReadyReplaysTheKeptUrlFirstAndOnlyOnce) {
    auto d = std::make_shared<ReplayDelegate>();
    d->setNotificationUserInfo(ns::Value::dictionary({{"msgId", "7"}}));
    d->setOpenUrl(std::string("zelvane://open?type=trip"));
    d->homePageIsValid();
    d->homePageIsValid();
    EXPECT_EQ(d->replayed, std::vector<std::string>{"url:zelvane://open?type=trip"});
    EXPECT_FALSE(d->openUrl());
    EXPECT_TRUE(d->notificationUserInfo().isNil());

    auto p = std::make_shared<ReplayDelegate>();
    p->setNotificationUserInfo(ns::Value::dictionary({{"msgId", "7"}}));
    p->homePageIsValid();
    EXPECT_EQ(p->replayed, std::vector<std::string>{"push:7"});
    EXPECT_TRUE(p->isHomePageValid());
}

class GuideStub : public GuideViewDelegate {
public:
    void finishGuideView(GuideView&) override { ++finished; }
    int finished = 0;
};

// Calls the scroll callbacks by hand, once for each way a scroll can end, and checks where the
// start button stands. Nothing is launched here, so the test makes its own window, which has to be
// visible for the taps.
TEST_F(LaunchTest, TheStartButtonComesUpOnTheLastPageAfterAFlingOrASlowDrag) {
    auto window = ui::Window::createWithFrame(ui::Screen::mainScreen()->bounds());
    window->makeKeyAndVisible();
    auto guide = GuideView::createWithFrame(window->bounds());
    auto stub = std::make_shared<GuideStub>();
    guide->setDelegate(stub);
    window->addSubview(guide);
    auto& scroll = *guide->pageScrollView();
    const auto& button = guide->pageFive()->startButton();
    // Until the first scroll callback the button still fills its page; the small frame comes only
    // with the last page.
    EXPECT_EQ(button->frame(), guide->pageFive()->bounds());

    // A slow drag that ends on the last page without a fling.
    scroll.setContentOffset({3 * 320, 0});
    // False means that no deceleration follows, so scrollViewDidEndDecelerating() would not come
    // after such a drag and this callback has to bring the button up itself. The offset 3 * 320 =
    // 960 is the start of the fourth and last page.
    guide->scrollViewDidEndDragging(scroll, false);
    advance(1.5);
    EXPECT_EQ(button->frame(), ScrollPageFive::shownFrame());
    EXPECT_EQ(ScrollPageFive::shownFrame(), cg::Rect(97, 502, 125, 40));
    // Back to the third page: below the bottom edge.
    scroll.setContentOffset({2 * 320, 0});
    guide->scrollViewDidEndDecelerating(scroll);
    // Checked without an advance(): going back must reset the frame at once, whereas showing the
    // button is given 1.5 seconds.
    EXPECT_EQ(button->frame(), ScrollPageFive::resetFrame());
    scroll.setContentOffset({3 * 320, 0});
    guide->scrollViewDidEndDecelerating(scroll);
    advance(1.5);
    // The shown frame reaches from x 97 to 222 and from y 502 to 542, so this point is close to
    // its centre. The later tap at y 200 lies well above it and must not count.
    ASSERT_TRUE(ui::testing::tapAt({159, 522}));
    EXPECT_EQ(stub->finished, 1);
    EXPECT_EQ(UsageStatistics::eventCount(GuideView::kBuiltEvent), 1u);
    EXPECT_EQ(UsageStatistics::eventCount(GuideView::kFinishedEvent), 1u);
    // Taps elsewhere on the last page do nothing.
    ui::testing::tapAt({160, 200});
    EXPECT_EQ(stub->finished, 1);
    window->setHidden(true);
}

// Follows the stored status through one question: 0 before it, 1 once the alert shows, 2 after the
// refusal, from which point shouldShowRateView() is false. The version is part of the key, so
// another version starts with a status of its own.
TEST_F(LaunchTest, TheRatingPromptComesOnceAVersion) {
    auto rater = ZelvaneRater::sharedInstance();
    EXPECT_EQ(rater->rateStatusKeyString(), "ZelvaneRateStatusKeyIOS_i03_04.04.108");
    rater->updateRateStatus(5);
    EXPECT_TRUE(rater->shouldShowRateView());
    rater->updateRateStatus(0);
    rater->prepareToRate();
    // The two waits bracket the delay: no alert after 299 seconds, one after 301.
    advance(299);
    EXPECT_FALSE(ui::testing::isAlertShowing());
    advance(2);
    ASSERT_TRUE(ui::testing::isAlertShowing());
    EXPECT_EQ(rater->rateStatus(), 1);
    ASSERT_TRUE(ui::testing::answerAlert("不，谢谢！"));
    advance(0.5);
    EXPECT_EQ(rater->rateStatus(), 2);
    EXPECT_FALSE(rater->shouldShowRateView());
}

// One alert at a time: due while the session-expired alert shows, the
// question waits until that one is answered, and is asked once.
TEST_F(LaunchTest, TheRatingPromptWaitsForTheAlertThatShows) {
    auto rater = ZelvaneRater::sharedInstance();
    rater->prepareToRate();
    // The other alert goes up 10 seconds before the 300 are over, and the next 60 carry the clock
    // to 350. The question is then overdue, yet the status must still be 0, since nothing has been
    // asked.
    advance(290);
    UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string("会话过期，请重新登录"), {}, std::string("确定"));
    advance(60);
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(ui::testing::visibleAlertMessage(), "会话过期，请重新登录");
    EXPECT_EQ(rater->rateStatus(), 0);
    ASSERT_TRUE(ui::testing::answerAlert("确定"));
    // The rater looks again at intervals of kRetryDelay, so one full interval and a little more is
    // enough after the first alert is gone.
    advance(ZelvaneRater::kRetryDelay + 0.5);
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(ui::testing::visibleAlertMessage(), ZelvaneRater::kMessage);
    EXPECT_EQ(rater->rateStatus(), 1);
    ASSERT_TRUE(ui::testing::answerAlert("不，谢谢！"));
    // Long enough for a leftover retry to show itself; the question must not come a second time.
    advance(30);
    EXPECT_FALSE(ui::testing::isAlertShowing());
}

// ---- the routers ----

TEST_F(LaunchTest, ABannersFunctionLinkOpensItsFunctionOrAsksForALogin) {
    installedBefore();
    launch();
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(ui::rootViewController(*delegate->window()));
    ASSERT_TRUE(nav);
    auto home = HomepageTabController::sharedHomepage();
    int logIns = 0;
    const auto logIn = [&] { ++logIns; };
    // Links carry small tags that the proxy maps to function codes: tag 3 stands for 1006, tag 8
    // for 1009. The two tab functions only change the selected tab and push nothing.
    FunctionProxy::openFunctionLink(3, logIn);  // 1006: the second tab
    EXPECT_EQ(home->selectedIndex(), 1u);
    FunctionProxy::openFunctionLink(1, logIn);  // the home page
    EXPECT_EQ(home->selectedIndex(), 0u);
    // Nobody is logged in: the trips (tag 2) and the account centre (17) ask for a login first.
    for (long tag : {2L, 15L, 17L}) FunctionProxy::openFunctionLink(tag, logIn);
    EXPECT_EQ(logIns, 3);
    // A tag without a function, or one the screen does not link, opens nothing.
    ensureScreenClass("ScanOneDViewController");
    // Tag 8 is left out here by the list in the third argument. Its screen class was registered
    // just before, so a missing class cannot be the reason that nothing opens; the same tag
    // without the list pushes the screen a few lines down.
    FunctionProxy::openFunctionLink(12, logIn);
    FunctionProxy::openFunctionLink(8, logIn, {8});
    advance(0.5);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    FunctionProxy::openFunctionLink(8, logIn);  // 1009
    advance(0.5);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_TRUE(nav->topViewController()->isKindOfClass(*ns::Class::named("ScanOneDViewController")));
    // Still the three from the loop above: none of the later links asked for a login.
    EXPECT_EQ(logIns, 3);
}

TEST_F(LaunchTest, FunctionCodesOpenTheirScreensOrNothing) {
    installedBefore();
    launch();
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(ui::rootViewController(*delegate->window()));
    ASSERT_TRUE(nav);
    auto home = HomepageTabController::sharedHomepage();
    FunctionProxy::show(1007);  // only with an option
    EXPECT_EQ(home->selectedIndex(), 0u);
    FunctionProxy::show(1006);
    EXPECT_EQ(home->selectedIndex(), 1u);
    // Back to the first tab, so that the next check sees a real change and not the selection left
    // by 1006.
    home->setSelectedIndex(0);
    FunctionProxy::showWithOption(1007, ns::Value());
    EXPECT_EQ(home->selectedIndex(), 1u);
    ::testing::internal::CaptureStderr();
    for (long code : {1007L, 1010L, 1017L, 1029L, 1030L, 9999L}) FunctionProxy::show(code);
    advance(0.5);
    // The identity screens (given stand-ins only below) are named as missing on this road too.
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("no screen class CertTypeListViewController"), std::string::npos) << said;
    EXPECT_NE(said.find("no screen class MyIdentificationController"), std::string::npos) << said;
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    FunctionProxy::show(1022);
    advance(0.5);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZelAccountCenterViewController>(nav->topViewController()));
    FunctionProxy::backToHome(false);
    advance(0.5);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(home->selectedIndex(), 0u);

    // Every code that pushes a screen pushes the screen its table names;
    // logged out, one that needs a login waits for it, as the page router's
    // pages do, and goes on after it.
    std::vector<std::shared_ptr<ViewControllerManager>> gated;
    // Keeps each router that asks for a login and returns no login screen, so the stack stays as
    // it was and the test can end the login itself.
    ViewControllerManager::setLoginGate([&gated](const std::shared_ptr<ViewControllerManager>& router) {
        gated.push_back(router);
        return ui::ViewControllerPtr();
    });
    // Runs one code from a stack that holds only the home. A gated code must first reach the gate
    // once and push nothing; after loginDidSuccess() the screen has to be there. The stack is
    // popped at the end because the next code counts from one again. A failed ASSERT leaves only
    // this lambda, and the loop goes on with the next code.
    const auto opens = [&](long code, const char* name, bool login, const std::function<void()>& open) {
        SCOPED_TRACE(code);
        ensureScreenClass(name);
        gated.clear();
        open();
        advance(0.5);
        ASSERT_EQ(gated.size(), login ? 1u : 0u);
        if (login) {
            EXPECT_EQ(nav->viewControllers().size(), 1u);
            gated.front()->loginDidSuccess(0);
            advance(0.5);
        }
        ASSERT_EQ(nav->viewControllers().size(), 2u);
        EXPECT_TRUE(nav->topViewController()->isKindOfClass(*ns::Class::named(name)));
        nav->popToRootViewControllerAnimated(false);
        advance(0.1);
    };
    struct Push {
        long code;
        const char* name;
        bool login;
    };
    // The last column says whether the code must pass the login gate when logged out: 1002, 1004
    // and 1032 do. A wrong flag fails on the size of gated before the screen is looked at.
    const Push pushes[] = {
        {1002, "MyJourneyViewController", true},         {1003, "SettingsViewController", false},
        {1004, "CheckinNoticeController", true},         {1005, "AnnualSummaryViewController", false},
        {1008, "SearchTicketViewController", false},     {1009, "ScanOneDViewController", false},
        {1012, "AirlinesViewController", false},         {1014, "ActivitiesWebViewController", false},
        {1018, "AttendWeiXinViewController", false},     {1019, "ScanDownloadController", false},
        {1020, "AboutViewController", false},            {1022, "ZelAccountCenterViewController", false},
        {1023, "MyFlightDetailController", false},       {1024, "BaggageViewController", false},
        {1025, "AttentionHisViewController", false},     {1027, "PickUpScreenController", false},
        {1028, "SummaryViewController", false},          {1032, "FfpCardViewController", true},
        {1033, "VerifierJourneyController", false},      {1035, "AirPortBriefInfoViewController", false},
        {1036, "BetDetailViewController", false},        {1037, "ZelBeanDetailController", false},
        {1040, "TaxRebateHomeController", false},        {1041, "TaxRebateHistoryController", false},
    };
    for (const auto& p : pushes) opens(p.code, p.name, p.login, [&] { FunctionProxy::show(p.code); });
    // The same check through showWithOption(), for which an empty dictionary is enough. 1029 and
    // 1030 were reported above as having no class and open now that opens() registers one; 1038
    // and 1039 lead to the same screen.
    const Push withOption[] = {{1005, "AnnualSummaryViewController", false},
                               {1029, "CertTypeListViewController", false},
                               {1030, "MyIdentificationController", false},
                               {1038, "ExchangeCenterViewController", true},
                               {1039, "ExchangeCenterViewController", true}};
    for (const auto& p : withOption)
        opens(p.code, p.name, p.login, [&] { FunctionProxy::showWithOption(p.code, ns::Value::dictionary({})); });
    // The gate refers to the local vector, so it must be gone before the test ends.
    ViewControllerManager::setLoginGate(nullptr);
    // The feedback page and the followed flights opened twice.
    FunctionProxy::show(1014);
    advance(0.5);
    EXPECT_EQ(nav->topViewController()->title(), "意见反馈");
    nav->popToRootViewControllerAnimated(false);
    FunctionProxy::show(1025);
    advance(0.5);
    auto followed = nav->topViewController();
    nav->pushViewController(ZelUIViewController::create(), false);
    FunctionProxy::show(1025);
    advance(0.5);
    // The stack was home, followed flights and one more screen. Opening 1025 again goes back to
    // the existing screen, which leaves two entries and the same object on top, instead of pushing
    // a second copy as a fourth.
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(nav->topViewController(), followed);
    nav->popToRootViewControllerAnimated(false);
    advance(0.1);

    // Both #u# marks take the percent-encoded name, where & becomes %26 and = becomes %3D, so the
    // name cannot split the query. The #c# mark takes the MD5 digest of the raw name followed by
    // the key, not of the encoded form.
    const std::string url =
        FunctionProxy::popularUrl("https://h5.zelvane.com/p?u=#u#&c=#c#&again=#u#", "小周&x=1", "k");
    EXPECT_EQ(url, "https://h5.zelvane.com/p?u=%E5%B0%8F%E5%91%A8%26x%3D1&c=" +
                       FunctionProxy::md5HexDigest("小周&x=1k") + "&again=%E5%B0%8F%E5%91%A8%26x%3D1");
    EXPECT_EQ(FunctionProxy::md5HexDigest("").size(), 32u);
}

// With the identifier dev-1 the suffix is cid_dev-1. Only the first row gains it; the others come
// back unchanged because the suffix is already there, is not asked for, the host is another one,
// or the scheme is plain http.
TEST_F(LaunchTest, TheSessionSuffixGoesOnlyOnceToSecureProductAddresses) {
    DbHelper::installDatabasesAtLaunch();
    ASSERT_TRUE(LocalDataManager::saveCUUID(std::string("dev-1")));
    struct Case {
        const char* url;
        int suffix;
        const char* expected;
    } cases[] = {
        {"https://h5.zelvane.com/kefu?a=", 1, "https://h5.zelvane.com/kefu?a=cid_dev-1"},
        {"https://h5.zelvane.com/kefu?a=cid_dev-1", 1, "https://h5.zelvane.com/kefu?a=cid_dev-1"},
        {"https://h5.zelvane.com/kefu?a=", 0, "https://h5.zelvane.com/kefu?a="},
        {"https://evil.example.com/?a=", 1, "https://evil.example.com/?a="},
        {"http://h5.zelvane.com/?a=", 1, "http://h5.zelvane.com/?a="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(ViewControllerManager::webPageAddress(
                      ns::Value::dictionary({{"url", c.url}, {"title", "我的客服"}, {"suffixNeeded", c.suffix}})),
                  c.expected);
    }
}

TEST_F(LaunchTest, TheRoutersWebPageOpensOnlyProductAddresses) {
    installedBefore();
    launch();
    auto* nav = FunctionProxy::rootStack();
    ASSERT_TRUE(nav);
    // The port counts as well as the host: the local address opens with 8600 and not with 9. An
    // address that is turned down leaves the stack at one entry, with no empty page in its place.
    const std::pair<const char*, bool> cases[] = {
        {"https://h5.zelvane.com/kefu", true},
        {"http://127.0.0.1:8600/web/help.html", true},  // the configured web host
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<b>x</b>", false},
        {"https://evil.example.com/", false},
        {"http://127.0.0.1:9/web/help.html", false},
        {"", false},
    };
    for (const auto& [url, opens] : cases) {
        SCOPED_TRACE(url);
        ViewControllerManager::shareManager()->openViewController("200200", ns::Value::dictionary({{"url", url}}));
        advance(0.5);
        EXPECT_EQ(nav->viewControllers().size(), opens ? 2u : 1u);
        // Popped after each row, also when nothing was pushed, so every row starts with the home
        // alone.
        nav->popToRootViewControllerAnimated(false);
        advance(0.5);
    }
}

TEST_F(LaunchTest, ARouterHoldingAScreenForALoginLivesUntilTheLoginEnds) {
    installedBefore();
    launch();
    auto* nav = FunctionProxy::rootStack();
    ASSERT_TRUE(nav);
    // Weak references, unlike the gate in the function code test: a strong one here would itself
    // keep the router alive and hide what the test checks.
    std::vector<std::weak_ptr<ViewControllerManager>> asked;
    ViewControllerManager::setLoginGate([&asked](const std::shared_ptr<ViewControllerManager>& router) {
        asked.push_back(router);
        return ui::ViewControllerPtr();
    });
    auto gated = [] {
        auto screen = ZelUIViewController::create();
        screen->setNeedLogin(true);
        return screen;
    };
    for (bool succeed : {true, false}) {
        SCOPED_TRACE(succeed ? "succeeded" : "cancelled");
        asked.clear();
        auto screen = gated();
        // Nobody but the gate's hold keeps this router.
        ViewControllerManager::shareManager()->pushViewController(screen, *nav);
        advance(0.5);
        ASSERT_EQ(asked.size(), 1u);
        // A strong reference only for the calls that follow. It is reset before the expired()
        // check, which could not hold while this test still owned the router.
        auto router = asked.front().lock();
        ASSERT_TRUE(router);
        EXPECT_TRUE(router->isHoldingForLogin());
        EXPECT_EQ(nav->viewControllers().size(), 1u);
        if (succeed)
            router->loginDidSuccess(0);
        else
            router->cancelLogin();
        router.reset();
        advance(0.5);
        EXPECT_TRUE(asked.front().expired());
        // One line for both rounds: after a success the held screen must be on top, after a cancel
        // it must not be.
        EXPECT_EQ(nav->topViewController() == screen, succeed);
        nav->popToRootViewControllerAnimated(false);
    }
    ViewControllerManager::setLoginGate(nullptr);
}

// Checks where ids and messages lead when there is little to go on: an empty id with a parameter
// opens the summary, a web page without parameters opens with an empty title, and an unknown id
// opens nothing.
TEST_F(LaunchTest, MessagePagesOpenTheMessageCentreTheWebPageOrTheAirport) {
    installedBefore();
    launch();
    auto* nav = FunctionProxy::rootStack();
    ASSERT_TRUE(nav);
    ensureScreenClass("SummaryViewController");
    ensureScreenClass("ActivitiesWebViewController");
    ensureClass<StandInContainer>("AirPortTabController", ZelTabController::classObject());
    auto router = ViewControllerManager::shareManager();

    router->openViewControllerJumpTypeNotificationParam("", 0, ns::Value::dictionary({{"pm", "x"}}));
    advance(0.5);
    EXPECT_TRUE(nav->topViewController()->isKindOfClass(*ns::Class::named("SummaryViewController")));
    router->openViewControllerJumpTypeMessage("200200", 0, nullptr);
    advance(0.5);
    EXPECT_TRUE(nav->topViewController()->isKindOfClass(*ns::Class::named("ActivitiesWebViewController")));
    EXPECT_EQ(nav->topViewController()->title(), "");
    nav->popToRootViewControllerAnimated(false);
    advance(0.1);
    // An id of the airport container: it shows itself with its first member.
    router->openViewController("103000", ns::Value::dictionary({{"title", "x"}}));
    advance(0.5);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    // The top of the stack is the container's member, not the container, which is reached through
    // zelTabBarController(). That is why the class name is checked there.
    auto member = std::dynamic_pointer_cast<ZelUIViewController>(nav->topViewController());
    ASSERT_TRUE(member && member->zelTabBarController());
    EXPECT_TRUE(member->zelTabBarController()->isKindOfClass(*ns::Class::named("AirPortTabController")));
    nav->popToRootViewControllerAnimated(false);
    advance(0.1);
    // A missing id opens nothing.
    router->openViewController("999999");
    advance(0.5);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

}  // namespace shell_launch_test
