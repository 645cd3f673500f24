#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ShellBackend.h"
#include "ZelCore/Network/ZelService.h"
#include "ZelCore/Utils/ExtensionDataManager.h"
#include "app/AppClasses.h"
#include "app/profile/UserInfo.h"
#include "app/services/ServiceUI.h"
#include "app/services/ZelUtil.h"
#include "app/shell/AuthResultReceiver.h"
#include "app/shell/FunctionProxy.h"
#include "app/shell/HomeTableMenusView.h"
#include "app/shell/HomepageTabController.h"
#include "app/shell/ViewControllerManager.h"
#include "app/shell/ZelvaneAppDelegate.h"
#include "app/storage/DbHelper.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/ZelServiceUI.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/DarwinNotificationCenter.h"
#include "ns/Dispatch.h"
#include "ns/Log.h"
#include "ns/RunLoop.h"
#include "ns/Settings.h"
#include "ns/UserDefaults.h"
#include "services/AlipaySDK.h"
#include "services/MySpinServerSDK.h"
#include "services/TencentOAuth.h"
#include "services/WXApi.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/Testing.h"
#include "wc/Session.h"

namespace shell_entries_test {

using ui::testing::advance;

// A screen standing in for another subsystem's: it keeps the input it was given.
class RecordingScreen : public ZelUIViewController {
public:
    // The class this object reports, which topClass compares by name. While it is null the screen
    // reports the plain base class.
    const ns::Class* named = nullptr;
    ns::Value input;
    const ns::Class& getClass() const override { return named ? *named : ZelUIViewController::getClass(); }
    // Keeps the whole input before the base class handles it, so a test can also check that a key
    // was not passed.
    void setInputData(const ns::Value& in) override {
        input = in;
        ZelUIViewController::setInputData(in);
    }
};

void ensureScreen(const std::string& name) {
    if (ns::Class::named(name)) return;
    // The factory is handed to the class's constructor, before the pointer to that class exists.
    // The shared slot closes the circle: it starts null, is filled right after construction, and
    // the factory reads it when a screen is made.
    auto slot = std::make_shared<const ns::Class*>(nullptr);
    auto* cls = new ns::Class(name, &ZelUIViewController::classObject(), [slot] {
        auto object = std::make_shared<RecordingScreen>();
        object->named = *slot;
        // Runs after named is set, so the screen already reports its final class name during init.
        object->init();
        return std::static_pointer_cast<ns::Object>(object);
    });
    *slot = cls;
    cls->registerClass();
}

// The screen waiting for an outside service's answer.
class Receiver : public ZelUIViewController, public AuthResultReceiver {
public:
    void aliLoginSuccess(const ns::Value& a) override { ali.push_back(a); }
    void httpRequestByUrl(const std::string& url) override { tokenUrls.push_back(url); }
    void wxAuthSuccess(const std::string& code) override { payCodes.push_back(code); }
    // Payment logins land here, one entry per accepted answer, so the size counts the answers that
    // got through.
    std::vector<ns::Value> ali;
    // tokenUrls holds the addresses a chat login asks to have fetched in exchange for its code;
    // payCodes holds the codes handed to wxAuthSuccess.
    std::vector<std::string> tokenUrls, payCodes;
};

// Records the watch's server calls and on which thread they went out.
class WatchDelegate : public ZelvaneAppDelegate {
public:
    // These four overrides record the call without going on to the base class, so a test sees the
    // name, the parameters and the thread.
    void getHomeInfo(const ns::Value& p) override { calls.push_back({"home", p, ns::isMainThread()}); }
    void getTripInfo(const ns::Value& p) override { calls.push_back({"trips", p, ns::isMainThread()}); }
    void getBoardCardPast(const ns::Value& p) override { calls.push_back({"past", p, ns::isMainThread()}); }
    void getBoardCard(const ns::Value& p) override { calls.push_back({"cards", p, ns::isMainThread()}); }
    void applicationHandleWatchKitExtensionRequest(ui::Application& app, const ns::Value& info,
                                                   const std::function<void(ns::Value)>& reply) override {
        // Notes the thread, then runs the delegate's real handler, so the reply and the choice of
        // call are those of the code under test.
        requestOnMain = ns::isMainThread();
        ZelvaneAppDelegate::applicationHandleWatchKitExtensionRequest(app, info, reply);
    }
    struct Call {
        std::string name;
        ns::Value params;
        bool onMain;
    };
    std::vector<Call> calls;
    // Atomic because the handler may write it on another thread while the test runs on the main
    // one. It starts true, so a false value proves that the handler ran, and ran off the main
    // thread.
    std::atomic<bool> requestOnMain{true};
};

// Launches the app afresh for a test and offers helpers to deliver a URL and to read the top of
// the root navigation stack. The application object is shared between tests; the delegate is new
// each time.
class EntriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        appRegisterClasses();
        // Comes after appRegisterClasses, because ensureScreen fills only the names that are still
        // free.
        for (const char* name : {"SearchFlightViewController", "SearchTicketViewController", "BaggageViewController",
                                 "CheckinNoticeController", "SubscribeListViewController", "BoardCardViewController",
                                 "MySpinMyTripsListViewController"})
            ensureScreen(name);
        // The side menu test relies on this width: a closed menu has its centre at 160, half of
        // 320.
        ns::Settings::shared()->setOverride("screen.width", ns::Value(320));
        ns::Settings::shared()->setOverride("screen.height", ns::Value(568));
        DbHelper::installDatabasesAtLaunch();
        ASSERT_TRUE(LocalDataManager::saveClientID(std::string("10086001")));
        ns::UserDefaults::standardUserDefaults()->setObject(ns::Value("2.0.4"), "2.0.4");
        delegate = std::make_shared<WatchDelegate>();
        app = ui::Application::sharedApplication();
        // Set before finishLaunching, so the launch already runs on the recording delegate.
        app->setDelegate(delegate);
        app->finishLaunching(ns::Value());
        advance(0.1);
        // stack() dereferences this pointer. A fatal failure here makes GoogleTest skip the test
        // body, so no test goes on with a null stack.
        ASSERT_TRUE(FunctionProxy::rootStack());
    }
    void TearDown() override {
        // A flight opened by URL searches at once: its call ends within the test.
        shell_backend::finishRunningCalls();
        // An alert left visible would be counted by the next test that looks at visibleAlerts, and
        // would take the key window from it.
        for (const auto& a : ui::AlertView::visibleAlerts()) a->dismissWithClickedButtonIndex(0, false);
        // The windows belong to the shared application and outlive the test, so they are hidden
        // before the next launch brings up its own.
        for (const auto& w : ui::Application::sharedApplication()->windows()) w->setHidden(true);
    }
    // The result says that the URL was taken, not that a screen opened: the tests expect true for
    // unknown types and unreadable parameters too.
    bool open(const std::string& url) { return app->deliverOpenURL(url); }
    ui::NavigationController& stack() { return *FunctionProxy::rootStack(); }
    RecordingScreen* top() {
        advance(1);
        return dynamic_cast<RecordingScreen*>(stack().topViewController().get());
    }
    // What the top screen got under key: a stand-in's whole input, a real
    // screen's declared property (absent when it declares none).
    ns::Value topInput(const char* key) {
        // top() has already let the time pass, so the code below it reads a settled stack as well.
        if (auto* screen = top()) return screen->input[key];
        auto vc = stack().topViewController();
        return vc ? vc->valueForKey(key) : ns::Value();
    }
    std::string topClass() {
        advance(1);
        auto vc = stack().topViewController();
        return vc ? vc->getClass().name() : "";
    }
    // Returns to the root without animation, so the next case in a loop starts from a stack of
    // one.
    void popAll() {
        stack().popToRootViewControllerAnimated(false);
        advance(1);
    }

    std::shared_ptr<WatchDelegate> delegate;
    ui::ApplicationPtr app;
};

