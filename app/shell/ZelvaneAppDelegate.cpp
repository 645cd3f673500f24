#include "app/shell/ZelvaneAppDelegate.h"

#include <cstdio>

#include "ZelCore/Utils/ExtensionDataManager.h"
#include "ZelCore/Utils/FileUtil.h"
#include "ZelCore/ZelCore.h"
#include "app/services/UncaughtExceptionHandler.h"
#include "app/shell/CustomStatusBar.h"
#include "app/shell/FunctionProxy.h"
#include "app/shell/SplishViewController.h"
#include "app/shell/UIMotionWindow.h"
#include "app/shell/ZelvaneRater.h"
#include "app/storage/DbHelper.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/ZelUIStyles.h"
#include "ns/Device.h"
#include "ns/FileManager.h"
#include "ns/NotificationCenter.h"
#include "ns/Settings.h"
#include "ns/UserDefaults.h"
#include "services/WXApi.h"
#include "ui/NavigationBar.h"
#include "ui/Screen.h"

ZEL_DEFINE_CLASS(ZelvaneAppDelegate)

namespace zelvane_app_delegate_detail {

constexpr const char* kRemoteNotificationKey = "UIApplicationLaunchOptionsRemoteNotificationKey";
constexpr long kDeviceTokenApi = 8;
constexpr long kCrashLogApi = 132;

bool hasFirstRunMarker() {
    return !ns::UserDefaults::standardUserDefaults()->objectForKey(ZelvaneAppDelegate::kFirstRunMarker).isNil();
}

void hideLoading(const std::shared_ptr<ZelService>& service) {
    if (service && service->loadingStyle() != 0)
        LoadingView::getInstance()->hiddenLoading(service);
    else
        LoadingView::getInstance()->hiddenActivityIndicator();
}

}  // namespace zelvane_app_delegate_detail

std::shared_ptr<ZelvaneAppDelegate> ZelvaneAppDelegate::sharedAppDelegate() {
    auto* app = ui::Application::live();
    return app ? std::dynamic_pointer_cast<ZelvaneAppDelegate>(app->delegate()) : nullptr;
}

bool ZelvaneAppDelegate::applicationDidFinishLaunchingWithOptions(ui::Application& application,
                                                                  const ns::Value& launchOptions) {
    using namespace zelvane_app_delegate_detail;
    storeBrightness();
    step("brightness");

    if (ns::Device::current()->isSystemVersionAtLeast("9")) {
        installQuickActions(application);
        step("quickActions");
    }

    ExtensionDataManager::setGroups(kAppGroup);
    step("appGroup");

    if (wc::Session::isSupported()) {
        auto session = wc::Session::defaultSession();
        session->setDelegate(std::dynamic_pointer_cast<wc::SessionDelegate>(self<ZelvaneAppDelegate>()));
        session->activateSession();
        step("watchSession");
    }

    auto core = ZelCore::sharedInstance();
    core->setRpVer(std::string(kProtocolVersion));
    core->setRcVer(std::string(kClientVersion));
    core->setRcChannel(std::string(kChannel));
    step("core");

    wx::Api::registerApp(ns::Settings::shared()->string("weChat.appId"));
    step("weChat");

    // The bar-code reader's view class is looked up once, as the reader kit needs.
    (void)ns::Class::named("ZBarReaderView");
    UncaughtExceptionHandler::InstallUncaughtExceptionHandlerWithDelegate(self<ZelvaneAppDelegate>());
    step("crashHandler");

    refreshDatabases();
    step("databases");

    if (!hasFirstRunMarker()) {
        const std::string maps = FileUtil::documentPath(kMapDataFolder);
        auto files = ns::FileManager::defaultManager();
        if (files->fileExistsAtPath(maps)) files->removeItemAtPath(maps);
        step("mapData");
    }

    application.setStatusBarOrientation(ui::InterfaceOrientation::Portrait);

    window_ = UIMotionWindow::createWithFrame(ui::Screen::mainScreen()->bounds());
    window_->setBackgroundColor(ui::Color::clearColor());
    if (!customStatusBar_)
        customStatusBar_ = CustomStatusBar::createWithFrame({0, 0, ui::Screen::mainScreen()->bounds().size.width, 20});
    step("window");

    if (launchOptions.isDictionary()) {
        notificationUserInfo_ = launchOptions[kRemoteNotificationKey];
        step("launchPush");
    }

    chooseFirstScreen();

    auto spin = myspin::ServerSDK::sharedInstance();
    spin->setLogLevel(0, 511);
    spin->setDelegate(std::dynamic_pointer_cast<myspin::ServerSDKDelegate>(self<ZelvaneAppDelegate>()));
    const ns::Value& url = launchOptions[ui::kApplicationLaunchOptionsURLKey];
    spin->setLaunchURL(url.isString() ? std::optional<std::string>(url.stringValue()) : std::nullopt);
    spin->start();
    step("mySpin");

    window_->makeKeyAndVisible();
    step("visible");

    registerForPush(application);
    step("push");

    styleBars(application);
    step("bars");

    ZelvaneRater::sharedInstance()->prepareToRate();
    step("rater");
    return true;
}

