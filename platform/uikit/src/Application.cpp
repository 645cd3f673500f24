/*
 * Runs the application: it tracks windows and key status, routes URLs, input and life cycle
 * changes to the delegate, and drives the main loop. Windows report their creation, visibility,
 * level and end, and from these reports the window list, the key history and the screen's layer
 * tree are kept in step. State changes set the shared state first, then tell the delegate, then
 * post a notification. ApplicationMain ties it together: launch, start the host, become active,
 * then loop until terminate stops the run loop.
 */
#include "ui/Application.h"

#include "ns/Log.h"
#include "ui/RemoteNotifications.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "EventDispatcher.h"
#include "ns/Bundle.h"
#include "ns/Clock.h"
#include "ns/Dispatch.h"
#include "ns/NotificationCenter.h"
#include "ns/ProcessChannel.h"
#include "ns/RunLoop.h"
#include "ns/Settings.h"
#include "ns/Singleton.h"
#include "ns/Spawn.h"
#include "ns/URLOpener.h"
#include "ui/Host.h"
#include "ui/Screen.h"
#include "ui/TextInput.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace ui {

ZEL_DEFINE_CLASS_NAMED(Application, "UIApplication")

namespace application_detail {
std::string lowercase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
// The scheme of a URL ("" when it has none).
std::string schemeOf(std::string_view url) {
    // A leading colon counts as no scheme. Lowercasing here and at registration makes the lookup
    // ignore case, so HTTP and http find the same handler.
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    return lowercase(url.substr(0, colon));
}
}  // namespace application_detail

std::shared_ptr<Application> Application::sharedApplication() {
    return ns::sharedInstance<Application>([] { return Application::create(); });
}

namespace application_detail {
// The application that windows may still tell about their end; cleared as
// soon as it starts to go, since it may go at process exit, from the
// singleton's own slot.
Application* liveApplication = nullptr;
}  // namespace application_detail

// Gives null when there is no application, whereas sharedApplication would create one; code that
// runs during teardown needs the former.
Application* Application::live() { return application_detail::liveApplication; }

Application::Application() : dispatcher_(std::make_unique<EventDispatcher>(*this)) {
    application_detail::liveApplication = this;
    screenLayer_ = ca::Layer::create();
    screenLayer_->setFrame(Screen::mainScreen()->bounds());
    // These are ordinary entries, so registerURLHandler can replace them and removeURLHandler can
    // drop them. They capture a bare this because they are stored in the application's own map.
    for (const char* scheme : {"http", "https", "itms-apps", "tel", "telprompt", "sms", "app-settings", "prefs"})
        urlHandlers_[scheme] = [this](const std::string& url) {
            openSystemURL(url);
            return true;
        };
}

Application::~Application() {
    if (application_detail::liveApplication == this) application_detail::liveApplication = nullptr;
    // Windows that outlive the application no longer have it to tell.
    auto entries = std::move(windows_);
    windows_.clear();
    entries.clear();
}

// The delegate joins the responder chain only if it is itself a Responder; otherwise the cast
// gives null and the chain ends here.
ResponderPtr Application::nextResponder() { return std::dynamic_pointer_cast<Responder>(delegate()); }

// ---- Windows ------------------------------------------------------------------

WindowPtr Application::keyWindow() const {
    for (auto it = keyHistory_.rbegin(); it != keyHistory_.rend(); ++it)
        if (auto w = it->lock()) return w;
    return nullptr;
}

// Lists living windows back to front, hidden ones included: by level, then by order within a
// level. Orders 1 and 3 on a low level and 2 on a higher one come out as 1, 3, 2. The entry
// pointers hold because windows_ does not change in between.
std::vector<WindowPtr> Application::windows() const {
    std::vector<std::pair<const WindowEntry*, WindowPtr>> live;
    for (const auto& e : windows_)
        if (auto w = e.window.lock()) live.emplace_back(&e, std::move(w));
    std::stable_sort(live.begin(), live.end(), [](const auto& a, const auto& b) {
        if (a.second->windowLevel() != b.second->windowLevel())
            return a.second->windowLevel() < b.second->windowLevel();
        return a.first->order < b.first->order;
    });
    std::vector<WindowPtr> out;
    out.reserve(live.size());
    for (auto& p : live) out.push_back(std::move(p.second));
    return out;
}