// Each row delivers one URL and checks the screen it opens and one value of its input. The rows
// mix repeated keys, several types, keys without a value, other schemes and schemes in another
// case.
TEST_F(EntriesTest, OwnSchemeUrlsRouteByTheFirstTypeWithTheLastValueOfEachKey) {
    delegate->homePageIsValid();
    struct Case {
        const char* url;
        const char* screen;  // "" for nothing
        const char* key;
        const char* value;
    } cases[] = {
        {"zelvane://open?type=flightdynamic&flightNo=CA1501&date=20261217&flightNo=MU5101",
         "SearchFlightViewController", "flightNo", "MU5101"},
        {"zelvane://open?from=PEK&type=baggage&type=ticketsearch&cabin=Y", "BaggageViewController", "from", "PEK"},
        {"zelvanepro://open?type=baggage&to=SHA&cabin", "BaggageViewController", "cabin", ""},
        {"zelvane://open?type=ticketsearch&from=PEK&to=SHA&date=2026-12-20&aircorp=CA", "SearchTicketViewController",
         "flightDate", "2026-12-20"},
        {"other://open?type=flightdynamic&flightNo=CA1501", "", "", ""},
        {"zelvane://open?type=weather&flightNo=CA1501", "", "", ""},
        {"zelvane://open?flightNo=CA1501", "", "", ""},
        {"zelvane://open?type&type=flightdynamic&flightNo=HU7601", "SearchFlightViewController", "flightNo", "HU7601"},
        // A scheme is the same scheme in any case.
        {"ZELVANE://open?type=flightdynamic&flightNo=CA1501", "SearchFlightViewController", "flightNo", "CA1501"},
        {"ZelvanePro://open?type=baggage&to=SHA&cabin=F", "BaggageViewController", "cabin", "F"},
    };
    // In the first row flightNo comes twice, CA1501 then MU5101, and the later one is expected. In
    // the second, type comes twice and the first, baggage, decides. A type without a value does
    // not count as the first: that row still opens the flight search.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Rows that open nothing are checked against this size, so they do not depend on what the
        // stack held before.
        const size_t before = stack().viewControllers().size();
        EXPECT_TRUE(open(c.url));
        if (!*c.screen) {
            EXPECT_EQ(stack().viewControllers().size(), before);
            continue;
        }
        EXPECT_EQ(topClass(), c.screen);
        EXPECT_EQ(topInput(c.key).stringValue(), c.value);
        // The baggage screen searches as it appears and clears its flag then.
        EXPECT_EQ(topInput("autoSearch").boolValue(), std::string(c.screen) != "BaggageViewController");
        popAll();
    }
    // The ticket search gets the cities and the airline, not their codes.
    open("zelvane://open?type=ticketsearch&from=PEK&to=SHA&date=2026-12-20&aircorp=CA");
    // An object under these keys shows that the codes were looked up: PEK or CA passed through as
    // plain text would fail here.
    EXPECT_TRUE(topInput("deptCity").isObject());
    EXPECT_TRUE(topInput("airline").isObject());
    popAll();
    // "trip" sets the home up anew in the key window.
    open("zelvane://open?type=flightdynamic&flightNo=CA1501");
    // The root and the flight search. Without this second screen, the check below for a stack of
    // one would prove nothing.
    ASSERT_EQ(stack().viewControllers().size(), 2u);
    open("zelvane://open?type=trip");
    advance(1);
    // stack() asks for the root stack again at this point, so the comparison is with the stack as
    // it is after the trip link, not the one from before.
    EXPECT_EQ(ui::rootViewController(*app->keyWindow()).get(), static_cast<ui::ViewController*>(&stack()));
    EXPECT_EQ(stack().viewControllers().size(), 1u);
}

TEST_F(EntriesTest, TheTicketSearchLinkReadsItsDayInEitherForm) {
    delegate->homePageIsValid();
    struct Case {
        const char* date;
        const char* day;  // as the form holds it, "" for none
    } cases[] = {
        {"20271231", "2027-12-31"}, {"2027-12-31", "2027-12-31"}, {"20270229", ""},
        {"2027-02-30", ""},         {"2027/12/31", ""},           {"202712310", ""},
        {"", ""},
    };
    // The screen opens for every row; a day that is refused is left empty. 2027 is no leap year,
    // so 20270229 names no day, and neither does 2027-02-30. Slashes are not an accepted form, and
    // 202712310 has nine digits where eight are needed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        open(std::string("zelvane://open?type=ticketsearch&from=PEK&to=SHA&date=") + c.date);
        EXPECT_EQ(topClass(), "SearchTicketViewController");
        EXPECT_EQ(topInput("flightDate").stringValue(), c.day);
        popAll();
    }
}