void ZelvaneAppDelegate::storeBrightness() {
    auto defaults = ns::UserDefaults::standardUserDefaults();
    defaults->setDouble(ui::Screen::mainScreen()->brightness(), kBrightnessKey);
    defaults->synchronize();
}

void ZelvaneAppDelegate::restoreBrightness() {
    ui::Screen::mainScreen()->setBrightness(ns::UserDefaults::standardUserDefaults()->doubleForKey(kBrightnessKey));
}

void ZelvaneAppDelegate::installQuickActions(ui::Application& application) {
    application.setShortcutItems({
        {"Checkin", "手机选座", "", "3DTouch_checkin", ns::Value()},
        {"SearchFlightStatus", "航班动态", "", "3DTouch_flightstatus", ns::Value()},
    });
}

void ZelvaneAppDelegate::refreshDatabases() {
    // The cache, primary, message, trip, journey and bank-city databases by
    // their version markers.
    DbHelper::installDatabasesAtLaunch();
}

void ZelvaneAppDelegate::chooseFirstScreen() {
    using namespace zelvane_app_delegate_detail;
    const bool installed = LocalDataManager::isIdentifierPresent(LocalDataManager::getClientID());
    if (!hasFirstRunMarker() || !installed) {
        auto files = ns::FileManager::defaultManager();
        for (const char* name : {"searchFlightByCode.txt", "searchFlightByPlace.txt"}) {
            const std::string path = FileUtil::documentPath(name);
            if (files->fileExistsAtPath(path)) files->removeItemAtPath(path);
        }
        LocalDataManager::setNewFunction();
        ui::setRootViewController(*window_, SplishViewController::create());
        step("splash");
        return;
    }
    FunctionProxy::openHomepageInWindow(*window_);
    step("home");
    if (isFordSurported()) {
        startFordProxy();
        step("carProxy");
    }
}

void ZelvaneAppDelegate::registerForPush(ui::Application& application) {
    constexpr ui::UserNotificationType kAll =
        ui::UserNotificationTypeBadge | ui::UserNotificationTypeSound | ui::UserNotificationTypeAlert;
    // The settings form came with system 8; the categories come with the push entries.
    if (ns::Device::current()->isSystemVersionAtLeast("8")) application.registerUserNotificationSettings({kAll, {}});
    application.registerForRemoteNotifications();
}

void ZelvaneAppDelegate::styleBars(ui::Application& application) {
    if (ns::Device::current()->isSystemVersionAtLeast("7")) {
        application.setStatusBarStyle(ui::StatusBarStyle::LightContent);
        ui::NavigationBar::setAppearance(
            {ZelUIStyles::navBarTitColor(), ns::Value::dictionary({{"NSForegroundColorAttributeName", "#ffffff"}})});
    } else {
        ui::NavigationBar::setAppearance(
            {std::nullopt,
             ns::Value::dictionary({{"NSForegroundColorAttributeName", "#ffffff"}, {"NSFontAttributeName", 18}})});
    }
}

void ZelvaneAppDelegate::applicationDidBecomeActive(ui::Application& application) {
    storeBrightness();
    application.setApplicationIconBadgeNumber(0);
    ns::NotificationCenter::defaultCenter()->postNotificationName(
        kResumeAnimations, nullptr, ns::Value::dictionary({{kResumeAnimations, kResumeAnimations}}));
}

void ZelvaneAppDelegate::applicationWillResignActive(ui::Application&) { restoreBrightness(); }

void ZelvaneAppDelegate::applicationWillTerminate(ui::Application&) { restoreBrightness(); }

void ZelvaneAppDelegate::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->showLoadingWithService(service);
}

void ZelvaneAppDelegate::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    using namespace zelvane_app_delegate_detail;
    if (service && service->serviceType() == kDeviceTokenApi) {
        const ns::Value& code = service->data()["presp"]["pdata"]["resCode"];
        std::fprintf(stderr, "device token upload %s\n",
                     !code.isNil() && code.intValue() == 0 ? "succeeded" : "failed");
    } else if (service && service->serviceType() == kCrashLogApi) {
        UncaughtExceptionHandler::removeCrashLogFileIfConfirmed(service);
    } else {
        handleWatchReply(service);
    }
    hideLoading(service);
}

void ZelvaneAppDelegate::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr&) {
    zelvane_app_delegate_detail::hideLoading(service);
}

void ZelvaneAppDelegate::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    zelvane_app_delegate_detail::hideLoading(service);
}

void ZelvaneAppDelegate::homePageIsValid() {
    if (homePageIsValid_) return;
    homePageIsValid_ = true;
    auto url = std::move(openUrl_);
    auto push = std::move(notificationUserInfo_);
    openUrl_.reset();
    notificationUserInfo_ = ns::Value();
    if (url)
        handleUrl(*url);
    else if (push.isDictionary())
        processMessage(push);
}

void ZelvaneAppDelegate::processMessage(const ns::Value&) { std::fprintf(stderr, "push message not handled\n"); }

void ZelvaneAppDelegate::showStatusMessage(const std::string& message) {
    if (customStatusBar_) customStatusBar_->showStatusMessage(message);
}