void Application::windowCreated(const WindowPtr& window) {
    // The entry does not own the window yet: keep stays null until it is shown. The raw pointer is
    // stored as well so that the entry can be found after the weak one has expired.
    windows_.push_back({window, window.get(), nextOrder_++, nullptr});
}

void Application::windowGone(Window* window) {
    // Matches by raw address, because a window that is being destroyed can no longer be locked.
    std::erase_if(windows_, [&](const WindowEntry& e) { return e.raw == window; });
    std::erase_if(keyHistory_, [](const std::weak_ptr<Window>& w) { return w.expired(); });
}

// Shown windows are owned by their entry and hidden ones are not, so a window stays on screen
// without its creator holding it. Becoming visible does not make a window key; that goes through
// windowWantsKey.
void Application::windowVisibilityChanged(Window& window) {
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](const WindowEntry& e) { return e.raw == &window; });
    if (it == windows_.end()) return;
    // Releasing the entry's hold below may drop the last other reference, so this one carries the
    // window to the end of the call.
    const WindowPtr keep = window.self<Window>();
    if (!window.isHidden()) {
        // Shown on top of its level.
        it->keep = keep;
        it->order = nextOrder_++;
    } else {
        it->keep.reset();
        if (keyWindow() == keep) {
            // The key status goes back to the last key window still shown.
            keyHistory_.pop_back();
            // Hidden windows met on the way lose their place in the history. With A shown and B
            // hidden, hiding C turns A, B, C into A, and A becomes key.
            while (!keyHistory_.empty()) {
                auto w = keyHistory_.back().lock();
                if (w && !w->isHidden()) break;
                keyHistory_.pop_back();
            }
            // The history is settled before either window is told, so keyWindow already gives the
            // new answer inside these calls.
            window.resignKeyWindow();
            if (auto next = keyWindow()) next->becomeKeyWindow();
        }
    }
    updateScreenLayer();
}

void Application::windowLevelChanged(Window&) { updateScreenLayer(); }

// Asking again for the present key window does nothing, so it gets no repeated resign or become
// calls.
void Application::windowWantsKey(Window& window) {
    auto old = keyWindow();
    if (old.get() == &window) return;
    // Removes the window's earlier entry so that it appears once, at the end, and clears out
    // expired ones on the way.
    std::erase_if(keyHistory_,
                  [&](const std::weak_ptr<Window>& w) { return w.expired() || w.lock().get() == &window; });
    keyHistory_.push_back(window.weakSelf<Window>());
    if (old) old->resignKeyWindow();
    window.becomeKeyWindow();
}

// Makes the sublayers match the visible windows while touching only positions that differ. From A,
// B, C to A, C: position 1 holds B, so C is inserted there, giving A, C, B, and the surplus B is
// then removed from the end.
void Application::updateScreenLayer() {
    screenLayer_->setFrame(Screen::mainScreen()->bounds());
    std::vector<ca::LayerPtr> wanted;
    for (const auto& w : windows())
        if (!w->isHidden()) wanted.push_back(w->layer());
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        // Read again in each pass, since an insertion changes the list.
        const auto& subs = screenLayer_->sublayers();
        if (i >= subs.size() || subs[i] != wanted[i]) screenLayer_->insertSublayerAtIndex(wanted[i], i);
    }
    while (screenLayer_->sublayers().size() > wanted.size()) screenLayer_->sublayers().back()->removeFromSuperlayer();
}

// Only the key window is asked, so a first responder in another window receives no text or motion
// input through here.
ResponderPtr Application::firstResponder() const {
    auto w = keyWindow();
    return w ? w->firstResponder() : nullptr;
}

std::shared_ptr<TextInput> Application::textInput() const {
    auto r = firstResponder();
    auto* input = dynamic_cast<TextInput*>(r.get());
    // The result points at the TextInput part but shares ownership with the responder, so holding
    // it keeps the whole object alive. Without a responder the cast gives null.
    return input ? std::shared_ptr<TextInput>(r, input) : nullptr;
}

// ---- URLs ---------------------------------------------------------------------