TEST_F(EntriesTest, UrlValuesReachTheSearchOnlyInTheirFormAndTheSchemeIsLoggedEscaped) {
    delegate->homePageIsValid();
    struct Case {
        // A string rather than a literal, because one row builds a flight number of three million
        // characters.
        std::string number, date;
        const char* expectedNumber;
        const char* expectedDate;
    } cases[] = {
        {"mu5101", "20261217", "MU5101", "20261217"},
        {"CA1501", "20261332", "CA1501", ""},
        {"CA1501", "99999999999999999999", "CA1501", ""},
        {std::string(3000000, 'A'), "20261217", "", "20261217"},
        {"%00%0A%1B", "", "", ""},
        {"../etc", "", "", ""},
        {"C", "", "", ""},
    };
    // A lower-case number is accepted and raised, mu5101 becoming MU5101. 20261332 has the form of
    // a date but month 13, so it is refused while its flight number still goes through. Number and
    // date are judged apart from each other: the overlong number is dropped and its date kept.
    for (const auto& c : cases) {
        // Cuts the trace to 20 characters, or a failure in the overlong row would print all of it.
        SCOPED_TRACE(c.number.substr(0, 20));
        open("zelvane://open?type=flightdynamic&flightNo=" + c.number + "&date=" + c.date);
        ASSERT_EQ(topClass(), "SearchFlightViewController");
        EXPECT_EQ(topInput("flightNo").stringValue(), c.expectedNumber);
        // A refused date is not handed on (the screen takes its own day).
        if (*c.expectedDate) {
            EXPECT_EQ(topInput("flightDate").stringValue(), c.expectedDate);
        } else if (!c.date.empty()) {
            EXPECT_NE(topInput("flightDate").stringValue(), c.date);
        }
        // Without a number of its form nothing is searched.
        EXPECT_EQ(topInput("autoSearch").boolValue(), *c.expectedNumber != 0);
        popAll();
    }
    // Lets debug messages through, so the capture below holds them too.
    ns::setLogLevel(ns::LogLevel::Debug);
    ::testing::internal::CaptureStderr();
    // Everything before "://" is the scheme here, including an escape character and a line break.
    // Written raw to the log, the first could change a terminal's colours and the second would
    // make the rest look like a log line of its own.
    open("\x1b[31mEVIL\nFORGED: token=abc://x");
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find('\x1b'), std::string::npos) << log;
    EXPECT_EQ(log.find("\nFORGED"), std::string::npos) << log;
    // The doubled backslashes look for the visible text \x1b and \x0a, so the characters must be
    // written out as escapes and not just dropped.
    EXPECT_NE(log.find("\\x1b[31mEVIL\\x0aFORGED"), std::string::npos) << log;
}

// Sends widget commands to the launched app. The scheme is matched whatever its case, as the two
// spellings below show, and the flight's number and date reach the search screen.
TEST_F(EntriesTest, WidgetCommandsAreTakenWhateverTheStateAndGoNoFurther) {
    EXPECT_TRUE(open("ZelvaneProTodayWidget://SubFlightDetail?flightNo=CA1501&flightDate=20261217"));
    EXPECT_EQ(topClass(), "SearchFlightViewController");
    EXPECT_EQ(topInput("flightNo").stringValue(), "CA1501");
    EXPECT_EQ(topInput("flightDate").stringValue(), "20261217");
    popAll();
    EXPECT_TRUE(open("zelvaneprotodaywidget://SubFlightList"));
    EXPECT_EQ(topClass(), "SubscribeListViewController");
    popAll();
    // An unknown command is still taken, and its type=trip is not then read as a link of the app's
    // own: the stack stays as it was.
    EXPECT_TRUE(open("ZelvaneProTodayWidget://Weather?type=trip"));
    EXPECT_EQ(stack().viewControllers().size(), 1u);
    // Not kept for the replay: the widget took them.
    EXPECT_FALSE(delegate->openUrl());
}

TEST_F(EntriesTest, BeforeReadinessOnlyTheLastUrlIsKeptAndItWinsOverTheLaunchPush) {
    // The launched home tab has signalled readiness already: a delegate that
    // has not heard it stands for the moment before.
    delegate = std::make_shared<WatchDelegate>();
    app->setDelegate(delegate);
    // Puts a push in waiting next to the URLs, as when the app was launched from one, so the test
    // can see which of the two is opened.
    delegate->setNotificationUserInfo(ns::Value::dictionary({{"msgId", "7"}}));
    open("zelvane://open?type=flightdynamic&flightNo=CA1501");
    // Replaces the first URL instead of queueing behind it; openUrl() below returns this one.
    open("zelvane://open?type=flightdynamic&flightNo=MU5101");
    EXPECT_EQ(stack().viewControllers().size(), 1u);
    EXPECT_EQ(delegate->openUrl(), std::optional<std::string>("zelvane://open?type=flightdynamic&flightNo=MU5101"));
    // Readiness replays the kept URL and clears the waiting push.
    delegate->homePageIsValid();
    EXPECT_EQ(topClass(), "SearchFlightViewController");
    EXPECT_EQ(topInput("flightNo").stringValue(), "MU5101");
    EXPECT_TRUE(delegate->notificationUserInfo().isNil());
    // The root and one search screen: neither the replaced URL nor the push has opened a screen of
    // its own.
    EXPECT_EQ(stack().viewControllers().size(), 2u);
}

TEST_F(EntriesTest, BeforeReadinessAWidgetCommandWaitsAndOpensAfterIt) {
    // On a first launch the splash and the install run first: a widget command
    // opens nothing under them.
    delegate = std::make_shared<WatchDelegate>();
    app->setDelegate(delegate);
    open("ZelvaneProTodayWidget://SubFlightDetail?flightNo=CA1501&flightDate=20261217");
    // Gives a push that came too early the time to show, so the check on the stack means
    // something.
    advance(1);
    EXPECT_EQ(stack().viewControllers().size(), 1u);
    // The command was kept until now; this call opens it with its flight number intact.
    delegate->homePageIsValid();
    EXPECT_EQ(topClass(), "SearchFlightViewController");
    EXPECT_EQ(topInput("flightNo").stringValue(), "CA1501");
}

