/*
 * Starts the program and handles its system events, push messages and service replies. Launch
 * prepares storage, libraries and the window, chooses the splash or the home page, and only then
 * registers for push. A push that arrives while running is opened, shown as an alert or queued,
 * depending on the application state and on userInfoDic_, which holds the message of the open
 * alert. A push or URL kept from before the home page is ready waits until homePageIsValid is
 * called. Requests sent from here name this object as their delegate, and serviceDidFinishLoad
 * sorts the replies by service type.
 */
#include "app/car/HSDLProxyManager.h"
#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/shell/ZelvaneAppDelegate.h"

#include <cstdio>

#include "ZelCore/Utils/ExtensionDataManager.h"
#include "ZelCore/Utils/FileUtil.h"
#include "ZelCore/ZelCore.h"
#include "app/services/CommonUtil.h"
#include "app/services/UncaughtExceptionHandler.h"
#include "app/services/ZelRequestHandler.h"
#include "app/shell/CustomStatusBar.h"
#include "app/shell/FunctionProxy.h"
#include "app/shell/HomepageTabController.h"
#include "app/shell/Message.h"
#include "app/shell/SplishViewController.h"
#include "app/shell/UIMotionWindow.h"
#include "app/shell/ViewControllerManager.h"
#include "app/shell/ZelvaneRater.h"
#include "app/storage/DbHelper.h"
#include "app/storage/LocalDataManager.h"
#include "app/storage/MessageHelper.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/ZelUIStyles.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/home/HomePageViewController.h"
#include "app/services/ZelUtil.h"
#include "app/shell/HomeTableMenusView.h"
#include "ns/DateFormatter.h"
#include "ns/Device.h"
#include "ns/Dispatch.h"
#include "ns/FileManager.h"
#include "ns/Json.h"
#include "ns/Log.h"
#include "ns/NotificationCenter.h"
#include "ns/Settings.h"
#include "ns/String.h"
#include "ns/UserDefaults.h"
#include "services/WXApi.h"
#include "ui/NavigationBar.h"
#include "ui/RemoteNotifications.h"
#include "ui/Screen.h"

ZEL_DEFINE_CLASS(ZelvaneAppDelegate)

namespace zelvane_app_delegate_detail {

constexpr const char* kRemoteNotificationKey = "UIApplicationLaunchOptionsRemoteNotificationKey";
// These numbers go out as "API" in the requests. The first two are also matched against
// serviceType when a reply comes in; a read-state reply has no branch of its own there.
constexpr long kDeviceTokenApi = 8;
constexpr long kCrashLogApi = 132;
constexpr long kReadStateApi = 13;
constexpr int kReadStateOpened = 2;
// Index 0 is the cancel button, so 1 is the first of the other buttons passed in showMessageAlert.
constexpr long kShowButton = 1;

// The alert text of a payload ("" when there is none).
std::string alertText(const ns::Value& userInfo) {
    const ns::Value& alert = userInfo["aps"]["alert"];
    // The push format also allows a dictionary as the alert; only the plain string form gives a
    // text here.
    return alert.isString() ? alert.stringValue() : std::string();
}

// Car head-unit pages: flight status and journey detail.
bool isCarPage(const std::string& page) { return page == "106002" || page == "101101"; }

bool hasFirstRunMarker() {
    // Only the presence of the marker counts, not its value. Launch asks twice, for the map data
    // and for the first screen.
    return !ns::UserDefaults::standardUserDefaults()->objectForKey(ZelvaneAppDelegate::kFirstRunMarker).isNil();
}

void hideLoading(const std::shared_ptr<ZelService>& service) {
    // A loading style other than 0 is hidden for its own service; style 0 or no service at all
    // hides the general activity indicator.
    if (service && service->loadingStyle() != 0)
        LoadingView::getInstance()->hiddenLoading(service);
    else
        LoadingView::getInstance()->hiddenActivityIndicator();
}

}  // namespace zelvane_app_delegate_detail

