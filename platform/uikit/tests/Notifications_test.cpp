#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "UIKitTestSupport.h"
#include "ns/NotificationCenter.h"
#include "ns/Settings.h"
#include "ns/testing/Fixture.h"
#include "ui/Application.h"
#include "ui/RemoteNotifications.h"
#include "ui/Testing.h"
#include "ui/ViewController.h"

namespace uikit_notifications_test {

using ui::testing::advance;

// Records the delegate's notification calls with the state they came in.
class NoticeDelegate : public ui::Responder, public ui::ApplicationDelegate {
public:
    std::vector<std::string> calls;
    std::optional<ui::InterfaceOrientationMask> mask;
    int completions = 0;

    void applicationDidReceiveLocalNotification(ui::Application& app, const ui::LocalNotification& n) override {
        calls.push_back("local " + n.alertBody + state(app));
    }
    void applicationHandleActionWithIdentifierForLocalNotification(ui::Application& app, const std::string& id,
                                                                   const ui::LocalNotification& n,
                                                                   std::function<void()> done) override {
        calls.push_back("local action " + id + " " + n.alertBody + state(app));
        done();
        ++completions;
    }
    void applicationHandleActionWithIdentifierForRemoteNotification(ui::Application& app, const std::string& id,
                                                                    const ns::Value& userInfo,
                                                                    std::function<void()> done) override {
        calls.push_back("remote action " + id + " " + userInfo["aps"]["alert"].stringValue() + state(app));
        done();
        ++completions;
    }
    std::optional<ui::InterfaceOrientationMask> applicationSupportedInterfaceOrientationsForWindow(
        ui::Application&, ui::Window*) override {
        return mask;
    }

private:
    static std::string state(ui::Application& app) {
        switch (app.applicationState()) {
            case ui::ApplicationState::Active:
                return " (active)";
            case ui::ApplicationState::Inactive:
                return " (inactive)";
            default:
                return " (background)";
        }
    }
};

class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = ui::Application::sharedApplication();
        delegate = std::make_shared<NoticeDelegate>();
        app->setDelegate(delegate);
        app->becomeActive();
    }
    // Badge and alert (or the kinds given), with "OpenCki" offering a
    // foreground "checkin" and a background "later".
    void registerSettings(ui::UserNotificationType types = ui::UserNotificationTypeBadge |
                                                           ui::UserNotificationTypeAlert) {
        auto checkin = ui::UserNotificationAction::create();
        checkin->identifier = "checkin";
        checkin->activationMode = ui::UserNotificationActivationMode::Foreground;
        auto later = ui::UserNotificationAction::create();
        later->identifier = "later";
        auto category = ui::UserNotificationCategory::create();
        category->identifier = "OpenCki";
        category->setActions({checkin, later}, ui::UserNotificationActionContext::Default);
        app->registerUserNotificationSettings({types, {category}});
    }
    static ui::LocalNotificationPtr notice(const std::string& body, double inSeconds, long badge = 0) {
        auto n = ui::LocalNotification::create();
        n->alertBody = body;
        n->fireDate = ns::Date::dateWithTimeIntervalSinceNow(inSeconds);
        n->category = "OpenCki";
        n->applicationIconBadgeNumber = badge;
        return n;
    }

    ui::ApplicationPtr app;
    std::shared_ptr<NoticeDelegate> delegate;
};

TEST_F(NotificationsTest, LocalNotificationsFireOnTheClockAndReachTheDelegateInFront) {
    registerSettings();
    auto due = notice("值机开始", 60);
    auto dropped = notice("取消的", 30);
    auto past = notice("已过时", -10);
    app->scheduleLocalNotification(due);
    app->scheduleLocalNotification(dropped);
    app->scheduleLocalNotification(past);
    app->cancelLocalNotification(dropped);
    EXPECT_EQ(app->scheduledLocalNotifications(), (std::vector<ui::LocalNotificationPtr>{due, past}));
    advance(0.1);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"local 已过时 (active)"}));
    advance(58);
    EXPECT_EQ(delegate->calls.size(), 1u);
    advance(2);
    EXPECT_EQ(delegate->calls.back(), "local 值机开始 (active)");
    EXPECT_TRUE(app->scheduledLocalNotifications().empty());
    EXPECT_TRUE(app->deliveredLocalNotifications().empty());

    // Scheduling again moves it; cancelling all stops everything.
    app->scheduleLocalNotification(due);
    app->scheduleLocalNotification(notice("另一个", 5));
    app->cancelAllLocalNotifications();
    advance(120);
    EXPECT_EQ(delegate->calls.size(), 2u);
}