TEST_F(EntriesTest, AUrlOrAPushWhileTheSideMenuIsOpenClosesItFirst) {
    delegate->homePageIsValid();
    auto menu = HomeTableMenusView::getInstance();
    // The menu lies under the other content of the key window; opening it moves the view that
    // rootView() returns, which isClosed examines.
    app->keyWindow()->insertSubviewAtIndex(menu, 0);
    HomeTableMenusView::initOverlayInController(stack());
    auto root = HomeTableMenusView::rootView();
    // Closed means all three at once: no transform left on the root view, its centre back at 160
    // (half the width of 320 set in SetUp), and the overlay hidden. One condition alone would miss
    // a menu that is only half put back.
    auto isClosed = [&] {
        return root->transform().isIdentity() && root->center().x == 160 &&
               root->viewWithTag(HomeTableMenusView::kOverlayTag)->isHidden();
    };
    menu->openFunctionMenu();
    // Gives the opening animation time to run. The assertion after it makes sure the menu really
    // is open, as otherwise the later check for a closed one would pass by itself.
    advance(0.6);
    ASSERT_FALSE(isClosed());
    open("zelvane://open?type=flightdynamic&flightNo=MU5101");
    // Checked before any more time passes, so the menu must be put back within the call and not by
    // an animation that is still to run.
    EXPECT_TRUE(isClosed());
    EXPECT_EQ(topClass(), "SearchFlightViewController");
    popAll();

    menu->openFunctionMenu();
    advance(0.6);
    ASSERT_FALSE(isClosed());
    // The jumpValue is empty, so this part looks at the menu and not at a screen the message might
    // open.
    delegate->processMessage(ns::Value::dictionary({{"jumpValue", ""}}));
    EXPECT_TRUE(isClosed());
    popAll();

    // A push shown in front is opened from its alert, whose window is the key one then.
    menu->openFunctionMenu();
    advance(0.6);
    ASSERT_FALSE(isClosed());
    auto alert = ui::AlertView::createWithTitle("第四条", "航班动态", {}, "取消", {"显示"});
    alert->show();
    // Makes sure that the alert's window has become the key one. Closing the menu must then find
    // its own window, not rely on the key window.
    ASSERT_NE(app->keyWindow().get(), menu->window());
    delegate->processMessage(ns::Value::dictionary({{"jumpValue", ""}}));
    EXPECT_TRUE(isClosed());
    alert->dismissWithClickedButtonIndex(0, false);
    // The menu comes from getInstance and so outlives this test; it is taken out of the window
    // here.
    menu->removeFromSuperview();
}

TEST_F(EntriesTest, CheckinLinksPassOnlyTheirParamAndBadJsonOpensNothing) {
    // Logged in: the check-in entry opens at once.
    auto user = UserInfo::create();
    user->sid = "SID-SHELL-1";
    ASSERT_TRUE(LocalDataManager::saveUserInfoWithModel(user));
    delegate->homePageIsValid();
    // Decoded, the part after the question mark is {"param":{"pflightno":"CA1501"},"x":1}. The
    // object under param becomes the screen's data, and its neighbour x must not come along.
    EXPECT_TRUE(open("zelvane://zel_checkin?%7B%22param%22%3A%7B%22pflightno%22%3A%22CA1501%22%7D%2C%22x%22%3A1%7D"));
    EXPECT_EQ(topClass(), "CheckinNoticeController");
    EXPECT_EQ(topInput("checkinType").intValue(), 3);
    EXPECT_EQ(topInput("data")["pflightno"].stringValue(), "CA1501");
    EXPECT_TRUE(topInput("x").isNil());
    popAll();
    // A brace followed by plain words cannot be parsed. The URL still counts as taken, but no
    // screen opens.
    EXPECT_TRUE(open("zelvane://zel_checkin?%7Bnot json"));
    EXPECT_EQ(stack().viewControllers().size(), 1u);
    // Only under a scheme of this program's, in any case.
    const std::string trip = "://zel_checkin?%7B%22param%22%3A%7B%22flightNo%22%3A%22CA1501%22%7D%7D";
    // zelvanex begins with one of the app's own schemes, so comparing only the beginning would
    // wrongly let it through.
    for (const char* scheme : {"evil", "zelvanex", "http"}) {
        SCOPED_TRACE(scheme);
        open(scheme + trip);
        advance(1);
        EXPECT_EQ(stack().viewControllers().size(), 1u);
    }
    EXPECT_TRUE(open("ZelvanePro" + trip));
    EXPECT_EQ(topClass(), "CheckinNoticeController");
}