void Application::registerURLHandler(std::string_view scheme, URLHandler handler) {
    // Replaces any handler already registered for the scheme.
    urlHandlers_[application_detail::lowercase(scheme)] = std::move(handler);
}

void Application::removeURLHandler(std::string_view scheme) {
    urlHandlers_.erase(application_detail::lowercase(scheme));
}

bool Application::openURL(const std::string& url) {
    auto it = urlHandlers_.find(application_detail::schemeOf(url));
    if (it == urlHandlers_.end() || !it->second) return false;
    const URLHandler handler = it->second;  // it may unregister itself
    return handler(url);
}

bool Application::canOpenURL(const std::string& url) const {
    return urlHandlers_.count(application_detail::schemeOf(url)) > 0;
}

// Asks the entry with source and annotation first. An empty optional means the delegate does not
// implement it, and only then is the plain URL entry tried; an answer of false is final.
bool Application::deliverOpenURL(const std::string& url, const std::string& sourceApplication,
                                 const ns::Value& annotation) {
    auto d = delegate();
    if (!d) return false;
    if (auto answer = d->applicationOpenURL(*this, url, sourceApplication, annotation)) return *answer;
    return d->applicationHandleOpenURL(*this, url).value_or(false);
}

// Records the URL whatever its scheme, then acts on a few: telephone and message links are logged,
// web and store links may start a program, and the rest, such as app-settings, go no further.
void Application::openSystemURL(const std::string& url) {
    openedSystemURLs_.push_back(url);
    const std::string scheme = application_detail::schemeOf(url);
    if (scheme == "tel" || scheme == "telprompt" || scheme == "sms") {
        // Only the number's own characters reach the log.
        std::string number;
        // The scheme matched, so a colon is certain to be found. From tel:12-34 the log gets 1234.
        for (char c : url.substr(url.find(':') + 1))
            if ((c >= '0' && c <= '9') || c == '+' || c == '*' || c == '#' || c == ',') number += c;
        ns::logInfo(scheme == "sms" ? "text message to %s\n" : "dialling %s\n", number.c_str());
        return;
    }
    if (scheme != "http" && scheme != "https" && scheme != "itms-apps") return;
    auto settings = ns::Settings::shared();
    // Starting a program needs this setting to be on; otherwise the URL is only recorded.
    if (!settings->boolean("urlOpener.external")) return;
    std::string address = url;
    // The store has no program here; its pages are on the web.
    if (application_detail::schemeOf(url) == "itms-apps") address = "https" + url.substr(url.find(':'));
    std::string failure;
    // Program and address are passed as separate arguments. A failed start is logged, but the
    // caller of openURL still gets true.
    const std::string program = settings->string("urlOpener.program", "xdg-open");
    if (!ns::spawnDetached({program, address}, true, &failure))
        ns::logWarning("cannot open a web page with %s: %s\n", program.c_str(), failure.c_str());
}

bool Application::listenForOpenedURLs(ns::Error* error) {
    // The listener may outlast the application, so it holds it weakly and drops URLs that arrive
    // later.
    std::weak_ptr<Application> weak = self<Application>();
    return ns::URLOpener::startListening(
        [weak](const std::string& url) {
            if (auto app = weak.lock()) app->deliverOpenURL(url);
        },
        error);
}

// With a delegate, calling completion is the delegate's task; without one it is answered here, so
// the caller is not left waiting.
void Application::performActionForShortcutItem(const ApplicationShortcutItem& item,
                                               std::function<void(bool succeeded)> completion) {
    if (auto d = delegate())
        d->applicationPerformActionForShortcutItem(*this, item, completion);
    else if (completion)
        completion(false);
}

// The delegate is asked twice: whether it wants this type at all, and only then to continue the
// activity itself.
bool Application::continueUserActivity(const UserActivity& activity) {
    auto d = delegate();
    if (!d || !d->applicationWillContinueUserActivityWithType(*this, activity.activityType)) return false;
    return d->applicationContinueUserActivity(*this, activity);
}

