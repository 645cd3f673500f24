#pragma once
// UIApplication: the one application object, its delegate, its windows, the
// state shown around the screen (badge, status bar, network indicator),
// URL opening, and the entry of input: hosts and the test driver hand it
// touches, motions, wheel turns and key input, which it routes to windows
// and responders as UIKit does.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ca/Layer.h"
#include "cg/Geometry.h"
#include "ns/Data.h"
#include "ns/Device.h"
#include "ns/Error.h"
#include "ns/RunLoop.h"
#include "ns/Value.h"
#include "ui/Event.h"
#include "ui/LocalNotification.h"
#include "ui/Responder.h"
#include "ui/Touch.h"

namespace ui {

class Application;
class Window;
struct UserNotificationSettings;
class Host;
class TextInput;
class EventDispatcher;
using WindowPtr = std::shared_ptr<Window>;
struct ApplicationShortcutItem;
class UserNotificationAction;
// UIInterfaceOrientationMask (its bits are in ui/ViewController.h).
using InterfaceOrientationMask = unsigned;

// NSUserActivity, as hand-off delivers it: its type and user info.
struct UserActivity {
    std::string activityType;
    ns::Value userInfo;
};

// UIApplicationDelegate: every operation is optional.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    virtual bool applicationDidFinishLaunchingWithOptions(Application& application, const ns::Value& launchOptions) {
        (void)application;
        (void)launchOptions;
        return true;
    }
    virtual void applicationDidBecomeActive(Application& application) { (void)application; }
    virtual void applicationWillResignActive(Application& application) { (void)application; }
    virtual void applicationDidEnterBackground(Application& application) { (void)application; }
    virtual void applicationWillEnterForeground(Application& application) { (void)application; }
    virtual void applicationWillTerminate(Application& application) { (void)application; }
    virtual void applicationDidReceiveMemoryWarning(Application& application) { (void)application; }

    // application:openURL:sourceApplication:annotation:; nullopt: not answered.
    virtual std::optional<bool> applicationOpenURL(Application& application, const std::string& url,
                                                   const std::string& sourceApplication, const ns::Value& annotation) {
        (void)application;
        (void)url;
        (void)sourceApplication;
        (void)annotation;
        return std::nullopt;
    }
    // application:handleOpenURL:, the older form.
    virtual std::optional<bool> applicationHandleOpenURL(Application& application, const std::string& url) {
        (void)application;
        (void)url;
        return std::nullopt;
    }

    // application:performActionForShortcutItem:completionHandler:.
    virtual void applicationPerformActionForShortcutItem(Application& application, const ApplicationShortcutItem& item,
                                                         const std::function<void(bool succeeded)>& completion) {
        (void)application;
        (void)item;
        if (completion) completion(false);
    }
    // Hand-off: willContinueUserActivityWithType:, continueUserActivity:restorationHandler:,
    // didFailToContinueUserActivityWithType:error:, didUpdateUserActivity:.
    virtual bool applicationWillContinueUserActivityWithType(Application& application, const std::string& type) {
        (void)application;
        (void)type;
        return false;
    }
    virtual bool applicationContinueUserActivity(Application& application, const UserActivity& activity) {
        (void)application;
        (void)activity;
        return false;
    }
    virtual void applicationDidFailToContinueUserActivityWithType(Application& application, const std::string& type,
                                                                  const ns::Error& error) {
        (void)application;
        (void)type;
        (void)error;
    }
    virtual void applicationDidUpdateUserActivity(Application& application, const UserActivity& activity) {
        (void)application;
        (void)activity;
    }
    // application:handleWatchKitExtensionRequest:reply:. Runs on the thread
    // the request came in on (not the main thread); reply may be called once,
    // from any thread.
    virtual void applicationHandleWatchKitExtensionRequest(Application& application, const ns::Value& userInfo,
                                                           const std::function<void(ns::Value reply)>& reply) {
        (void)application;
        (void)userInfo;
        (void)reply;
    }

    virtual void applicationDidRegisterForRemoteNotificationsWithDeviceToken(Application& application,
                                                                             const ns::Data& deviceToken) {
        (void)application;
        (void)deviceToken;
    }
    virtual void applicationDidFailToRegisterForRemoteNotificationsWithError(Application& application,
                                                                             const ns::Error& error) {
        (void)application;
        (void)error;
    }
    virtual void applicationDidReceiveRemoteNotification(Application& application, const ns::Value& userInfo) {
        (void)application;
        (void)userInfo;
    }
    // application:didRegisterUserNotificationSettings:.
    virtual void applicationDidRegisterUserNotificationSettings(Application& application,
                                                                const UserNotificationSettings& settings) {
        (void)application;
        (void)settings;
    }
    // application:handleActionWithIdentifier:forRemoteNotification:completionHandler:.
    virtual void applicationHandleActionWithIdentifierForRemoteNotification(Application& application,
                                                                            const std::string& identifier,
                                                                            const ns::Value& userInfo,
                                                                            std::function<void()> completionHandler) {
        (void)application;
        (void)identifier;
        (void)userInfo;
        if (completionHandler) completionHandler();
    }
    // application:didReceiveLocalNotification:: one that fired while the
    // program was in front, or one the user opened from outside.
    virtual void applicationDidReceiveLocalNotification(Application& application,
                                                        const LocalNotification& notification) {
        (void)application;
        (void)notification;
    }
    // application:handleActionWithIdentifier:forLocalNotification:completionHandler:.
    virtual void applicationHandleActionWithIdentifierForLocalNotification(Application& application,
                                                                           const std::string& identifier,
                                                                           const LocalNotification& notification,
                                                                           std::function<void()> completionHandler) {
        (void)application;
        (void)identifier;
        (void)notification;
        if (completionHandler) completionHandler();
    }
    // application:supportedInterfaceOrientationsForWindow:; nullopt: the
    // program's list in Info.json decides.
    virtual std::optional<InterfaceOrientationMask> applicationSupportedInterfaceOrientationsForWindow(
        Application& application, Window* window) {
        (void)application;
        (void)window;
        return std::nullopt;
    }
};