// An outside answer counts only for the request this program made and still
// waits on: with nothing pending, or with another state, it changes nothing;
// the right one counts once.
TEST_F(EntriesTest, OutsideAnswersCountOnlyForTheRequestStillWaitingAndOnce) {
    struct QQDelegate : tencent::TencentSessionDelegate {
        int logins = 0;
        void tencentDidLogin() override { ++logins; }
    };
    auto receiver = std::make_shared<Receiver>();
    auto alipayService = alipay::Service::defaultService();
    // Two of the roads have no receiver to look at, so their callbacks count here. The lambdas
    // below capture these counters by reference, and all of them are used within this test.
    int safepayAnswers = 0, shareBlocks = 0;
    auto qqDelegate = std::make_shared<QQDelegate>();
    const std::string qqAppId = ns::Settings::shared()->string("qq.appId");
    auto qq = tencent::TencentOAuth::createWithAppId(qqAppId, qqDelegate);
    // A static flag that would carry over into other tests; it is set back at the end.
    tencent::TencentOAuth::setInstalledForTesting(true);
    // Set once for the whole test. It must stay at 0 through the unasked answer, and reach 1 only
    // after a share was sent.
    delegate->setShareCallbackBlock([&shareBlocks] { ++shareBlocks; });
    const std::string chat = ns::Settings::shared()->string("weChat.appId");

    // One kind of outside service, reduced to three steps, so that a single loop can put all of
    // them through the same checks. counted returns how many answers took effect so far.
    struct Road {
        const char* name;
        std::function<std::string()> start;  // begins a request; its state
        std::function<void(const std::string& state)> answer;
        std::function<size_t()> counted;
    };
    const std::vector<Road> roads = {
        {"payment platformapi",
         [&] {
             // Names the receiver that the answer goes to. The request itself starts on the next
             // line, with an empty callback, since this road is counted by what reaches the
             // receiver.
             delegate->aliAuthWithController(receiver, "order", "scheme");
             alipayService->auth_V2WithInfo("info", "zelvanealipay", [](const ns::Value&) {});
             return alipayService->pendingState();
         },
         [&](const std::string& state) {
             open("zelvanealipay://platformapi/auth?resultCode=200&authCode=SECRETCODE1&state=" + state);
         },
         [&] { return receiver->ali.size(); }},
        {"payment safepay",
         [&] {
             alipayService->auth_V2WithInfo("info", "zelvanealipay", [&](const ns::Value&) { ++safepayAnswers; });
             // The service makes the state while starting the request, so it can be read only
             // afterwards.
             return alipayService->pendingState();
         },
         [&](const std::string& state) {
             // The result is encoded once more: decoded, it is success=true&auth_code=SECRETCODE2.
             // Without the encoding, its ampersand would split the outer query.
             open("zelvanealipay://safepay/?result=success%3Dtrue%26auth_code%3DSECRETCODE2&state=" + state);
         },
         [&] { return size_t(safepayAnswers); }},
        {"chat login",
         [&] {
             delegate->loginAuthWithController(receiver);
             return delegate->pendingWeChatState();
         },
         [&](const std::string& state) { open(chat + "://oauth?code=SECRETCODE3&state=" + state); },
         [&] { return receiver->tokenUrls.size(); }},
        {"chat share",
         [&] {
             delegate->sendWeixinContent("CA1501 准点", "航班", "", "https://www.zelvane.com/f", 1);
             return std::string();  // the answer carries no state
         },
         [&](const std::string&) { open(chat + "://send?errCode=0"); },
         [&] { return size_t(shareBlocks); }},
        {"QQ",
         [&] {
             EXPECT_TRUE(qq->authorize({"get_user_info"}, false));
             return qq->state();
         },
         [&](const std::string& state) {
             // This answer's values come after a #, in the fragment and not in the query, so its
             // state has to be read from there.
             open("tencent" + qqAppId + "://qzapp/auth#access_token=SECRETCODE4&openid=O&expires_in=60&state=" + state);
         },
         [&] { return size_t(qqDelegate->logins); }},
    };
    ::testing::internal::CaptureStderr();
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        // Sent before start, so there is no request it could belong to, however well formed it is.
        road.answer("0123456789abcdef0123456789abcdef");  // nothing pending
        EXPECT_EQ(road.counted(), 0u);
        const std::string state = road.start();
        // The chat share has no state, so a wrong one cannot be tried: with a share pending, that
        // answer would count at once and spoil the check below.
        if (!state.empty()) {
            road.answer("0123456789abcdef0123456789abcdef");  // another state
            road.answer("");
            // The wrong and the empty state must also leave the request waiting, because the right
            // answer after them still has to count.
            EXPECT_EQ(road.counted(), 0u);
            EXPECT_GE(state.size(), 16u);
        }
        road.answer(state);
        EXPECT_EQ(road.counted(), 1u);
        // The first answer used up the request, so an exact repeat changes nothing.
        road.answer(state);  // the same answer again
        EXPECT_EQ(road.counted(), 1u);
    }
    // Another program's scheme with the payment host is no payment answer.
    delegate->aliAuthWithController(receiver, "order", "scheme");
    alipayService->auth_V2WithInfo("info", "zelvanealipay", [](const ns::Value&) {});
    // The request is pending and the state is right, so the scheme is the one thing that can get
    // this answer refused. The receiver keeps the single entry from the first road.
    open("evil://platformapi/auth?resultCode=200&authCode=SECRETCODE5&state=" + alipayService->pendingState());
    // The capture began before the loop, so the log holds the answers of all roads and the one
    // with the foreign scheme.
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(receiver->ali.size(), 1u);
    // Ends the test here if the list is empty, as the next lines read its first entry.
    ASSERT_FALSE(receiver->ali.empty());
    EXPECT_EQ(receiver->ali[0]["ruserkey"].stringValue(), "SECRETCODE1");
    EXPECT_EQ(receiver->ali[0]["rcerttype"].intValue(), 4);
    EXPECT_EQ(receiver->ali[0]["period"].stringValue(), "7200");
    // All the codes used above begin with this word, so one search shows that none of them was
    // logged.
    EXPECT_EQ(log.find("SECRETCODE"), std::string::npos) << log;
    EXPECT_NE(log.find("payment service answer refused"), std::string::npos);
    EXPECT_NE(log.find("chat share answer refused"), std::string::npos);
    // No alert for a refused share answer.
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    tencent::TencentOAuth::setInstalledForTesting(false);
}

TEST_F(EntriesTest, TheWaitingScreenIsForgottenOnceClosed) {
    auto receiver = std::make_shared<Receiver>();
    delegate->loginAuthWithController(receiver);
    EXPECT_EQ(delegate->authViewController(), receiver);
    // Drops the test's reference, the last one if the delegate does not own the screen. The null
    // result below shows that it does not, so a login left open cannot keep a closed screen alive.
    receiver.reset();
    EXPECT_FALSE(delegate->authViewController());
}

TEST_F(EntriesTest, ChatLoginAcceptsOnlyTheAnswerToItsOwnRequest) {
    auto receiver = std::make_shared<Receiver>();
    delegate->loginAuthWithController(receiver);
    const std::string state = delegate->pendingWeChatState();
    ASSERT_GE(state.size(), 16u);
    // back() on an empty list is undefined, hence the fatal check first.
    ASSERT_FALSE(wx::Api::sentRequests().empty());
    // The state must go out with the request itself, since the service sends it back in the
    // answer.
    EXPECT_EQ(wx::Api::sentRequests().back()["state"].stringValue(), state);
    const std::string scheme = ns::Settings::shared()->string("weChat.appId");
    ns::setLogLevel(ns::LogLevel::Debug);
    ::testing::internal::CaptureStderr();
    // Three login answers, of which one may count: the first has a state this request never had,
    // the second has the right one, and the third repeats that state after it was used up. A fixed
    // state such as zelvanepro is thus not enough.
    open(scheme + "://oauth?code=FORGED1&state=zelvanepro");
    open(scheme + "://oauth?code=GOOD2&state=" + state);
    open(scheme + "://oauth?code=REPLAY3&state=" + state);
    // Goes by the host pay and carries no state; its errCode reaches the receiver as the text -2.
    open(scheme + "://pay?errCode=-2");
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(receiver->tokenUrls.size(), 1u);
    // The accepted code is put into the address of the token request, which the receiver is asked
    // to fetch.
    EXPECT_NE(receiver->tokenUrls[0].find("code=GOOD2&grant_type=authorization_code"), std::string::npos);
    EXPECT_NE(receiver->tokenUrls[0].find("&secret=" + ns::Settings::shared()->string("weChat.appSecret")),
              std::string::npos);
    EXPECT_EQ(receiver->payCodes, std::vector<std::string>{"-2"});
    EXPECT_EQ(log.find("GOOD2"), std::string::npos);

    // Not installed: the alert, no request, the screen kept all the same.
    wx::Api::setAppInstalledForTesting(false);
    // The list also holds earlier requests, so the check compares its size with the one before the
    // call.
    const size_t sent = wx::Api::sentRequests().size();
    auto other = std::make_shared<Receiver>();
    delegate->loginAuthWithController(other);
    EXPECT_EQ(wx::Api::sentRequests().size(), sent);
    EXPECT_EQ(delegate->authViewController(), other);
    // The flag is static, so it is set back for the tests that follow.
    wx::Api::setAppInstalledForTesting(true);
}

