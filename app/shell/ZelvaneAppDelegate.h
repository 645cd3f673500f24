#pragma once
// The phone program's application delegate: the launch in its fixed order,
// the life-cycle callbacks and the replies of the calls it sends itself.
// Every way into the program passes through it; the URL, push, quick-action
// and watch entries add their operations to this class.
//
// The platform makes the one instance (ui::ApplicationMain);
// sharedAppDelegate finds it again.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ZelCore/Network/ZelService.h"
#include "app/login/WXAuthLoginDelegate.h"
#include "ns/Value.h"
#include "services/MySpinServerSDK.h"
#include "ui/AlertView.h"
#include "ui/Image.h"
#include "services/WXApi.h"
#include "ui/Application.h"
#include "ui/Responder.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "wc/Session.h"

class CustomStatusBar;

class ZelvaneAppDelegate : public ui::Responder,
                           public ui::ApplicationDelegate,
                           public ZelServiceDelegate,
                           public wc::SessionDelegate,
                           public myspin::ServerSDKDelegate,
                           public ui::AlertViewDelegate,
                           public wx::ApiDelegate,
                           public WXAuthLoginDelegate {
    ZEL_OBJECT(ZelvaneAppDelegate, ui::Responder)
public:
    // Values the core library puts into every request header.
    static constexpr const char* kProtocolVersion = "1.0";
    static constexpr const char* kClientVersion = "IOS_i03_04.04.108";
    static constexpr const char* kChannel = "00000000";
    static constexpr const char* kAppGroup = "group.ZelvanePro";
    // User defaults.
    static constexpr const char* kBrightnessKey = "UserDeviceBrightNessSetting";
    static constexpr const char* kFirstRunMarker = "2.0.4";
    static constexpr const char* kCarSwitchKey = "proFordSwitch";
    static constexpr const char* kResumeAnimations = "resume_animatons";
    // The unpacked indoor-map data, dropped on a first run.
    static constexpr const char* kMapDataFolder = "mapdatalomar";
    static constexpr const char* kDeviceTokenKey = "device_token";
    static constexpr long kMessageAlertTag = 2000;
    static constexpr const char* kBadgeNotification = "setbaritemBadge";

    // The shared application's delegate, when it is one of these.
    static std::shared_ptr<ZelvaneAppDelegate> sharedAppDelegate();

    // ui::ApplicationDelegate
    bool applicationDidFinishLaunchingWithOptions(ui::Application& application,
                                                  const ns::Value& launchOptions) override;
    void applicationDidBecomeActive(ui::Application& application) override;
    void applicationWillResignActive(ui::Application& application) override;
    void applicationWillTerminate(ui::Application& application) override;

    // Push messages.
    void applicationDidRegisterUserNotificationSettings(ui::Application& application,
                                                        const ui::UserNotificationSettings& settings) override;
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(ui::Application& application,
                                                                     const ns::Data& deviceToken) override;
    void applicationDidFailToRegisterForRemoteNotificationsWithError(ui::Application& application,
                                                                     const ns::Error& error) override;
    void applicationDidReceiveRemoteNotification(ui::Application& application, const ns::Value& userInfo) override;
    void applicationHandleActionWithIdentifierForRemoteNotification(ui::Application& application,
                                                                    const std::string& identifier,
                                                                    const ns::Value& userInfo,
                                                                    std::function<void()> completionHandler) override;
    void applicationDidReceiveLocalNotification(ui::Application& application,
                                                const ui::LocalNotification& notification) override;
    void applicationHandleActionWithIdentifierForLocalNotification(ui::Application& application,
                                                                   const std::string& identifier,
                                                                   const ui::LocalNotification& notification,
                                                                   std::function<void()> completionHandler) override;
    // Portrait only, for every window.
    std::optional<ui::InterfaceOrientationMask> applicationSupportedInterfaceOrientationsForWindow(
        ui::Application& application, ui::Window* window) override;
    // The five categories, with badge, sound and alert.
    void registerSettingsAndCategories(ui::Application& application);
    // The message alert's buttons: "显示" opens the message, "取消" saves it.
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;
    // Keeps a dismissed message in the message table, read, with its 上午/下午 time.
    bool saveMessage(const ns::Value& userInfo);
    // The message table's time text of the moment.
    static std::string savedMessageTime(const ns::Date& date);
    // Messages that came while the alert of another was open, shown after it:
    // the newest kMaxWaitingMessages (a later message on a flight tells more
    // than an earlier one, and nobody taps through thousands of alerts).
    static constexpr std::size_t kMaxWaitingMessages = 5;
    const std::deque<ns::Value>& waitingMessages() const { return waitingMessages_; }

    // ZelServiceDelegate: the calls the delegate sends itself (device token,
    // crash log; the extensions' data come with their entries).
    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    // The readiness signal of the home page: once per process it replays the
    // URL kept before it, or else the push message that launched the program.
    void homePageIsValid();
    bool isHomePageValid() const { return homePageIsValid_; }
    // The own-scheme URL router (ZelvaneAppDelegateURL.cpp) and the
    // opened-push handler; replayed by homePageIsValid.
    virtual void handleUrl(const std::string& url);
    virtual void processMessage(const ns::Value& userInfo);

    // ---- URLs and outside-service callbacks (ZelvaneAppDelegateURL.cpp) ----
    static constexpr const char* kTodayWidgetScheme = "ZelvaneProTodayWidget";
    static constexpr const char* kCheckinHost = "zel_checkin";
    static constexpr const char* kWeiboScheme = "sinaweibosso.zelvane";
    // The URL entry: offered to the handlers in their fixed order; always yes.
    std::optional<bool> applicationOpenURL(ui::Application& application, const std::string& url,
                                           const std::string& sourceApplication, const ns::Value& annotation) override;
    std::optional<bool> applicationHandleOpenURL(ui::Application& application, const std::string& url) override;
    // The handlers, each yes when it took the URL.
    bool handleTodayWidget(const std::string& url);
    bool handleCheckin(const std::string& url);
    bool handleAliPay(const std::string& url);
    bool handleSinaWeibo(const std::string& url);
    bool handleQQ(const std::string& url);
    // The routes.
    void openFlightStatus(const std::string& flightNo, const std::string& flightDate);
    void openTicketSearch(const std::string& from, const std::string& to, const std::string& airline,
                          const std::string& flyDate);
    void openBaggageSearch(const std::string& from, const std::string& to, const std::string& aircorp,
                           const std::string& cabin);
    void openCheckinWithData(const ns::Value& data);
    void openTrip();
    // Every "CFBundleURLSchemes" of every "CFBundleURLTypes" item of Info.json.
    static std::vector<std::string> registeredURLSchemes();
    // One of them, in any case.
    static bool isRegisteredScheme(const std::string& scheme);

    // The chat service's login, the payment service's authorisation, sending to the chat service.
    void loginAuthWithController(std::shared_ptr<ui::ViewController> controller) override;
    void aliAuthWithController(std::shared_ptr<ui::ViewController> controller, const std::string& order,
                               const std::string& scheme) override;
    // image: a picture name or file (may be empty); flag 1: the chat session, else the timeline.
    void sendWeixinContent(const std::string& content, const std::string& title, const std::string& image,
                           const std::string& urlParameter, int flag);
    // The same with the picture itself: a thumbnail 100 points wide and, for
    // an image message, the picture as JPEG at full quality.
    void sendWeixinContent(const std::string& content, const std::string& title, const ui::ImagePtr& image,
                           const std::string& urlParameter, int flag);
    // wx::ApiDelegate
    void onReq(const ns::Value& request) override;
    void onResp(const wx::Response& response) override;
    // The state of the chat-service login this program is waiting for (empty: none).
    const std::string& pendingWeChatState() const { return weChatState_; }

    // ---- Quick actions, hand-off, the watch, the car (ZelvaneAppDelegateEntries.cpp) ----
    static constexpr const char* kHandoffActivityType = "com.marovesk.zelvane.pro.handoff";
    void applicationPerformActionForShortcutItem(ui::Application& application, const ui::ApplicationShortcutItem& item,
                                                 const std::function<void(bool succeeded)>& completion) override;
    bool applicationWillContinueUserActivityWithType(ui::Application& application, const std::string& type) override;
    bool applicationContinueUserActivity(ui::Application& application, const ui::UserActivity& activity) override;
    void applicationHandleWatchKitExtensionRequest(ui::Application& application, const ns::Value& userInfo,
                                                   const std::function<void(ns::Value reply)>& reply) override;
    // The watch session (on the session's thread). A message sent without a
    // reply handler is acted on the same way; it only gets no reply.
    void sessionDidReceiveMessage(const std::shared_ptr<wc::Session>& session, const ns::Value& message) override;
    void sessionDidReceiveMessageReplyHandler(const std::shared_ptr<wc::Session>& session, const ns::Value& message,
                                              wc::SessionDelegate::ReplyHandler replyHandler) override;
    void sessionDidReceiveApplicationContext(const std::shared_ptr<wc::Session>& session,
                                             const ns::Value& applicationContext) override;
    // The watch's server calls (main thread).
    virtual void getHomeInfo(const ns::Value& params);
    virtual void getTripInfo(const ns::Value& params);
    virtual void getBoardCardPast(const ns::Value& params);
    virtual void getBoardCard(const ns::Value& params);
    void getUserInfo();
    // The car kits.
    bool isFordSurported() const;
    void startFordProxy();
    ns::ObjectPtr viewControllerForDisconnectedMode() override;
    void connectionStateDidChange(bool connected) override;
    ns::ObjectPtr viewControllerForConnectedModeOnRemoteScreen(double width, double height) override;

    // Does nothing, as the status-bar window does.
    void showStatusMessage(const std::string& message);

    const ui::WindowPtr& window() const { return window_; }
    const std::shared_ptr<CustomStatusBar>& customStatusBar() const { return customStatusBar_; }
    std::shared_ptr<ui::ViewController> authViewController() const { return authViewController_.lock(); }
    void setAuthViewController(std::shared_ptr<ui::ViewController> vc) { authViewController_ = std::move(vc); }
    const std::function<void()>& shareCallbackBlock() const { return shareCallbackBlock_; }
    void setShareCallbackBlock(std::function<void()> block) { shareCallbackBlock_ = std::move(block); }
    const ns::Value& userInfoDic() const { return userInfoDic_; }
    void setUserInfoDic(ns::Value v) { userInfoDic_ = std::move(v); }
    const ns::Value& notificationUserInfo() const { return notificationUserInfo_; }
    void setNotificationUserInfo(ns::Value v) { notificationUserInfo_ = std::move(v); }
    const std::optional<std::string>& openUrl() const { return openUrl_; }
    void setOpenUrl(std::optional<std::string> url) { openUrl_ = std::move(url); }

    // The launch steps in the order they ran, by name (for the launch's own
    // tests and the --headless log).
    const std::vector<std::string>& launchSteps() const { return launchSteps_; }

private:
    // A watch refresh (trips, home data) on its way, and the parameters of
    // the one more that was asked for meanwhile: a burst of frames costs at
    // most two server calls.
    struct WatchRefresh {
        bool inFlight = false;
        std::optional<ns::Value> next;
    };

    void step(const char* name) { launchSteps_.emplace_back(name); }
    void storeBrightness();
    void restoreBrightness();
    void installQuickActions(ui::Application& application);
    void refreshDatabases();
    void chooseFirstScreen();
    void registerForPush(ui::Application& application);
    void styleBars(ui::Application& application);
    void showMessageAlert(const ns::Value& userInfo);
    void actOnWatchWord(const std::string& action, const ns::Value& data, bool handoff);
    void sendWatchCall(const std::string& action, const ns::Value& params);
    void handleWatchReply(const std::shared_ptr<ZelService>& service);
    // A call of the delegate's own failed (no reply came).
    void watchCallFailed(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error);
    void refreshForWatch(WatchRefresh& refresh, long number, const char* name, const ns::Value& params);
    // A call of the delegate's own ended, however it ended.
    void watchCallEnded(const std::shared_ptr<ZelService>& service);

    ui::WindowPtr window_;
    std::shared_ptr<CustomStatusBar> customStatusBar_;
    // Held weakly: a closed screen waits for nothing.
    std::weak_ptr<ui::ViewController> authViewController_;
    bool homePageIsValid_ = false;
    std::function<void()> shareCallbackBlock_;
    // A chat share was handed to the chat client and its answer is awaited.
    bool weChatSharePending_ = false;
    ns::Value userInfoDic_;
    ns::Value notificationUserInfo_;
    std::deque<ns::Value> waitingMessages_;
    WatchRefresh tripRefresh_;
    WatchRefresh homeRefresh_;
    std::optional<std::string> openUrl_;
    std::vector<std::string> launchSteps_;
    std::string weChatState_;
};

using ZelvaneAppDelegatePtr = std::shared_ptr<ZelvaneAppDelegate>;