TEST_F(NotificationsTest, OutsideTheProgramTheyShowAsAllowedAndOpenThroughTheUser) {
    registerSettings();
    app->resignActive();
    app->enterBackground();
    auto n = notice("值机开始", 10, 3);
    app->scheduleLocalNotification(n);
    advance(11);
    EXPECT_TRUE(delegate->calls.empty());
    EXPECT_EQ(app->applicationIconBadgeNumber(), 3);
    ASSERT_EQ(app->deliveredLocalNotifications(), (std::vector<ui::LocalNotificationPtr>{n}));

    // Opened: the delegate hears of it before the program is in front.
    EXPECT_TRUE(app->openLocalNotification(n));
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"local 值机开始 (inactive)"}));
    EXPECT_EQ(app->applicationState(), ui::ApplicationState::Active);
    EXPECT_FALSE(app->openLocalNotification(n));  // no longer shown

    // The user's kinds decide what shows: no alert, no place among the delivered.
    registerSettings(ui::UserNotificationTypeBadge);
    app->resignActive();
    app->enterBackground();
    app->presentLocalNotificationNow(notice("无提示", 0, 5));
    EXPECT_EQ(app->applicationIconBadgeNumber(), 5);
    EXPECT_TRUE(app->deliveredLocalNotifications().empty());
}

TEST_F(NotificationsTest, ActionsComeFromTheRegisteredCategoryWithTheirActivationMode) {
    registerSettings();
    app->resignActive();
    app->enterBackground();
    auto first = notice("CA1501", 0);
    auto second = notice("MU5101", 0);
    auto foreign = notice("HU7601", 0);
    foreign->category = "Delay";  // no actions
    for (const auto& n : {first, second, foreign}) app->presentLocalNotificationNow(n);
    ASSERT_EQ(app->deliveredLocalNotifications().size(), 3u);

    EXPECT_FALSE(app->openLocalNotification(foreign, "checkin"));
    EXPECT_FALSE(app->openLocalNotification(first, "unknown"));
    // A background action leaves the program where it was; a foreground one brings it up.
    EXPECT_TRUE(app->openLocalNotification(first, "later"));
    EXPECT_EQ(app->applicationState(), ui::ApplicationState::Background);
    EXPECT_TRUE(app->openLocalNotification(second, "checkin"));
    EXPECT_EQ(app->applicationState(), ui::ApplicationState::Active);
    EXPECT_EQ(app->deliveredLocalNotifications(), (std::vector<ui::LocalNotificationPtr>{foreign}));

    // The same for a push message's category.
    const ns::Value push =
        ns::Value::dictionary({{"aps", ns::Value::dictionary({{"alert", "值机提醒"}, {"category", "OpenCki"}})}});
    const ns::Value plain = ns::Value::dictionary({{"aps", ns::Value::dictionary({{"alert", "无类别"}})}});
    EXPECT_FALSE(app->performRemoteNotificationAction(plain, "checkin"));
    EXPECT_TRUE(app->performRemoteNotificationAction(push, "checkin"));
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"local action later CA1501 (background)",
                                                         "local action checkin MU5101 (inactive)",
                                                         "remote action checkin 值机提醒 (active)"}));
    EXPECT_EQ(delegate->completions, 3);
}

// A stand-in for xdg-open that writes down the arguments it was given.
std::string writeRecorder(const std::string& out) {
    const std::string path = ns::testing::testHome() + "/record-args";
    std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > " << out << ".part && mv " << out << ".part "
                        << out << "\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

std::string waitForFile(const std::string& path) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    std::filesystem::remove(path);
    return text.str();
}

TEST_F(NotificationsTest, WebAndStoreAddressesAreRecordedAndOpenOutsideOnlyWhenAsked) {
    const std::string out = ns::testing::testHome() + "/args";
    const std::string tricky = "https://www.zelvane.com/a b;touch " + ns::testing::testHome() + "/pwned";
    EXPECT_TRUE(app->canOpenURL("HTTP://example.com"));
    EXPECT_TRUE(app->openURL("http://127.0.0.1:8600/web/appstore"));
    EXPECT_TRUE(app->openURL("itms-apps://itunes.apple.com/app/id1"));
    EXPECT_FALSE(std::filesystem::exists(out));  // recorded only

    ns::Settings::shared()->setOverride("urlOpener.external", ns::Value(true));
    ns::Settings::shared()->setOverride("urlOpener.program", ns::Value(writeRecorder(out)));
    EXPECT_TRUE(app->openURL(tricky));
    EXPECT_EQ(waitForFile(out), "1\n" + tricky + "\n");  // one argument, read by no shell
    EXPECT_FALSE(std::filesystem::exists(ns::testing::testHome() + "/pwned"));
    EXPECT_TRUE(app->openURL("itms-apps://itunes.apple.com/app/id1"));
    EXPECT_EQ(waitForFile(out), "1\nhttps://itunes.apple.com/app/id1\n");
    EXPECT_EQ(app->openedSystemURLs(),
              (std::vector<std::string>{"http://127.0.0.1:8600/web/appstore", "itms-apps://itunes.apple.com/app/id1",
                                        tricky, "itms-apps://itunes.apple.com/app/id1"}));

    // A program's own handler still takes over its scheme.
    int mine = 0;
    app->registerURLHandler("https", [&mine](const std::string&) { return ++mine > 0; });
    EXPECT_TRUE(app->openURL("https://m.zelvane.com"));
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(app->openedSystemURLs().size(), 4u);
}