TEST_F(EntriesTest, ASharedAnswerRunsTheBlockInsteadOfTheAlert) {
    int runs = 0;
    const std::string scheme = ns::Settings::shared()->string("weChat.appId");
    delegate->sendWeixinContent("CA1501 准点", "航班", "", "https://www.zelvane.com/f", 1);
    // Copied out of the list, so later requests cannot change what is checked. The last argument
    // of 1 in the call above comes out as scene 0.
    const auto req = wx::Api::sentRequests().back();
    EXPECT_EQ(req["scene"].intValue(), 0);
    EXPECT_EQ(req["webpageUrl"].stringValue(), "https://www.zelvane.com/f");
    // Set after the request went out: the block is looked up when the answer arrives, not when the
    // share is sent.
    delegate->setShareCallbackBlock([&runs] { ++runs; });
    open(scheme + "://send?errCode=0");
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    // Without a block, the answer's outcome shows.
    delegate->setShareCallbackBlock(nullptr);
    delegate->sendWeixinContent("CA1501 准点", "航班", "", "", 2);
    open(scheme + "://send?errCode=-2");
    advance(0.5);
    auto shown = ui::AlertView::visibleAlerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->message(), "发送失败，请稍后再试");
}

TEST_F(EntriesTest, QuickActionsLoggedOutAskForTheLogin) {
    std::vector<bool> results;
    // The logged-out check-in reports true although it opens only the login: the action was
    // understood. Only a type the app does not know, as in the second call, reports false.
    app->performActionForShortcutItem({"Checkin", "手机选座", "", "3DTouch_checkin", {}},
                                      [&results](bool ok) { results.push_back(ok); });
    advance(1);
    // The login is presented from the root stack; nothing is pushed.
    EXPECT_TRUE(stack().presentedViewController());
    EXPECT_EQ(stack().viewControllers().size(), 1u);
    app->performActionForShortcutItem({"Unknown", "", "", "", {}}, [&results](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
}

TEST_F(EntriesTest, QuickActionsLoggedInOpenTheCheckinAndTheStatusTab) {
    auto user = UserInfo::create();
    user->sid = "SID-SHELL-1";
    user->uid = "10086";
    ASSERT_TRUE(LocalDataManager::saveUserInfoWithModel(user));
    // Makes sure that the saved user counts as a login; without one, the check-in action would
    // present the login instead.
    ASSERT_TRUE(ZelUtil::checkUserLogin());
    // A screen in the way, so that going back to the home is really tested. If it stayed, the
    // stack would hold three screens instead of two.
    stack().pushViewController(ui::ViewController::create(), false);
    app->performActionForShortcutItem({"Checkin", "手机选座", "", "3DTouch_checkin", {}});
    // Back to the home first: the check-in entry sits right above the root.
    EXPECT_EQ(topClass(), "CheckinNoticeController");
    EXPECT_EQ(stack().viewControllers().size(), 2u);
    EXPECT_FALSE(stack().presentedViewController());
    popAll();
    app->performActionForShortcutItem({"SearchFlightStatus", "航班动态", "", "3DTouch_flightstatus", {}});
    advance(1);
    // The status tab is the second one, counted from 0. It is selected on the home page and not
    // pushed onto the stack.
    EXPECT_EQ(HomepageTabController::sharedHomepage()->selectedIndex(), 1);
}

TEST_F(EntriesTest, HandOffActsOnlyOnTheWatchsActivityType) {
    ui::UserActivity pass{ZelvaneAppDelegate::kHandoffActivityType,
                          ns::Value::dictionary({{"ActionKey", "PassCard"},
                                                 {"data", ns::Value::dictionary({{"pflytknum", "999-123"},
                                                                                 {"pcoupon", "1"}})}})};
    // Carries the same userInfo as the valid activity, so the type alone makes the difference.
    ui::UserActivity foreign{"com.example.other", pass.userInfo};
    // Returns true like the valid one, which is why the stack is checked to see that nothing
    // opened.
    EXPECT_TRUE(app->continueUserActivity(foreign));
    EXPECT_EQ(stack().viewControllers().size(), 1u);
    EXPECT_TRUE(app->continueUserActivity(pass));
    EXPECT_EQ(topClass(), "BoardCardViewController");
    // The ticket number arrives as pflytknum and is handed to the screen under the name tktNo.
    EXPECT_EQ(topInput("tktNo").stringValue(), "999-123");
    EXPECT_EQ(topInput("sourceType").intValue(), 2);
}

TEST_F(EntriesTest, AWatchRequestIsAnsweredOnItsThreadAndTheCallGoesFromTheMainThread) {
    ASSERT_TRUE(app->listenForWatchKitRequests());
    std::vector<ns::Value> replies;
    ui::Application::openParentApplication(
        ns::Value::dictionary(
            {{"ActionKey", "GetHomeInfo"}, {"Data", ns::Value::dictionary({{"rflightdate", "20261217"}})}}),
        [&replies](ns::Value r) { replies.push_back(std::move(r)); });
    // Keeps the main run loop turning while it waits, as the server call is passed on to this very
    // thread; a blocking wait would hold it up. It ends when both the reply and the call are
    // there, or after at most 5 seconds.
    ns::RunLoop::main().runUntil([&] { return !replies.empty() && !delegate->calls.empty(); }, 5);
    // Comes before the checks, so that the listening ends even if one of them leaves the test
    // early.
    app->stopWatchKitRequests();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0]["Result"].stringValue(), "OK");
    EXPECT_FALSE(delegate->requestOnMain);
    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_EQ(delegate->calls[0].name, "home");
    EXPECT_TRUE(delegate->calls[0].onMain);
    EXPECT_EQ(delegate->calls[0].params["rflightdate"].stringValue(), "20261217");
}

