/*
 * Follows a push message through the application delegate, from registration and the device token
 * to the alert, the message table, the page it opens and the car's head unit. The fixture launches
 * the shared application with a new delegate, and the tests then hand it payloads as the system
 * would, either while it is in front or as opened by the user from outside. What happened is read
 * from the visible alerts, the delegate's waiting messages, the stored messages and the top screen
 * of the root stack. Two groups of plain tests check the token and time formats, and a last one
 * the launch argument.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ShellBackend.h"
#include "app/car/HSDLProxyManager.h"
#include "app/AppClasses.h"
#include "app/shell/FunctionProxy.h"
#include "app/shell/SummaryViewController.h"
#include "app/shell/ZelvaneAppDelegate.h"
#include "app/storage/DbHelper.h"
#include "app/storage/LocalDataManager.h"
#include "app/storage/MessageHelper.h"
#include "ns/DateFormatter.h"
#include "ns/Settings.h"
#include "ns/UserDefaults.h"
#include "ns/Clock.h"
#include "sdl/testing/HeadUnit.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/RemoteNotifications.h"
#include "ui/Testing.h"
#include "ui/TestingControllers.h"
#include "ui/Window.h"

namespace shell_push_test {

using ui::testing::advance;

// The description puts a blank after each four bytes, so six bytes print as eight digits, a blank
// and four digits. The token itself has 32 bytes, and asking again must return the same one.
TEST(PushToken, IsTheDescriptionsDigitsAndStaysTheSameAcrossRuns) {
    EXPECT_EQ(ui::RemoteNotifications::description({0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f}), "<0a1b2c3d 4e5f>");
    auto first = ui::RemoteNotifications::deviceToken();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), 32u);
    EXPECT_EQ(ui::RemoteNotifications::deviceToken(), first);
}

// The mark changes at noon exactly: 11:59 is still morning and 12:00 is afternoon. The hour keeps
// its 24-hour form beside the mark, so 14:05 does not become 02:05, and it is padded to two
// digits.
TEST(PushSaving, MarksTheMorningAndTheAfternoonAndKeepsTheHourIn24HourForm) {
    ns::DateFormatter f("yyyy-MM-dd HH:mm");
    EXPECT_EQ(ZelvaneAppDelegate::savedMessageTime(*f.dateFromString("2016-05-01 09:05")), "2016年05月01日上午09:05");
    EXPECT_EQ(ZelvaneAppDelegate::savedMessageTime(*f.dateFromString("2016-05-01 11:59")), "2016年05月01日上午11:59");
    EXPECT_EQ(ZelvaneAppDelegate::savedMessageTime(*f.dateFromString("2016-05-01 12:00")), "2016年05月01日下午12:00");
    EXPECT_EQ(ZelvaneAppDelegate::savedMessageTime(*f.dateFromString("2016-05-01 14:05")), "2016年05月01日下午14:05");
}

// Runs a whole launch for each test. The application object is shared by the tests while the
// delegate is new each time, so the waiting messages start out empty.
class PushTest : public ::testing::Test {
protected:
    // The databases and the stored values are put in place before finishLaunching, so the launch
    // code finds them. The delegate is set before it too, or it would miss the launch callback.
    // The nil payload means that the launch did not come from a push.
    void SetUp() override {
        appRegisterClasses();
        ns::Settings::shared()->setOverride("screen.width", ns::Value(320));
        ns::Settings::shared()->setOverride("screen.height", ns::Value(568));
        DbHelper::installDatabasesAtLaunch();
        ASSERT_TRUE(LocalDataManager::saveClientID(std::string("10086001")));
        ns::UserDefaults::standardUserDefaults()->setObject(ns::Value("2.0.4"), "2.0.4");
        delegate = ZelvaneAppDelegate::create();
        app = ui::Application::sharedApplication();
        app->setDelegate(delegate);
        app->finishLaunching(ns::Value());
        app->becomeActive();
        advance(0.5);
    }
    // Windows belong to the shared application and outlive the delegate of one test, so they are
    // hidden here. Calls are finished before the alerts are closed, since a late answer may raise
    // one.
    void TearDown() override {
        shell_backend::finishRunningCalls();
        for (const auto& a : ui::AlertView::visibleAlerts()) a->dismissWithClickedButtonIndex(0, false);
        for (const auto& w : app->windows()) w->setHidden(true);
    }
    // Builds a payload with the text under aps and the page id beside it. An empty page stands for
    // a message that names no page.
    static ns::Value push(const std::string& text, const std::string& page = "") {
        return ns::Value::dictionary({{"aps", ns::Value::dictionary({{"alert", text}})}, {"jumpValue", page}});
    }
    // Gives an empty string when there is no root stack or nothing on it, so a comparison fails
    // readably instead of crashing.
    std::string topClass() {
        auto* nav = FunctionProxy::rootStack();
        return nav && nav->topViewController() ? nav->topViewController()->className() : std::string();
    }

    ZelvaneAppDelegatePtr delegate;
    ui::ApplicationPtr app;
};

TEST_F(PushTest, RegistersTheFiveCategoriesAndStoresTheToken) {
    const auto& settings = app->currentUserNotificationSettings();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->types, 7u);
    std::vector<std::string> ids;
    for (const auto& c : settings->categories)
        ids.push_back(std::static_pointer_cast<ui::UserNotificationCategory>(c)->identifier);
    // Compares whole vectors, so the order of registration counts as well as the names.
    EXPECT_EQ(ids, (std::vector<std::string>{"OpenCki", "Issue", "Arrive", "CheckinSucc", "Delay"}));
    auto actions = std::static_pointer_cast<ui::UserNotificationCategory>(settings->categories[0])
                       ->actionsForContext(ui::UserNotificationActionContext::Default);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0]->identifier, "checkin");
    EXPECT_EQ(actions[0]->title, "值机");
    EXPECT_EQ(actions[0]->activationMode, ui::UserNotificationActivationMode::Foreground);
    EXPECT_TRUE(app->isRegisteredForRemoteNotifications());
    // The description's digits alone, without brackets or blanks.
    auto token = ns::UserDefaults::standardUserDefaults()->stringForKey("device_token");
    ASSERT_TRUE(token);
    // Finding no character outside the set means that the stored text is pure lower-case hex. Its
    // length is two digits for each of the 32 bytes, which makes 64.
    EXPECT_EQ(token->find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(token->size(), 64u);
}

TEST_F(PushTest, TheCheckinActionOnlyBringsTheProgramUpAndWindowsStayUpright) {
    // The top screen is remembered because the test is about nothing moving: the message below
    // names a page, yet the action must not open it.
    const std::string before = topClass();
    app->resignActive();
    app->enterBackground();
    ns::Value message = push("CA1501 开始值机", "106002");
    // Replaces the whole aps part to add the category; the page id next to it stays in the
    // message.
    message.set("aps", ns::Value::dictionary({{"alert", "CA1501 开始值机"}, {"category", "OpenCki"}}));
    EXPECT_TRUE(app->performRemoteNotificationAction(message, "checkin"));
    EXPECT_EQ(app->applicationState(), ui::ApplicationState::Active);
    // A local notice is only logged, in front or opened from outside.
    auto notice = ui::LocalNotification::create();
    notice->alertBody = "HU7601 后天出发";
    notice->category = "OpenCki";
    // The notice is tried both ways: first it fires while the application is in front, then it is
    // presented and opened from the background. Neither may raise an alert or change the screen.
    app->scheduleLocalNotification(notice);
    advance(0.5);
    app->resignActive();
    app->enterBackground();
    app->presentLocalNotificationNow(notice);
    EXPECT_TRUE(app->openLocalNotification(notice, "checkin"));
    advance(0.5);
    EXPECT_EQ(topClass(), before);
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());

    EXPECT_EQ(app->supportedInterfaceOrientationsForWindow(delegate->window().get()),
              ui::InterfaceOrientationMaskPortrait);
    // The rotation must be refused, not merely ignored, and the status bar must stay as it was.
    EXPECT_FALSE(app->deviceOrientationDidChange(ui::InterfaceOrientation::LandscapeLeft));
    EXPECT_EQ(app->statusBarOrientation(), ui::InterfaceOrientation::Portrait);
}

TEST_F(PushTest, InFrontASecondMessageWaitsForTheFirstAlertAndCancelSavesIt) {
    ASSERT_TRUE(FunctionProxy::rootStack());
    // Both arrive before time advances, so the second finds the first already claiming the alert.
    // The last argument false means that the user did not open the message from outside.
    ui::RemoteNotifications::deliver(*app, push("第一条"), false);
    ui::RemoteNotifications::deliver(*app, push("第二条"), false);
    advance(0.3);
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(ui::testing::visibleAlertTitle(), "通知");
    EXPECT_EQ(ui::testing::visibleAlertMessage(), "第一条");
    // The message on screen is not counted among the waiting ones, so two deliveries leave one
    // here.
    EXPECT_EQ(delegate->waitingMessages().size(), 1u);

    ASSERT_TRUE(ui::testing::answerAlert("取消"));
    advance(0.5);
    auto saved = MessageHelper().queryAll();
    ASSERT_TRUE(saved);
    // Only the cancelled message is stored by now; the second has just moved from the queue to the
    // screen.
    ASSERT_EQ(saved->size(), 1u);
    EXPECT_EQ((*saved)[0]->message, std::optional<std::string>("第一条"));
    // The table writes every new row unread, whatever the record says.
    EXPECT_EQ((*saved)[0]->isRead, 0);
    const std::string time = (*saved)[0]->createTime.value_or("");
    EXPECT_TRUE(time.find("上午") != std::string::npos || time.find("下午") != std::string::npos) << time;

    // The second one now, and "显示" opens the message centre (no page id).
    EXPECT_EQ(ui::testing::visibleAlertMessage(), "第二条");
    ASSERT_TRUE(ui::testing::answerAlert("显示"));
    advance(1);
    EXPECT_EQ(topClass(), "SummaryViewController");
    // The payload is dropped once its page is open, so it cannot open the page a second time.
    EXPECT_TRUE(delegate->userInfoDic().isNil());
    EXPECT_FALSE(ui::testing::isAlertShowing());
}

// A burst of messages while an alert is open: only the newest few wait, and
// they come in the order they arrived.
TEST_F(PushTest, OnlyTheNewestMessagesWaitBehindAnOpenAlert) {
    // Message 0 is shown at once, and the other 1999 compete for the waiting places. The oldest
    // give way, which leaves 1995 to 1999, five messages.
    for (int i = 0; i < 2000; ++i) ui::RemoteNotifications::deliver(*app, push("第" + std::to_string(i) + "条"), false);
    advance(0.3);
    EXPECT_EQ(ui::testing::visibleAlertMessage(), "第0条");
    const auto& waiting = delegate->waitingMessages();
    ASSERT_EQ(waiting.size(), ZelvaneAppDelegate::kMaxWaitingMessages);
    EXPECT_EQ(waiting.front()["aps"]["alert"].stringValue(), "第1995条");
    EXPECT_EQ(waiting.back()["aps"]["alert"].stringValue(), "第1999条");
    // Each answer closes the current alert and brings up the next waiting message. The first pass
    // answers message 0 and finds 1995, so one more answer is needed after the loop for 1999.
    for (int i = 1995; i < 2000; ++i) {
        ASSERT_TRUE(ui::testing::answerAlert("取消"));
        advance(0.3);
        EXPECT_EQ(ui::testing::visibleAlertMessage(), "第" + std::to_string(i) + "条");
    }
    ASSERT_TRUE(ui::testing::answerAlert("取消"));
    advance(0.3);
    EXPECT_FALSE(ui::testing::isAlertShowing());
}

TEST_F(PushTest, AMessageOpenedFromOutsideOpensItsPageAndGoesToTheCarHeadUnit) {
    // The car switch is stored before the proxy starts, and the test goes on only once the head
    // unit is registered, as a message sent earlier would have no receiver.
    ns::UserDefaults::standardUserDefaults()->setObject(ns::Value("1"), "proFordSwitch");
    HSDLProxyManager::manager()->startProxy();
    auto unit = sdl::testing::HeadUnit::createWithOptions({});
    std::string error;
    ASSERT_TRUE(unit->connect(&error)) << error;
    ASSERT_TRUE(ns::Clock::runUntil([&] { return unit->isRegistered(); }, 5));
    // Opened from outside, the message goes straight to its page without an alert.
    ui::RemoteNotifications::deliver(*app, push("CA1501 已起飞", "190000"), true);
    advance(1);
    EXPECT_FALSE(ui::testing::isAlertShowing());
    EXPECT_EQ(topClass(), "SummaryViewController");
    EXPECT_EQ(app->applicationState(), ui::ApplicationState::Active);
    // Only flight status and journey pages go to the head unit.
    ui::RemoteNotifications::deliver(*app, push("CA1501 已起飞", "106002"), true);
    ASSERT_TRUE(ns::Clock::runUntil([&] { return !unit->requests("Alert").empty(); }, 5));
    const auto alerts = unit->requests("Alert");
    // Two messages were opened and one Alert request arrived, so the first one, with page 190000,
    // was not passed on.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].parameters["alertText1"].stringValue(), "CA1501 已起飞");
    // The whole text goes into the first line, and the second is left out rather than sent empty.
    // The duration is in milliseconds, so the alert stays for five seconds.
    EXPECT_FALSE(alerts[0].parameters["alertText2"].exists());
    EXPECT_EQ(alerts[0].parameters["duration"].intValue(), 5000);
}

TEST(PushLaunch, TheLaunchArgumentBecomesTheLaunchPayload) {
    std::string a0 = "zelvane", a1 = "--headless", a2 = "--push", a3 = R"({"jumpValue":"190000"})";
    // argv needs writable characters and a closing null pointer, hence the string variables
    // instead of literals.
    char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
    int argc = 4;
    auto payload = ui::RemoteNotifications::takeLaunchPush(argc, argv);
    ASSERT_TRUE(payload);
    EXPECT_EQ((*payload)["jumpValue"].stringValue(), "190000");
    // The flag and its value are taken out of the arguments, which leaves the program name and
    // --headless. Unreadable JSON below gives no payload, but both arguments are still removed:
    // three become one.
    EXPECT_EQ(argc, 2);
    std::string b2 = "--push", b3 = "not json";
    char* bad[] = {a0.data(), b2.data(), b3.data(), nullptr};
    int badc = 3;
    EXPECT_FALSE(ui::RemoteNotifications::takeLaunchPush(badc, bad));
    EXPECT_EQ(badc, 1);
}

}  // namespace shell_push_test