std::shared_ptr<ZelvaneAppDelegate> ZelvaneAppDelegate::sharedAppDelegate() {
    auto* app = ui::Application::live();
    // Null when no application is live or when its delegate is of another class, so callers have
    // to check.
    return app ? std::dynamic_pointer_cast<ZelvaneAppDelegate>(app->delegate()) : nullptr;
}

bool ZelvaneAppDelegate::applicationDidFinishLaunchingWithOptions(ui::Application& application,
                                                                  const ns::Value& launchOptions) {
    using namespace zelvane_app_delegate_detail;
    // First of all, so that a value is stored before restoreBrightness can ever read it.
    storeBrightness();
    step("brightness");

    // Home-screen quick actions exist from iOS 9 on.
    if (ns::Device::current()->isSystemVersionAtLeast("9")) {
        installQuickActions(application);
        step("quickActions");
    }

    ExtensionDataManager::setGroups(kAppGroup);
    step("appGroup");

    if (wc::Session::isSupported()) {
        auto session = wc::Session::defaultSession();
        // The delegate has to be in place before activation, because the session reports the
        // result of the activation to it.
        session->setDelegate(std::dynamic_pointer_cast<wc::SessionDelegate>(self<ZelvaneAppDelegate>()));
        session->activateSession();
        step("watchSession");
    }

    ZelUtil::setMenuTitleHandler([] { HomeTableMenusView::getInstance()->changeMenuTitle(); });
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

    // Done before chooseFirstScreen, so the databases are installed before the home page is built.
    refreshDatabases();
    step("databases");

    // Without the marker this counts as a first run, and a map folder left in the documents is
    // removed. chooseFirstScreen tests the same marker and goes to the splash screen in that case.
    if (!hasFirstRunMarker()) {
        const std::string maps = FileUtil::documentPath(kMapDataFolder);
        auto files = ns::FileManager::defaultManager();
        if (files->fileExistsAtPath(maps)) files->removeItemAtPath(maps);
        step("mapData");
    }

    application.setStatusBarOrientation(ui::InterfaceOrientation::Portrait);

    // The window has to exist before chooseFirstScreen, which dereferences it to set the root.
    window_ = UIMotionWindow::createWithFrame(ui::Screen::mainScreen()->bounds());
    window_->setBackgroundColor(ui::Color::clearColor());
    if (!customStatusBar_)
        customStatusBar_ = CustomStatusBar::createWithFrame({0, 0, ui::Screen::mainScreen()->bounds().size.width, 20});
    step("window");

    // A plain start has no options. A push payload is only kept here, and must be kept before the
    // home page is opened, because homePageIsValid takes it from this field.
    if (launchOptions.isDictionary()) {
        notificationUserInfo_ = launchOptions[kRemoteNotificationKey];
        step("launchPush");
    }

    chooseFirstScreen();

    auto spin = myspin::ServerSDK::sharedInstance();
    spin->setLogLevel(0, 511);
    spin->setDelegate(std::dynamic_pointer_cast<myspin::ServerSDKDelegate>(self<ZelvaneAppDelegate>()));
    const ns::Value& url = launchOptions[ui::kApplicationLaunchOptionsURLKey];
    // The delegate and the launch URL are set before start, so the kit does not begin without
    // them. A URL entry that is not a string counts as no URL.
    spin->setLaunchURL(url.isString() ? std::optional<std::string>(url.stringValue()) : std::nullopt);
    spin->start();
    step("mySpin");

    // Shown only after the first screen has been chosen, so the user does not see an empty window.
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
    // Written out at once, so the value is still there if the program ends suddenly.
    defaults->synchronize();
}

void ZelvaneAppDelegate::restoreBrightness() {
    // Brings back the level saved at launch or at the last activation, which undoes a brightness
    // change made while the program was in front.
    ui::Screen::mainScreen()->setBrightness(ns::UserDefaults::standardUserDefaults()->doubleForKey(kBrightnessKey));
}