TEST_F(EntriesTest, SessionMessagesReplyWithStoredDataAndSendOneCall) {
    std::vector<ns::Value> replies;
    auto reply = [&replies](ns::Value r) { replies.push_back(std::move(r)); };
    // Stands for the thread on which the watch session delivers its messages. Nothing turns the
    // main loop until join returns, so a handler that waited for the main thread would hang here.
    std::thread session([&] {
        delegate->sessionDidReceiveMessageReplyHandler(nullptr, ns::Value::dictionary({{"ActionKey", "GetUserInfo"}}),
                                                       reply);
        delegate->sessionDidReceiveMessageReplyHandler(nullptr, ns::Value::dictionary({{"ActionKey", "GetHomeInfo"}}),
                                                       reply);
        delegate->sessionDidReceiveMessageReplyHandler(
            nullptr,
            ns::Value::dictionary({{"ActionKey", "BoardCard_Past"}, {"DataKey", ns::Value::dictionary({{"a", 1}})}}),
            reply);
    });
    session.join();
    // Runs what the handlers queued for the main thread; before this, the calls may not have been
    // recorded yet.
    advance(0.1);
    EXPECT_TRUE(replies.empty());  // nothing stored, no call without DataKey
    // Three messages but one call: BoardCard_Past is the only one of them with a DataKey.
    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_EQ(delegate->calls[0].name, "past");
    EXPECT_TRUE(delegate->calls[0].onMain);
}

TEST_F(EntriesTest, HomeAndTripRepliesAreStoredOnlyWithoutAnError) {
    // Counts the notifications to the watch. Every outcome of a home call below, failed or not,
    // raises it by exactly one.
    int posted = 0;
    auto token = ns::DarwinNotificationCenter::defaultCenter()->addObserver("HomeInfoNotification",
                                                                           [&posted](const std::string&) { ++posted; });
    // Builds a finished service with the usual envelope: presp holding perrcode, perrmsg and
    // pdata. Type 222 is handled as the home call and 176 as the trips.
    auto reply = [](long api, int perrcode, ns::Value data, const std::string& message = "") {
        auto service = ZelService::create();
        service->setServiceType(api);
        service->setData(ns::Value::dictionary(
            {{"presp", ns::Value::dictionary({{"perrcode", perrcode}, {"perrmsg", message}, {"pdata", std::move(data)}})}}));
        return service;
    };
    // A refused or lost home call stores nothing, and tells the watch why it has no new data.
    ExtensionDataManager::removeHomePageInfo();
    delegate->serviceDidFinishLoad(reply(222, 3, ns::Value::dictionary({{"flights", "bad"}}), "服务繁忙"));
    EXPECT_TRUE(ExtensionDataManager::getHomePageInfo().isNil());
    EXPECT_EQ(ExtensionDataManager::getHomeInfoFailure(), std::optional<std::string>("服务繁忙"));
    // The notification arrives through the run loop, so the test waits for it. The check after it
    // then tells a missing notification from one too many.
    ns::RunLoop::main().runUntil([&] { return posted == 1; }, 5);
    EXPECT_EQ(posted, 1);
    // A lost call has no server message: the watch says its own text, not the system's words.
    delegate->serviceDidFailLoadWithError(reply(222, 0, ns::Value()),
                                          std::make_shared<ns::Error>(ns::kURLErrorDomain, -1004, "Could not connect"));
    EXPECT_EQ(ExtensionDataManager::getHomeInfoFailure(), std::optional<std::string>(""));
    ns::RunLoop::main().runUntil([&] { return posted == 2; }, 5);
    EXPECT_EQ(posted, 2);
    // A gateway's reply with no code at all is a failure too.
    auto codeOnly = ZelService::create();
    codeOnly->setServiceType(222);
    codeOnly->setData(ns::Value::dictionary({{"code", 1}}));
    delegate->serviceDidFinishLoad(codeOnly);
    EXPECT_TRUE(ExtensionDataManager::getHomePageInfo().isNil());
    EXPECT_EQ(ExtensionDataManager::getHomeInfoFailure(), std::optional<std::string>(""));
    ns::RunLoop::main().runUntil([&] { return posted == 3; }, 5);
    EXPECT_EQ(posted, 3);
    // The first reply with a code of 0: its data are stored, and the failure text left by the
    // calls before it is cleared.
    delegate->serviceDidFinishLoad(reply(222, 0, ns::Value::dictionary({{"updateTime", "08:00"}})));
    EXPECT_EQ(ExtensionDataManager::getHomePageInfo()["updateTime"].stringValue(), "08:00");
    EXPECT_FALSE(ExtensionDataManager::getHomeInfoFailure());
    ns::RunLoop::main().runUntil([&] { return posted == 4; }, 5);
    EXPECT_EQ(posted, 4);
    // The observer refers to a local counter, so it must be gone before the test returns.
    ns::DarwinNotificationCenter::defaultCenter()->removeObserver(token);

    // Trips: only with an error code that is there and is 0.
    ExtensionDataManager::removeTripInfo();
    // Gives each reply its own flight number, so the stored trips show which reply they came from.
    auto trips = [](const char* flight) {
        return ns::Value::dictionary(
            {{"ptraveldata", ns::Value::array({ns::Value::dictionary(
                                 {{"flightNo", flight}, {"ptripid", flight}, {"ptkstatus", "OPEN FOR USE"}})})},
             {"historyflag", "0"}});
    };
    delegate->serviceDidFinishLoad(reply(176, 7, trips("CZ3101")));
    auto noCode = ZelService::create();
    noCode->setServiceType(176);
    // Valid trips but no perrcode. For storing, a missing code is treated like an error.
    noCode->setData(ns::Value::dictionary({{"presp", ns::Value::dictionary({{"pdata", trips("MU5183")}})}}));
    delegate->serviceDidFinishLoad(noCode);
    EXPECT_TRUE(ExtensionDataManager::getTripData().isNil());
    delegate->serviceDidFinishLoad(reply(176, 0, trips("HU7601")));
    const ns::Value stored = ExtensionDataManager::getTripData();
    // One trip, that of the third reply. Had either refused reply been stored or merged, another
    // flight would show here.
    ASSERT_EQ(stored["ptraveldata"].count(), 1u);
    EXPECT_EQ(stored["ptraveldata"][0]["flightNo"].stringValue(), "HU7601");
}