using ApplicationState = ns::ApplicationState;

// UIKit's values.
enum class StatusBarStyle : std::uint8_t { Default = 0, LightContent = 1 };
enum class StatusBarAnimation : std::uint8_t { None = 0, Fade = 1, Slide = 2 };
enum class InterfaceOrientation : std::uint8_t {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 4,
    LandscapeRight = 3,
};

// UIUserNotificationType bits.
using UserNotificationType = unsigned;
inline constexpr UserNotificationType UserNotificationTypeNone = 0;
inline constexpr UserNotificationType UserNotificationTypeBadge = 1u << 0;
inline constexpr UserNotificationType UserNotificationTypeSound = 1u << 1;
inline constexpr UserNotificationType UserNotificationTypeAlert = 1u << 2;

// UIUserNotificationSettings: the kinds asked for and the action categories
// (records of the push layer).
struct UserNotificationSettings {
    UserNotificationType types = UserNotificationTypeNone;
    std::vector<ns::ObjectPtr> categories;
};

// UIApplicationShortcutItem: a home-screen quick action.
struct ApplicationShortcutItem {
    std::string type;
    std::string localizedTitle;
    std::string localizedSubtitle;
    std::string iconTemplateImageName;  // a template image of the bundle, or ""
    ns::Value userInfo;
};

// Posted by the life-cycle transitions, with the application as object.
inline constexpr const char* kApplicationDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
inline constexpr const char* kApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* kApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
inline constexpr const char* kApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* kApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";
inline constexpr const char* kApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";
// UIApplicationOpenSettingsURLString: opens the program's page of the settings.
inline constexpr const char* kApplicationOpenSettingsURLString = "app-settings:";
// The launch option that holds the URL the program was started with.
inline constexpr const char* kApplicationLaunchOptionsURLKey = "UIApplicationLaunchOptionsURLKey";

class Application : public Responder {
    ZEL_OBJECT(Application, Responder)
public:
    using URLHandler = std::function<bool(const std::string& url)>;

    static std::shared_ptr<Application> sharedApplication();

    Application();
    ~Application() override;
    // The application while it exists and is not being destroyed, else null.
    static Application* live();