void ZelvaneAppDelegate::installQuickActions(ui::Application& application) {
    // The titles read "seat selection by phone" and "flight status". The call passes the whole
    // list of actions, so a new one has to be added here.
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
    // Both the marker and a client ID are needed for the home page; if either is missing the
    // splash screen comes first.
    if (!hasFirstRunMarker() || !installed) {
        auto files = ns::FileManager::defaultManager();
        // The two saved flight-search files are removed on this path, each only if it exists.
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
    // The car proxy is started here only together with the home page; the splash path has returned
    // by now.
    if (isFordSurported()) {
        startFordProxy();
        step("carProxy");
    }
}

// Both ways end in registerForRemoteNotifications: older systems call it here, newer ones in
// applicationDidRegisterUserNotificationSettings, once the settings have been answered.
void ZelvaneAppDelegate::registerForPush(ui::Application& application) {
    // The settings form came with system 8; before it the types go straight to the registration.
    if (ns::Device::current()->isSystemVersionAtLeast("8"))
        registerSettingsAndCategories(application);
    else
        application.registerForRemoteNotifications();
}

void ZelvaneAppDelegate::registerSettingsAndCategories(ui::Application& application) {
    constexpr ui::UserNotificationType kAll =
        ui::UserNotificationTypeBadge | ui::UserNotificationTypeSound | ui::UserNotificationTypeAlert;
    auto checkin = ui::UserNotificationAction::create();
    checkin->identifier = "checkin";
    // The title reads "check-in".
    checkin->title = "值机";
    // Foreground mode opens the program when the action is tapped, which is all the action has to
    // do.
    checkin->activationMode = ui::UserNotificationActivationMode::Foreground;
    checkin->authenticationRequired = false;
    std::vector<ns::ObjectPtr> categories;
    for (const char* id : {"OpenCki", "Issue", "Arrive", "CheckinSucc", "Delay"}) {
        auto category = ui::UserNotificationCategory::create();
        category->identifier = id;
        // Five categories are registered, but only this one carries the check-in button; the
        // others are plain notifications.
        if (category->identifier == "OpenCki")
            category->setActions({checkin}, ui::UserNotificationActionContext::Default);
        categories.push_back(category);
    }
    application.registerUserNotificationSettings({kAll, std::move(categories)});
}

void ZelvaneAppDelegate::applicationDidRegisterUserNotificationSettings(ui::Application& application,
                                                                        const ui::UserNotificationSettings&) {
    application.registerForRemoteNotifications();
}

void ZelvaneAppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(ui::Application&,
                                                                                     const ns::Data& deviceToken) {
    using namespace zelvane_app_delegate_detail;
    // The printed form of the token is reduced to its digits: "<12ab 34cd>" loses the brackets at
    // both ends, then the inner space, and becomes "12ab34cd".
    std::string token = ui::RemoteNotifications::description(deviceToken);
    while (!token.empty() && (token.front() == '<' || token.front() == '>')) token.erase(0, 1);
    while (!token.empty() && (token.back() == '<' || token.back() == '>')) token.pop_back();
    std::erase(token, ' ');
    auto defaults = ns::UserDefaults::standardUserDefaults();
    // Saved whether or not it can be uploaded, so the token is not lost while there is no client
    // ID yet.
    defaults->setObject(ns::Value(token), kDeviceTokenKey);
    defaults->synchronize();
    const auto clientId = LocalDataManager::getClientID();
    // An ID of a single character is treated like a missing one, and nothing is uploaded.
    // Otherwise the token goes out along with whether push is switched on, as 1 or 0.
    if (clientId && clientId->size() > 1) {
        ZelRequestHandler::invoke(
            ns::Value::dictionary({{"API", kDeviceTokenApi}, {"APIKey", "API_SYSTEM_UPDEVICETOKEN"}}),
            ns::Value::dictionary(
                {{"deviceToken", token}, {"isIosNotificationOpened", CommonUtil::pushIsOpen() ? 1 : 0}}),
            self<ZelvaneAppDelegate>(), 0);
    }
}

void ZelvaneAppDelegate::applicationDidFailToRegisterForRemoteNotificationsWithError(ui::Application&,
                                                                                     const ns::Error& error) {
    // A failure is only logged: launch is not affected, and a token saved earlier stays in the
    // defaults.
    ns::logWarning("push registration failed: %s\n", error.localizedDescription().c_str());
}

void ZelvaneAppDelegate::applicationHandleActionWithIdentifierForRemoteNotification(
    ui::Application&, const std::string&, const ns::Value&, std::function<void()> completionHandler) {
    // The "checkin" action only brings the program to the front.
    if (completionHandler) completionHandler();
}

void ZelvaneAppDelegate::applicationDidReceiveLocalNotification(ui::Application&,
                                                                const ui::LocalNotification& notification) {
    ns::logInfo("local notification: %s\n", ns::escapedForLog(notification.alertBody).c_str());
}

void ZelvaneAppDelegate::applicationHandleActionWithIdentifierForLocalNotification(
    ui::Application&, const std::string&, const ui::LocalNotification&, std::function<void()> completionHandler) {
    // The system waits for this handler, so it is called although there is nothing else to do.
    if (completionHandler) completionHandler();
}

std::optional<ui::InterfaceOrientationMask> ZelvaneAppDelegate::applicationSupportedInterfaceOrientationsForWindow(
    ui::Application&, ui::Window*) {
    // Portrait for every window, in line with the status bar orientation set at launch.
    return ui::InterfaceOrientationMaskPortrait;
}

void ZelvaneAppDelegate::applicationDidReceiveRemoteNotification(ui::Application& application,
                                                                 const ns::Value& userInfo) {
    using namespace zelvane_app_delegate_detail;
    application.setApplicationIconBadgeNumber(0);
    const std::string text = alertText(userInfo);
    // Outside the active state the message is opened directly. In the active state the user is
    // asked first, and a second message that arrives during the question is queued.
    if (application.applicationState() != ui::ApplicationState::Active) {
        processMessage(userInfo);
    } else if (userInfoDic_.isNil()) {
        showMessageAlert(userInfo);
    } else {
        // Another alert is open: this one waits its turn instead of being lost.
        if (waitingMessages_.size() == kMaxWaitingMessages) waitingMessages_.pop_front();
        // At kMaxWaitingMessages the oldest entry has just been dropped, so the queue never grows
        // past that limit and the newest message is kept.
        waitingMessages_.push_back(userInfo);
    }
    const std::string page = userInfo["jumpValue"].stringValue();
    // The car display gets the text in addition to the handling above, whatever the application
    // state. It needs a car page such as "106002", a text that is not empty and a stored switch of
    // exactly "1"; a missing switch counts as off.
    if (isCarPage(page) && !text.empty() &&
        ns::UserDefaults::standardUserDefaults()->stringForKey(kCarSwitchKey) == std::optional<std::string>("1"))
        HSDLProxyManager::manager()->showAlertWithString(text, std::nullopt, std::nullopt);
}

void ZelvaneAppDelegate::showMessageAlert(const ns::Value& userInfo) {
    using namespace zelvane_app_delegate_detail;
    // Besides keeping the message for the button handler, a value here marks an alert as open,
    // which sends later arrivals to the queue.
    userInfoDic_ = userInfo;
    const ns::Value& title = userInfo["title"];
    // The fallback title reads "notice", and the buttons read "cancel" and "show".
    auto alert = UIAlertViewUtil::showAlertViewWithTitle(title.isString() ? title.stringValue() : std::string("通知"),
                                                         alertText(userInfo), self<ZelvaneAppDelegate>(),
                                                         std::string("取消"), {"显示"});
    // The tag lets the click handler tell this alert from others that report to the same delegate.
    if (alert) alert->setTag(kMessageAlertTag);
}

void ZelvaneAppDelegate::alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) {
    using namespace zelvane_app_delegate_detail;
    if (alert.tag() != kMessageAlertTag) return;
    // The message is taken out and the field set to nil before it is handled, so the alert counts
    // as closed during processMessage or saveMessage. The explicit nil is needed because a
    // moved-from value is not sure to be empty.
    ns::Value message = std::move(userInfoDic_);
    userInfoDic_ = ns::Value();
    if (index == kShowButton)
        processMessage(message);
    else
        saveMessage(message);
    // The field is tested again because handling the message may have opened a new alert; then the
    // queue waits for that one. One entry is taken per closed alert, in order of arrival.
    if (!waitingMessages_.empty() && userInfoDic_.isNil()) {
        ns::Value next = std::move(waitingMessages_.front());
        waitingMessages_.pop_front();
        // After this alert has gone.
        std::weak_ptr<ZelvaneAppDelegate> weak = self<ZelvaneAppDelegate>();
        ns::dispatchAsync(ns::mainQueue(), [weak, next] {
            if (auto me = weak.lock()) me->showMessageAlert(next);
        });
    }
}