TEST_F(NotificationsTest, CallsTextsAndTheSettingsAreRecordedAndNeverLeaveTheProgram) {
    const std::string out = ns::testing::testHome() + "/args";
    ns::Settings::shared()->setOverride("urlOpener.external", ns::Value(true));
    ns::Settings::shared()->setOverride("urlOpener.program", ns::Value(writeRecorder(out)));
    auto app = ui::Application::sharedApplication();
    const std::vector<std::string> urls = {"tel://95583", "telprompt:4008-100-999", "sms:10086",
                                           ui::kApplicationOpenSettingsURLString, "prefs:root=LOCATION_SERVICES"};
    for (const auto& url : urls) {
        EXPECT_TRUE(app->canOpenURL(url)) << url;
        EXPECT_TRUE(app->openURL(url)) << url;
    }
    EXPECT_EQ(app->openedSystemURLs(), urls);
    EXPECT_TRUE(app->openURL("https://m.zelvane.com"));
    // Only the web address reached the desktop.
    EXPECT_EQ(waitForFile(out), "1\nhttps://m.zelvane.com\n");
}

class FixedController : public ui::ViewController {
public:
    ui::InterfaceOrientationMask mask = ui::InterfaceOrientationMaskAll;
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override { return mask; }
};

TEST_F(NotificationsTest, TheInterfaceTurnsOnlyWhereTheDelegateAndTheRootControllerAllow) {
    auto window = uikit_test::keyWindow();
    auto root = ui::ViewController::create<FixedController>();
    ui::setRootViewController(*window, root);
    using O = ui::InterfaceOrientation;

    EXPECT_EQ(app->supportedInterfaceOrientationsForWindow(window.get()), ui::InterfaceOrientationMaskAllButUpsideDown);
    EXPECT_FALSE(app->deviceOrientationDidChange(O::PortraitUpsideDown));
    EXPECT_TRUE(app->deviceOrientationDidChange(O::LandscapeLeft));
    EXPECT_EQ(app->statusBarOrientation(), O::LandscapeLeft);

    delegate->mask = ui::InterfaceOrientationMaskPortrait;
    EXPECT_FALSE(app->deviceOrientationDidChange(O::LandscapeRight));
    EXPECT_TRUE(app->deviceOrientationDidChange(O::Portrait));

    delegate->mask = ui::InterfaceOrientationMaskAll;
    root->mask = ui::InterfaceOrientationMaskPortrait;
    EXPECT_FALSE(app->deviceOrientationDidChange(O::LandscapeRight));
    EXPECT_EQ(app->statusBarOrientation(), O::Portrait);
}

TEST_F(NotificationsTest, TurningTheDeviceTellsItsObserversAndTurnsTheInterfaceWhereAllowed) {
    auto window = uikit_test::keyWindow();
    auto root = ui::ViewController::create<FixedController>();
    ui::setRootViewController(*window, root);
    auto device = ns::Device::current();
    int heard = 0;
    auto token = ns::NotificationCenter::defaultCenter()->addObserverForName(
        ns::kDeviceOrientationDidChangeNotification, nullptr, [&](const ns::Notification&) { ++heard; });

    EXPECT_EQ(device->orientation(), ns::DeviceOrientation::Portrait);
    ui::testing::turnDevice(ns::DeviceOrientation::LandscapeLeft);  // not generating: nobody hears
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(app->statusBarOrientation(), ui::InterfaceOrientation::LandscapeRight);
    device->beginGeneratingDeviceOrientationNotifications();
    ui::testing::turnDevice(ns::DeviceOrientation::FaceUp);  // flat: the interface stays
    ui::testing::turnDevice(ns::DeviceOrientation::FaceUp);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(device->orientation(), ns::DeviceOrientation::FaceUp);
    EXPECT_EQ(app->statusBarOrientation(), ui::InterfaceOrientation::LandscapeRight);
    root->mask = ui::InterfaceOrientationMaskPortrait;
    ui::testing::turnDevice(ns::DeviceOrientation::LandscapeRight);
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(device->orientation(), ns::DeviceOrientation::LandscapeRight);
    EXPECT_EQ(app->statusBarOrientation(), ui::InterfaceOrientation::LandscapeRight);  // the screen does not turn
    ns::NotificationCenter::defaultCenter()->removeObserver(token);
}

}  // namespace uikit_notifications_test