bool Application::listenForWatchKitRequests(ns::Error* error) {
    auto channel = ns::ProcessChannel::createWithRoles("phone.parent", "watch.parent");
    // Requests have a serial queue of their own, so the delegate's watch handler must not count on
    // running on the main queue.
    channel->setDeliveryQueue(ns::createSerialQueue("watchkit.parent"));
    std::weak_ptr<Application> weak = self<Application>();
    const bool ok = channel->registerHandler(
        [weak](ns::Value message, ns::ProcessChannel::ReplyHandler reply) {
            auto app = weak.lock();
            auto d = app ? app->delegate() : nullptr;
            if (!d) return;  // the requester gets an error
            d->applicationHandleWatchKitExtensionRequest(*app, message, reply);
        },
        error);
    // Kept only after successful registration, so stopWatchKitRequests finds either a listening
    // channel or nothing.
    if (ok) watchChannel_ = channel;
    return ok;
}

void Application::stopWatchKitRequests() {
    if (auto channel = std::static_pointer_cast<ns::ProcessChannel>(watchChannel_)) channel->unregisterHandler();
    watchChannel_.reset();
}

void Application::openParentApplication(const ns::Value& userInfo, std::function<void(ns::Value reply)> reply,
                                        std::function<void(const ns::Error& error)> failure) {
    // The roles are the mirror image of those in listenForWatchKitRequests. Both callbacks capture
    // the channel, because nothing else holds it once this function returns.
    auto channel = ns::ProcessChannel::createWithRoles("watch.parent", "phone.parent");
    // The channel lives until its answer.
    channel->sendMessage(
        userInfo,
        [channel, reply = std::move(reply)](ns::Value value) {
            if (reply) reply(std::move(value));
        },
        [channel, failure = std::move(failure)](const ns::Error& error) {
            if (failure) failure(error);
        });
}

// ---- Bars and state -------------------------------------------------------------

void Application::setStatusBarStyle(StatusBarStyle style, bool) { statusBarStyle_ = style; }

void Application::setStatusBarHidden(bool hidden, StatusBarAnimation) { statusBarHidden_ = hidden; }

cg::Rect Application::statusBarFrame() const {
    if (statusBarHidden_) return cg::RectZero;
    return {0, 0, Screen::mainScreen()->bounds().size.width, Screen::kStatusBarHeight};
}

namespace application_detail {
// One bit per orientation, so several can be joined with or and tested with and.
InterfaceOrientationMask maskOf(InterfaceOrientation o) { return 1u << unsigned(o); }
InterfaceOrientationMask maskOfInfoName(const std::string& name) {
    if (name == "UIInterfaceOrientationPortrait") return maskOf(InterfaceOrientation::Portrait);
    if (name == "UIInterfaceOrientationPortraitUpsideDown") return maskOf(InterfaceOrientation::PortraitUpsideDown);
    if (name == "UIInterfaceOrientationLandscapeLeft") return maskOf(InterfaceOrientation::LandscapeLeft);
    if (name == "UIInterfaceOrientationLandscapeRight") return maskOf(InterfaceOrientation::LandscapeRight);
    return 0;
}
}  // namespace application_detail

// The delegate's answer wins, even over the bundle's list. Unknown names in that list add no bits,
// so a list that is missing, empty or wholly unknown falls back to all but upside down.
InterfaceOrientationMask Application::supportedInterfaceOrientationsForWindow(Window* window) {
    if (auto d = delegate())
        if (auto mask = d->applicationSupportedInterfaceOrientationsForWindow(*this, window)) return *mask;
    const ns::Value names = ns::Bundle::mainBundle()->objectForInfoDictionaryKey("UISupportedInterfaceOrientations");
    InterfaceOrientationMask mask = 0;
    for (const auto& name : names.asArray()) mask |= application_detail::maskOfInfoName(name.stringValue());
    return mask ? mask : InterfaceOrientationMaskAllButUpsideDown;
}

// The turn is accepted only if the window's mask and, where there is a root controller, its
// autorotation and its own mask all allow it. On refusal orientation_ keeps its old value.
bool Application::deviceOrientationDidChange(InterfaceOrientation orientation) {
    const auto bit = application_detail::maskOf(orientation);
    auto window = keyWindow();
    if (orientation == InterfaceOrientation::Unknown || !window) return false;
    if (!(supportedInterfaceOrientationsForWindow(window.get()) & bit)) return false;
    if (auto root = rootViewController(*window))
        if (!root->shouldAutorotate() || !(root->supportedInterfaceOrientations() & bit)) return false;
    orientation_ = orientation;
    return true;
}