std::string ZelvaneAppDelegate::savedMessageTime(const ns::Date& date) {
    // The hour comes from the 24-hour pattern, so "09" reads as 9. Hours 0 to 11 get the word for
    // morning and 12 to 23 the word for afternoon, while the time itself stays in 24-hour form:
    // half past two ends in 下午14:30.
    const int hour = ns::Value(ns::DateFormatter("HH").stringFromDate(date)).intValue();
    return ns::DateFormatter(hour < 12 ? "yyyy年MM月dd日上午HH:mm" : "yyyy年MM月dd日下午HH:mm").stringFromDate(date);
}

bool ZelvaneAppDelegate::saveMessage(const ns::Value& userInfo) {
    auto message = Message::create();
    message->createTime = savedMessageTime(ns::Date::now());
    message->message = zelvane_app_delegate_detail::alertText(userInfo);
    message->isRead = 1;
    const bool saved = MessageHelper().insert(*message);
    // The badge on the program icon is cleared whether or not the insert worked.
    if (auto* app = ui::Application::live()) app->setApplicationIconBadgeNumber(0);
    // The count is announced only after a successful insert and with a client ID present.
    if (saved && LocalDataManager::isIdentifierPresent(LocalDataManager::getClientID())) {
        MessageHelper helper;
        const auto sid = LocalDataManager::getSID();
        // A session ID longer than one character selects queryAll; otherwise the narrower query is
        // used. If the query gives no result, the count is 0.
        const auto unread = sid && sid->size() > 1 ? helper.queryAll(false) : helper.query(1, false);
        const std::size_t count = unread ? unread->size() : 0;
        // A notification's object is an object here, so the count text rides in the user info.
        ns::NotificationCenter::defaultCenter()->postNotificationName(
            kBadgeNotification, nullptr, ns::Value::dictionary({{"count", std::to_string(count)}}));
    }
    return saved;
}

