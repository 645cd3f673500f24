/*
 * Drives the shared ServiceUI interface and looks for the effects in the places a user would meet
 * them: the window, the loading view, the network indicator, the alert on screen and the
 * navigation root. The fixture installs one ZelServiceUI as ServiceUI::shared() before each test.
 * Test bodies mostly call through that interface and keep the concrete object for reading its
 * count of pending alerts. Time moves only when a test advances the test clock, so timed effects
 * are checked without real waiting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NoticesTestSupport.h"
#include "ZelCore/Network/ZelService.h"
#include "app/services/ServiceUI.h"
#include "app/shell/HomepageTabController.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/ZelServiceUI.h"
#include "ns/Settings.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/Testing.h"
#include "ui/TestingControllers.h"

namespace service_ui_test {

// Stands in for the splash screen while the shell has none.
class SplashStandIn : public ns::Object, public ZelServiceDelegate {
    ZEL_OBJECT(SplashStandIn, ns::Object)
};

class OtherDelegate : public ns::Object, public ZelServiceDelegate {
    ZEL_OBJECT(OtherDelegate, ns::Object)
};

// Has no ns::Object base and so no registered class name; the splash check has to answer false for
// it instead of relying on a class lookup.
class PlainDelegate : public ZelServiceDelegate {};

}  // namespace service_ui_test

// Registered under a name that differs from the C++ one. The splash test asks for an instance by
// ZelServiceUI::kSplashScreenClass, so this string and that constant have to agree.
ZEL_DEFINE_CLASS_NAMED(service_ui_test::SplashStandIn, "SplishViewController")
ZEL_DEFINE_CLASS(service_ui_test::OtherDelegate)

namespace service_ui_test {

struct Routing : notices_testing::NoticesTest {
    // gtest builds a new fixture for each test, so each one starts with its own ZelServiceUI.
    std::shared_ptr<ZelServiceUI> zelUI = std::make_shared<ZelServiceUI>();
    void SetUp() override {
        // This override replaces the base version, so the base set-up has to be called by hand.
        NoticesTest::SetUp();
        ServiceUI::setShared(zelUI);
    }
    // Builds a call that differs from the others in its loading style alone; the service type is
    // the same for all of them.
    static std::shared_ptr<ZelService> call(long style) {
        auto service = ZelService::create();
        service->setLoadingStyle(style);
        service->setServiceType(59);
        return service;
    }
    static bool indicatorOn() { return ui::Application::sharedApplication()->isNetworkActivityIndicatorVisible(); }
};

TEST_F(Routing, NoticeIsTheTwoSecondNotice) {
    ServiceUI::shared()->showNotice("请检查网络设置");
    auto notice = CustomAlertView::getInstance();
    EXPECT_EQ(notice->messageLabel()->text(), "请检查网络设置");
    EXPECT_EQ(notice->superview(), window.get());
    // Moves past the two seconds of display with 1.1 seconds to spare, after which the notice must
    // have left its superview.
    ui::testing::advance(3.1);
    EXPECT_EQ(notice->superview(), nullptr);
}

TEST_F(Routing, LoadingFollowsTheCallsStyle) {
    auto ui = ServiceUI::shared();
    auto first = call(1);
    auto second = call(2);
    // Two calls overlap with different non-zero styles but share one loading view and one
    // indicator, so both have to stay on until the last call is hidden.
    ui->showLoading(first);
    ui->showLoading(second);
    EXPECT_TRUE(LoadingView::getInstance()->isLoading());
    EXPECT_TRUE(indicatorOn());
    ui->hideLoading(first);
    EXPECT_TRUE(LoadingView::getInstance()->isLoading());  // the second still runs
    ui->hideLoading(second);
    EXPECT_FALSE(LoadingView::getInstance()->isLoading());
    EXPECT_FALSE(indicatorOn());

    // Style 0 lights the network indicator without bringing up the loading view.
    auto quiet = call(0);
    ui->showLoading(quiet);
    EXPECT_FALSE(LoadingView::getInstance()->isLoading());
    EXPECT_TRUE(indicatorOn());
    ui->hideActivityIndicator();
    EXPECT_FALSE(indicatorOn());
    ui::testing::advance(1);
}

TEST_F(Routing, AlertTapsComeBackWithTheTagAndIndex) {
    struct Tap {
        long tag, index;
    };
    std::vector<Tap> taps;
    // Holds taps by reference, so the alerts using it are answered before the test ends.
    auto record = [&taps](long tag, long index) { taps.push_back({tag, index}); };

    ServiceUI::shared()->showAlert("", "请先升级", {"确定"}, 10000, record);
    EXPECT_EQ(ui::testing::visibleAlertTitle(), "");
    EXPECT_EQ(ui::testing::visibleAlertMessage(), "请先升级");
    EXPECT_EQ(zelUI->pendingAlertCount(), 1u);
    // The alert counts as pending until a button is pressed; the answer delivers the tap and takes
    // the count from 1 back to 0.
    ASSERT_TRUE(ui::testing::answerAlert("确定"));
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].tag, 10000);
    EXPECT_EQ(taps[0].index, 0);
    EXPECT_EQ(zelUI->pendingAlertCount(), 0u);

    ServiceUI::shared()->showAlert("提示", "是否拨打", {"取消", "拨打"}, 7, record);
    EXPECT_EQ(ui::testing::visibleAlertTitle(), "提示");
    ASSERT_TRUE(ui::testing::answerAlert("拨打"));
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[1].tag, 7);
    // The index is the button's position in the list passed in: with {"取消", "拨打"} the second
    // button gives 1.
    EXPECT_EQ(taps[1].index, 1);
}

TEST_F(Routing, AlertWithoutAListenerStillCloses) {
    // With a null callback there is nobody to tell, but the press must still close the alert and
    // drop its pending entry.
    ServiceUI::shared()->showAlert("", "网络忙请稍候！", {"确定"}, 3, nullptr);
    EXPECT_TRUE(ui::testing::answerAlert("确定"));
    EXPECT_FALSE(ui::testing::isAlertShowing());
    EXPECT_EQ(zelUI->pendingAlertCount(), 0u);
}

TEST_F(Routing, SplashScreenIsKnownByItsClassName) {
    auto splash = notices_testing::instanceNamed<SplashStandIn, ZelServiceDelegate>(ZelServiceUI::kSplashScreenClass);
    ASSERT_TRUE(splash);
    auto ui = ServiceUI::shared();
    EXPECT_TRUE(ui->isSplashScreen(splash));
    // The three refusals differ: a class registered under another name, a delegate with no ns
    // class, and no delegate at all.
    EXPECT_FALSE(ui->isSplashScreen(std::make_shared<OtherDelegate>()));
    EXPECT_FALSE(ui->isSplashScreen(std::make_shared<PlainDelegate>()));
    EXPECT_FALSE(ui->isSplashScreen(nullptr));
}

TEST_F(Routing, PushIsOpenAsTheSystemTells) {
    auto app = ui::Application::sharedApplication();
    auto ui = ServiceUI::shared();
    EXPECT_FALSE(ui->pushIsOpen());
    app->registerForRemoteNotifications();
    EXPECT_TRUE(ui->pushIsOpen());

    // Before system 8 the enabled kinds decide.
    ns::Settings::shared()->setOverride("systemVersion", ns::Value("7.1"));
    // The remote registration made above still stands, yet the answer turns false because no
    // notification kind has been enabled.
    EXPECT_FALSE(ui->pushIsOpen());
    app->registerUserNotificationSettings({ui::UserNotificationTypeSound, {}});
    EXPECT_TRUE(ui->pushIsOpen());
    app->registerUserNotificationSettings({ui::UserNotificationTypeNone, {}});
    EXPECT_FALSE(ui->pushIsOpen());
}

TEST_F(Routing, BackToHomeOpensTheHome) {
    ServiceUI::shared()->backToHome(false);
    auto root = std::dynamic_pointer_cast<ui::NavigationController>(ui::rootViewController(*window));
    ASSERT_TRUE(root);
    // Compares identity: the bottom controller of the stack has to be the shared homepage itself,
    // not another instance of its class.
    EXPECT_EQ(root->viewControllers().front(), HomepageTabController::sharedHomepage());
}

TEST_F(Routing, OpenURLGoesToTheApplication) {
    std::vector<std::string> opened;
    ui::Application::sharedApplication()->registerURLHandler("itms-apps", [&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    ServiceUI::shared()->openURL("itms-apps://itunes.example/app/zelvane");
    // Comparing the whole vector checks both that the address arrives unchanged and that the
    // handler ran exactly once.
    EXPECT_EQ(opened, std::vector<std::string>{"itms-apps://itunes.example/app/zelvane"});
}

}  // namespace service_ui_test