ApplicationState Application::applicationState() const { return ns::ApplicationInfo::shared()->applicationState(); }

// ---- Input --------------------------------------------------------------------

TouchPtr Application::handleTouch(int identifier, TouchPhase phase, cg::Point screenPoint) {
    // A touch handler may release the application, so this hold lets the dispatcher finish its
    // work.
    const auto keep = self<Application>();
    return dispatcher_->handleTouch(identifier, phase, screenPoint);
}

// Sends a begin and an end at once, as the shake arrives as one signal. Without a first responder
// the key window takes it.
void Application::handleShake() {
    const auto keep = self<Application>();
    ResponderPtr target = firstResponder();
    if (!target) target = keyWindow();
    if (!target) return;
    auto event = Event::createWithType(EventType::Motion, EventSubtype::MotionShake, ns::Clock::mediaTime());
    target->motionBegan(EventSubtype::MotionShake, event);
    target->motionEnded(EventSubtype::MotionShake, event);
}

// True only when a view lies under the point and takes the scroll.
bool Application::handleScrollWheel(cg::Point screenPoint, cg::Vector delta) {
    const auto keep = self<Application>();
    auto view = dispatcher_->viewAt(screenPoint, nullptr);
    return view && view->scrollWheel(delta);
}

void Application::sendEvent(const EventPtr& event) {
    if (!event || event->type() != EventType::Touches) return;
    // Windows are gathered before any is told, so handlers cannot disturb the walk over the
    // touches. Each receives the whole event once: two moving touches in A and a resting one in B
    // give one call, to A.
    std::vector<WindowPtr> targets;
    for (const auto& t : event->allTouches())
        if (t->phase() != TouchPhase::Stationary && t->window() &&
            std::find(targets.begin(), targets.end(), t->window()) == targets.end())
            targets.push_back(t->window());
    for (const auto& w : targets) w->sendEvent(event);
}

// ---- Life cycle ---------------------------------------------------------------

namespace application_detail {
void post(Application& app, const char* name) {
    ns::NotificationCenter::defaultCenter()->postNotificationName(name, app.self<Application>());
}
}  // namespace application_detail

// The delegate runs before the notification goes out, so observers find the application set up.
// The result is the delegate's, or true without one.
bool Application::finishLaunching(const ns::Value& launchOptions) {
    ns::ApplicationInfo::shared()->setApplicationState(ApplicationState::Inactive);
    bool ok = true;
    if (auto d = delegate()) ok = d->applicationDidFinishLaunchingWithOptions(*this, launchOptions);
    application_detail::post(*this, kApplicationDidFinishLaunchingNotification);
    return ok;
}

void Application::becomeActive() {
    ns::ApplicationInfo::shared()->setApplicationState(ApplicationState::Active);
    if (auto d = delegate()) d->applicationDidBecomeActive(*this);
    application_detail::post(*this, kApplicationDidBecomeActiveNotification);
}

void Application::resignActive() {
    ns::ApplicationInfo::shared()->setApplicationState(ApplicationState::Inactive);
    if (auto d = delegate()) d->applicationWillResignActive(*this);
    application_detail::post(*this, kApplicationWillResignActiveNotification);
}

void Application::enterBackground() {
    ns::ApplicationInfo::shared()->setApplicationState(ApplicationState::Background);
    if (auto d = delegate()) d->applicationDidEnterBackground(*this);
    application_detail::post(*this, kApplicationDidEnterBackgroundNotification);
}

// Coming back passes through Inactive; becomeActive is a separate step that has to follow.
void Application::enterForeground() {
    ns::ApplicationInfo::shared()->setApplicationState(ApplicationState::Inactive);
    if (auto d = delegate()) d->applicationWillEnterForeground(*this);
    application_detail::post(*this, kApplicationWillEnterForegroundNotification);
}