void ZelvaneAppDelegate::styleBars(ui::Application& application) {
    // The light status bar style exists from iOS 7 on. That branch also sets a bar colour, while
    // older systems get only the white title and a font size.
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
    // Stores the level anew on each activation, so a change the user made elsewhere is what the
    // next restore brings back.
    storeBrightness();
    application.setApplicationIconBadgeNumber(0);
    HomePageViewController::getInstance()->refreshDataIfInFront();
    ns::NotificationCenter::defaultCenter()->postNotificationName(
        kResumeAnimations, nullptr, ns::Value::dictionary({{kResumeAnimations, kResumeAnimations}}));
}

// Leaving the front and ending both give the stored brightness back; applicationDidBecomeActive
// stores it again on return.
void ZelvaneAppDelegate::applicationWillResignActive(ui::Application&) { restoreBrightness(); }

void ZelvaneAppDelegate::applicationWillTerminate(ui::Application&) { restoreBrightness(); }

void ZelvaneAppDelegate::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    // Each start is matched by one of the three callbacks below, and each of them hides the
    // loading view and ends the watch call.
    LoadingView::getInstance()->showLoadingWithService(service);
}

void ZelvaneAppDelegate::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    using namespace zelvane_app_delegate_detail;
    if (service && service->serviceType() == kDeviceTokenApi) {
        const ServerReply r(service->data());
        const ns::Value& code = r.success()["resCode"];
        // The upload counts as successful only if the reply itself succeeded and its resCode is 0.
        // The result is just logged; nothing is sent again from here.
        ns::logDebug("device token upload %s\n",
                     r.succeeded() && reply_values::code(code) == 0 ? "succeeded" : "failed");
    } else if (service && service->serviceType() == kCrashLogApi) {
        // The crash log is passed on together with its reply, and is removed only if that confirms
        // it.
        UncaughtExceptionHandler::removeCrashLogFileIfConfirmed(service);
    } else {
        // All other types come here, and so does a null service, so the handler has to cope with
        // both.
        handleWatchReply(service);
    }
    hideLoading(service);
    watchCallEnded(service);
}