    // Held weakly (ApplicationMain keeps the one it makes).
    std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }
    // The delegate, when it is a responder.
    ResponderPtr nextResponder() override;

    // Windows.
    WindowPtr keyWindow() const;
    // Every window, by level (lowest first), then in the order shown.
    std::vector<WindowPtr> windows() const;
    // What the screen shows: the visible windows' layers in that order, in
    // a root layer of the screen's bounds. Hosts render it.
    const ca::LayerPtr& screenLayer() const { return screenLayer_; }
    // The first responder of the key window, as a text input when it is one.
    ResponderPtr firstResponder() const;
    std::shared_ptr<TextInput> textInput() const;

    // URLs go to the handler of their scheme (compared without case).
    void registerURLHandler(std::string_view scheme, URLHandler handler);
    void removeURLHandler(std::string_view scheme);
    // False when no handler takes the URL.
    bool openURL(const std::string& url);
    bool canOpenURL(const std::string& url) const;
    // A URL opened by another program (or the launch URL): to the delegate's
    // openURL entry, else its handleOpenURL; false when neither answers yes.
    bool deliverOpenURL(const std::string& url, const std::string& sourceApplication = {},
                        const ns::Value& annotation = {});
    // From now on URLs opened from elsewhere (ns::URLOpener) reach deliverOpenURL.
    bool listenForOpenedURLs(ns::Error* error = nullptr);
    // The system's own handlers, there from the start: "http" and "https"
    // (web pages) and "itms-apps" (the store), "tel" and "telprompt" (a
    // call), "sms" (the messages program), "app-settings" and "prefs" (the
    // settings). Each records the URL (openedSystemURLs); only when the
    // setting "urlOpener.external" is true does the desktop open a web or
    // store address, through the program of "urlOpener.program" (xdg-open),
    // a store address as https. Nothing here places a call or sends a text.
    const std::vector<std::string>& openedSystemURLs() const { return openedSystemURLs_; }

    // The user picked a quick action / a hand-off arrived: to the delegate.
    void performActionForShortcutItem(const ApplicationShortcutItem& item,
                                      std::function<void(bool succeeded)> completion = {});
    bool continueUserActivity(const UserActivity& activity);

    // The watch extension's parent requests (openParentApplication:reply:):
    // served over the process channel's "phone.parent" role; each request
    // reaches the delegate on a serial queue of its own.
    bool listenForWatchKitRequests(ns::Error* error = nullptr);
    void stopWatchKitRequests();
    // The watch side: sends userInfo to the phone program; the reply (or the
    // error) comes on the main run loop.
    static void openParentApplication(const ns::Value& userInfo, std::function<void(ns::Value reply)> reply,
                                      std::function<void(const ns::Error& error)> failure = {});

    // The home-screen quick actions (shortcutItems).
    const std::vector<ApplicationShortcutItem>& shortcutItems() const { return shortcutItems_; }
    void setShortcutItems(std::vector<ApplicationShortcutItem> items) { shortcutItems_ = std::move(items); }

    long applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(long n) { badge_ = n; }
    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle style, bool animated = false);
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden, StatusBarAnimation animation = StatusBarAnimation::None);
    InterfaceOrientation statusBarOrientation() const { return orientation_; }
    void setStatusBarOrientation(InterfaceOrientation o) { orientation_ = o; }
    // The orientations window may show: the delegate's answer, else
    // Info.json's "UISupportedInterfaceOrientations", else all but upside down.
    InterfaceOrientationMask supportedInterfaceOrientationsForWindow(Window* window);
    // The device turned: the interface follows (the status-bar orientation)
    // when the key window and its root controller both allow it.
    bool deviceOrientationDidChange(InterfaceOrientation orientation);
    // (0, 0, screen width, 20), or zero when hidden.
    cg::Rect statusBarFrame() const;
    bool isNetworkActivityIndicatorVisible() const { return networkActivity_; }
    void setNetworkActivityIndicatorVisible(bool on) { networkActivity_ = on; }
    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool on) { idleTimerDisabled_ = on; }
    // Kept by ns::ApplicationInfo.
    ApplicationState applicationState() const;

    // Push registration (see ui/RemoteNotifications.h): starts the delivery
    // listener and hands the device token to the delegate at the next turn
    // of the run loop (or the failure).
    void registerForRemoteNotifications();
    void unregisterForRemoteNotifications();
    bool isRegisteredForRemoteNotifications() const { return remoteRegistered_; }
    // Kept; the delegate hears of it at the next turn of the run loop.
    void registerUserNotificationSettings(UserNotificationSettings settings);
    const std::optional<UserNotificationSettings>& currentUserNotificationSettings() const {
        return notificationSettings_;
    }
    // The actions the registered settings give a notification of category
    // in context (none for an unknown category).
    std::vector<std::shared_ptr<UserNotificationAction>> actionsForCategory(const std::string& category,
                                                                            bool minimalContext = false) const;

    // Local notifications. A scheduled one fires at its fire date on the
    // main run loop's clock (no date or a past one: at the next turn). In
    // front it goes to the delegate; otherwise it is shown as the system
    // would: its badge number and, with an alert, a place among the
    // delivered notifications, each only when the registered settings allow
    // that kind. A shown one reaches the delegate when the user opens it.
    void scheduleLocalNotification(const LocalNotificationPtr& notification);
    void presentLocalNotificationNow(const LocalNotificationPtr& notification);
    void cancelLocalNotification(const LocalNotificationPtr& notification);
    void cancelAllLocalNotifications();
    std::vector<LocalNotificationPtr> scheduledLocalNotifications() const;
    // Shown and not yet opened, oldest first.
    const std::vector<LocalNotificationPtr>& deliveredLocalNotifications() const { return delivered_; }
    // The user opens a shown notification: with an empty identifier the
    // notification itself (the program comes to the front and the delegate
    // gets it), else one of its category's actions (the delegate's action
    // handler; a foreground action also brings the program to the front).
    // False when it is not shown or the action is not its category's.
    bool openLocalNotification(const LocalNotificationPtr& notification, const std::string& actionIdentifier = {});
    // A remote notification's action, chosen outside the program (the
    // category is "aps"/"category"); false when the action is not the category's.
    bool performRemoteNotificationAction(const ns::Value& userInfo, const std::string& actionIdentifier);

    // While ignoring (nested: counted), new touches are dropped.
    void beginIgnoringInteractionEvents() { ++ignoring_; }
    void endIgnoringInteractionEvents() {
        if (ignoring_ > 0) --ignoring_;
    }
    bool isIgnoringInteractionEvents() const { return ignoring_ > 0; }

    // The mode the main run loop turns in for the UI: the tracking mode while
    // a scroll view is dragged (it pushes and pops it), else the default
    // mode. Hosts and the test driver run their turns in it.
    void pushRunLoopMode(std::string_view mode) { runLoopModes_.emplace_back(mode); }
    void popRunLoopMode() {
        if (!runLoopModes_.empty()) runLoopModes_.pop_back();
    }
    std::string currentRunLoopMode() const {
        return runLoopModes_.empty() ? std::string(ns::RunLoop::kDefaultMode) : runLoopModes_.back();
    }

    // Input. Points are in screen points; timestamps come from the clock.
    // A touch sequence is Began, any Moved, then Ended or Cancelled, under
    // one identifier; the window at the point takes it (see Window::sendEvent).
    // Returns the touch, or null when it was dropped (nothing there, events
    // ignored, an exclusive or single-touch view busy).
    TouchPtr handleTouch(int identifier, TouchPhase phase, cg::Point screenPoint);
    // A shake: motionBegan then motionEnded to the key window's first
    // responder, or the key window.
    void handleShake();
    // A wheel turn over the point: to the view under it, up its chain.
    bool handleScrollWheel(cg::Point screenPoint, cg::Vector delta);
    // Sends a motion or touch event to its responders.
    void sendEvent(const EventPtr& event);

    // The life cycle, driven by ApplicationMain and the hosts: each tells the
    // delegate, posts its notification and updates applicationState.
    bool finishLaunching(const ns::Value& launchOptions);
    void becomeActive();
    void resignActive();
    void enterBackground();
    void enterForeground();
    // Tells the delegate and stops the main run loop.
    void terminate();