void Application::terminate() {
    if (auto d = delegate()) d->applicationWillTerminate(*this);
    application_detail::post(*this, kApplicationWillTerminateNotification);
    // Last, so that delegate and observers still run before the loop ends. It makes
    // ApplicationMain leave its loop and return 0.
    ns::RunLoop::main().stop();
}

// Failing to listen is only logged; the delegate's answer depends on whether there is a device
// token.
void Application::registerForRemoteNotifications() {
    remoteRegistered_ = true;
    ns::Error error;
    if (!RemoteNotifications::startListening(*this, &error))
        ns::logWarning("push messages cannot reach this program: %s\n", error.localizedDescription().c_str());
    std::weak_ptr<Application> weak = std::static_pointer_cast<Application>(shared_from_this());
    // Answered later on the main queue, so the delegate is not called from within its own
    // registration call. Unregistering before that cancels the answer.
    ns::dispatchAsync(ns::mainQueue(), [weak] {
        auto app = weak.lock();
        if (!app || !app->remoteRegistered_) return;
        auto d = app->delegate();
        if (!d) return;
        if (auto token = RemoteNotifications::deviceToken())
            d->applicationDidRegisterForRemoteNotificationsWithDeviceToken(*app, *token);
        else
            d->applicationDidFailToRegisterForRemoteNotificationsWithError(
                *app, ns::Error("NSCocoaErrorDomain", 3000, "no valid aps-environment for this program"));
    });
}

void Application::unregisterForRemoteNotifications() {
    remoteRegistered_ = false;
    RemoteNotifications::stopListening();
}

void Application::registerUserNotificationSettings(UserNotificationSettings settings) {
    // The block reads the stored settings when it runs, so after two quick calls both answers
    // carry the second settings.
    notificationSettings_ = std::move(settings);
    std::weak_ptr<Application> weak = std::static_pointer_cast<Application>(shared_from_this());
    ns::dispatchAsync(ns::mainQueue(), [weak] {
        auto app = weak.lock();
        if (!app || !app->notificationSettings_) return;
        if (auto d = app->delegate())
            d->applicationDidRegisterUserNotificationSettings(*app, *app->notificationSettings_);
    });
}

int ApplicationMain(int argc, char** argv, const ApplicationDelegateFactory& makeDelegate, Host& host) {
    auto app = Application::sharedApplication();
    ns::Value options;
    if (auto url = ns::URLOpener::takeLaunchURL(argc, argv))
        options = ns::Value::dictionary({{kApplicationLaunchOptionsURLKey, ns::Value(*url)}});
    if (auto push = RemoteNotifications::takeLaunchPush(argc, argv)) {
        // Makes a dictionary only if the URL has not already done so; otherwise the URL option
        // would be lost.
        if (!options.isDictionary()) options = ns::Value::dictionary({});
        options.set(kApplicationLaunchOptionsRemoteNotificationKey, *push);
    }
    // This local reference holds the delegate for the whole run, whatever kind of reference the
    // application keeps.
    const std::shared_ptr<ApplicationDelegate> delegate = makeDelegate ? makeDelegate() : nullptr;
    app->setDelegate(delegate);
    const bool launched = app->finishLaunching(options);
    // As on the device: a program launched by URL also gets it at its URL entry.
    // Only then: a launch by push alone has no URL to deliver.
    if (launched && options[kApplicationLaunchOptionsURLKey].isString())
        app->deliverOpenURL(options[kApplicationLaunchOptionsURLKey].stringValue());
    ns::Error error;
    // Started after launching, so the windows the delegate created are there to be shown. On
    // failure the application does not become active and the exit code is 1.
    if (!host.start(*app, &error)) {
        ns::logWarning("cannot show the screen: %s\n", error.localizedDescription().c_str());
        return 1;
    }
    app->becomeActive();
    // Each pass runs in the mode the application asks for (tracking while a
    // scroll view is dragged) and returns after an input source, so a mode
    // change made by a touch takes effect at once.
    auto& loop = ns::RunLoop::main();
    // The mode is read anew for each pass. Ordinary returns, from input or from the long timeout,
    // just go round again; only Stopped ends the loop.
    while (loop.runInMode(app->currentRunLoopMode(), 1e9, true) != ns::RunLoop::RunResult::Stopped) {
    }
    host.stop();
    return 0;
}

}  // namespace ui