void ZelvaneAppDelegate::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                     const ns::ErrorPtr& error) {
    zelvane_app_delegate_detail::hideLoading(service);
    // The failure is passed on before watchCallEnded, just as a reply is handled before it on
    // success.
    watchCallFailed(service, error);
    watchCallEnded(service);
}

void ZelvaneAppDelegate::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    zelvane_app_delegate_detail::hideLoading(service);
    watchCallEnded(service);
}

void ZelvaneAppDelegate::homePageIsValid() {
    // Only the first call does anything, so a waiting URL or push is acted on once.
    if (homePageIsValid_) return;
    homePageIsValid_ = true;
    auto url = std::move(openUrl_);
    auto push = std::move(notificationUserInfo_);
    // Both fields are emptied and the flag is set before anything is opened, so a repeated call
    // during the handling finds nothing left to do.
    openUrl_.reset();
    notificationUserInfo_ = ns::Value();
    // A URL wins over a push: with both waiting, only the URL is followed. The today widget gets
    // the first try, and handleUrl takes what it turns down.
    if (url) {
        if (!handleTodayWidget(*url)) handleUrl(*url);
    } else if (push.isDictionary())
        processMessage(push);
}

void ZelvaneAppDelegate::processMessage(const ns::Value& userInfo) {
    using namespace zelvane_app_delegate_detail;
    // The page opens on the root stack, which an open side menu has slid aside.
    HomeTableMenusView::closeForEntry();
    const long jumpType = userInfo["jumpType"].intValue();
    const std::string page = userInfo["jumpValue"].stringValue();
    ns::Value params;
    // Parameters come as JSON text inside the payload. Only an object or an array is accepted; a
    // missing pm, broken text or a bare number such as "12" leaves params nil, and the page still
    // opens.
    if (const ns::Value& pm = userInfo["pm"]; pm.isString())
        if (auto parsed = ns::json::parse(pm.stringValue()); parsed && (parsed->isDictionary() || parsed->isArray()))
            params = *parsed;
    if (page == "110000") {
        // The class is looked up by name and may be missing, hence the null test in the loop. The
        // first account screen among the home page's tabs is told directly that it will appear,
        // before the jump is made.
        const ns::Class* account = ns::Class::named("ZelAccountCenterViewController");
        for (const auto& vc : HomepageTabController::sharedHomepage()->viewControllers())
            if (account && vc->isKindOfClass(*account)) {
                vc->viewWillAppear(true);
                break;
            }
    }
    // Only an opened message is reported as read; one that goes to saveMessage is not. The service
    // gets a list of texts, so an id of 42 is sent as an array holding "42".
    if (userInfo.isDictionary() && userInfo.contains("msgId")) {
        ns::Value ids = ns::Value::array({});
        ids.append(std::to_string(userInfo["msgId"].longLongValue()));
        ZelRequestHandler::invoke(
            ns::Value::dictionary({{"API", kReadStateApi}, {"APIKey", "API_SYSTEM_UPDATE_MSGREADSTATE"}}),
            ns::Value::dictionary({{"idList", ids}, {"action", kReadStateOpened}}), self<ZelvaneAppDelegate>(), 0);
    }
    // Last, after the side menu has been closed and the read report sent. The page goes first and
    // the jump type second.
    ViewControllerManager::shareManager()->openViewControllerJumpTypeNotificationParam(page, jumpType, params);
}

void ZelvaneAppDelegate::showStatusMessage(const std::string& message) {
    // Launch creates the bar, so a message that comes before that is dropped without effect.
    if (customStatusBar_) customStatusBar_->showStatusMessage(message);
}