private:
    friend class Window;
    void windowCreated(const WindowPtr& window);
    void windowVisibilityChanged(Window& window);
    void windowLevelChanged(Window& window);
    void windowWantsKey(Window& window);
    void windowGone(Window* window);
    void updateScreenLayer();

    struct WindowEntry {
        std::weak_ptr<Window> window;
        Window* raw = nullptr;
        std::uint64_t order = 0;
        WindowPtr keep;  // while visible
    };

    std::weak_ptr<ApplicationDelegate> delegate_;
    std::vector<WindowEntry> windows_;
    std::uint64_t nextOrder_ = 1;
    std::vector<std::weak_ptr<Window>> keyHistory_;  // the key window last
    ca::LayerPtr screenLayer_;
    std::unique_ptr<EventDispatcher> dispatcher_;
    std::unordered_map<std::string, URLHandler> urlHandlers_;
    std::vector<ApplicationShortcutItem> shortcutItems_;
    std::shared_ptr<ns::Object> watchChannel_;
    std::vector<std::string> openedSystemURLs_;
    struct Scheduled {
        LocalNotificationPtr notification;
        std::shared_ptr<ns::Object> timer;
    };
    std::vector<Scheduled> scheduled_;
    std::vector<LocalNotificationPtr> delivered_;
    void fireLocalNotification(const LocalNotificationPtr& notification);
    void runNotificationAction(const UserNotificationAction& action, const std::function<void()>& callDelegate);
    void openSystemURL(const std::string& url);
    long badge_ = 0;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    bool statusBarHidden_ = false;
    InterfaceOrientation orientation_ = InterfaceOrientation::Portrait;
    bool networkActivity_ = false;
    bool idleTimerDisabled_ = false;
    bool remoteRegistered_ = false;
    std::optional<UserNotificationSettings> notificationSettings_;
    int ignoring_ = 0;
    std::vector<std::string> runLoopModes_;
};

using ApplicationPtr = std::shared_ptr<Application>;
using ApplicationDelegateFactory = std::function<std::shared_ptr<ApplicationDelegate>()>;

// UIApplicationMain: makes the delegate, launches (launch options from
// "--open-url URL" in argv, the URL then also to the URL entry), starts the host, becomes active and runs the
// main run loop until terminate(). Returns the exit status (1 when the host
// cannot start).
int ApplicationMain(int argc, char** argv, const ApplicationDelegateFactory& makeDelegate, Host& host);

}  // namespace ui