// The home data fetched for the watch say the server has ended the session:
// the phone logs out wholly before the watch hears of the new data, so the
// watch finds no session and nothing of the account in the app group; the
// traveller is told once.
TEST_F(EntriesTest, TheWatchsHomeDataEndingTheSessionLogOutWholly) {
    auto zelUI = std::make_shared<ZelServiceUI>();
    ServiceUI::setShared(zelUI);
    auto user = UserInfo::create();
    user->sid = "SID-SHELL-1";
    user->uid = "10086";
    ASSERT_TRUE(LocalDataManager::saveUserInfoWithModel(user));
    // Puts data of the account in place first, so that their absence after the logout proves they
    // were cleared.
    ExtensionDataManager::saveSubFlightArray(ns::Value::array({ns::Value::dictionary({{"flightNo", "CA1501"}})}));
    ExtensionDataManager::saveHomePageInfo(
        ns::Value::dictionary({{"ptraveldata", ns::Value::dictionary({{"pflynum", "HU7601"}})}}));
    std::vector<std::string> heard;
    auto center = ns::DarwinNotificationCenter::defaultCenter();
    // Starts with a text that no session has. An empty optional at the end therefore means that
    // the observer ran and found no session, not that it never ran.
    std::optional<std::string> sidAtHomeInfo = std::string("unread");
    auto home = center->addObserver("HomeInfoNotification", [&](const std::string& name) {
        heard.push_back(name);
        // Read inside the observer, at the moment the watch hears of the new data, because the
        // order of logout and notification is what matters here.
        sidAtHomeInfo = ExtensionDataManager::getIphoneSID();
    });
    auto logout = center->addObserver(LocalDataManager::kLogoutWatchNotification,
                                      [&](const std::string& name) { heard.push_back(name); });
    const auto homeReply = [](int loginStatus) {
        auto service = ZelService::create();
        service->setServiceType(222);
        service->setData(ns::Value::dictionary(
            {{"presp", ns::Value::dictionary(
                           {{"perrcode", 0}, {"pdata", ns::Value::dictionary({{"loginstatus", loginStatus}})}})}}));
        return service;
    };
    // perrcode is 0, so the call itself succeeded; the loginstatus of 0 in its data is what ends
    // the session.
    delegate->serviceDidFinishLoad(homeReply(0));
    ns::RunLoop::main().runUntil([&] { return heard.size() == 2; }, 5);
    // The order is part of the check: the logout has to be heard before the home data.
    EXPECT_EQ(heard, (std::vector<std::string>{LocalDataManager::kLogoutWatchNotification, "HomeInfoNotification"}));
    EXPECT_EQ(sidAtHomeInfo, std::nullopt);
    EXPECT_FALSE(ZelUtil::checkUserLogin());
    EXPECT_EQ(ExtensionDataManager::getSubFlightArray().count(), 0u);
    EXPECT_FALSE(ExtensionDataManager::getHomePageInfo()["ptraveldata"].exists());
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(ui::AlertView::visibleAlerts()[0]->message(), "会话过期，请重新登录");
    // Without a session the same answer ends nothing more.
    delegate->serviceDidFinishLoad(homeReply(0));
    advance(0.5);
    EXPECT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    // Both observers refer to locals of this test, so they are removed before it returns.
    center->removeObserver(home);
    center->removeObserver(logout);
    ServiceUI::setShared(nullptr);
}

TEST_F(EntriesTest, BoardingPassRepliesReachTheWatchAsTheyCameUnderOneAction) {
    auto session = wc::Session::defaultSession();
    ASSERT_EQ(session->activationState(), wc::ActivationState::Activated);
    // Two calls with two codes each give four replies. Both api and perrcode are in the data, so a
    // context left over from the reply before could not pass the comparison.
    for (long api : {80L, 82L})
        for (int perrcode : {0, 5}) {
            auto service = ZelService::create();
            service->setServiceType(api);
            const ns::Value data = ns::Value::dictionary(
                {{"presp",
                  ns::Value::dictionary({{"perrcode", perrcode}, {"pdata", ns::Value::dictionary({{"api", api}})}})}});
            service->setData(data);
            delegate->serviceDidFinishLoad(service);
            const ns::Value context = session->applicationContext();
            EXPECT_EQ(context["ActionKey"].stringValue(), "BoardCard") << api;
            EXPECT_EQ(context["DataKey"], data) << api << " " << perrcode;  // errors included
        }
}

TEST_F(EntriesTest, AWatchMessageWithoutAReplyHandlerStillSendsItsCall) {
    // Home data are in store, yet the message below must still send its call: stored data do not
    // stand in for a fresh fetch.
    ExtensionDataManager::saveHomePageInfo(ns::Value::dictionary({{"updateTime", "08:00"}}));
    std::thread session([&] {
        // An empty DataKey is still a DataKey, so this message sends its call. The GetUserInfo
        // message has none and adds nothing, which leaves two calls for three messages.
        delegate->sessionDidReceiveMessage(
            nullptr, ns::Value::dictionary({{"ActionKey", "GetHomeInfo"}, {"DataKey", ns::Value::emptyDictionary()}}));
        delegate->sessionDidReceiveMessage(
            nullptr,
            ns::Value::dictionary({{"ActionKey", "TripsInfo"}, {"DataKey", ns::Value::dictionary({{"page", 1}})}}));
        delegate->sessionDidReceiveMessage(nullptr, ns::Value::dictionary({{"ActionKey", "GetUserInfo"}}));
    });
    session.join();
    advance(0.1);
    ASSERT_EQ(delegate->calls.size(), 2u);
    EXPECT_EQ(delegate->calls[0].name, "home");
    EXPECT_EQ(delegate->calls[1].name, "trips");
    EXPECT_EQ(delegate->calls[1].params["page"].intValue(), 1);
    // The messages came in on another thread; the calls must all the same go out from the main
    // one.
    EXPECT_TRUE(delegate->calls[0].onMain && delegate->calls[1].onMain);
}

TEST_F(EntriesTest, TheCarKitGetsTheTripsScreenAndTheRootStack) {
    auto spin = myspin::ServerSDK::sharedInstance();
    // Stands for a car display of 800 by 480 being connected; the screens checked below are read
    // after that.
    spin->connectForTesting(800, 480);
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(spin->remoteScreenController());
    ASSERT_TRUE(nav);
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_EQ(nav->topViewController()->getClass().name(), "MySpinMyTripsListViewController");
    // The same object is expected, not merely a similar one. The cast brings both pointers to a
    // common base type so that they can be compared.
    EXPECT_EQ(spin->disconnectedModeViewController().get(), static_cast<ns::Object*>(FunctionProxy::rootStack()));
    EXPECT_TRUE(delegate->viewControllerForDisconnectedMode());
}

}  // namespace shell_entries_test
