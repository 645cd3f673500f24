// The other entries of the application delegate: the home-screen quick
// actions, hand-off and the requests of the watch, and the car kits. They all
// act on the root stack of the tab bar, the one that is on screen.
#include <cstdio>

#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Utils/ExtensionDataManager.h"
#include "app/car/HSDLProxyManager.h"
#include "app/services/ZelRequestAdapter.h"
#include "app/services/ZelRequestHandler.h"
#include "app/services/ZelUtil.h"
#include "app/shell/FunctionProxy.h"
#include "app/shell/HomepageTabController.h"
#include "app/shell/ZelvaneAppDelegate.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/DarwinNotificationCenter.h"
#include "ns/Dispatch.h"
#include "ns/Log.h"
#include "ns/String.h"
#include "ns/UserDefaults.h"
#include "ui/NavigationController.h"

namespace zelvane_app_delegate_entries {

constexpr long kHomeInfoApi = 222;
constexpr long kTripSyncApi = 176;
constexpr long kBoardCardApi = 80;
constexpr long kBoardCardPastApi = 82;

// Builds the descriptor that ZelRequestHandler::invoke takes: api(222, "API_HOMEVIEW_UPDATE")
// gives {"API": 222, "APIKey": "API_HOMEVIEW_UPDATE"}. The number also matters on the way back,
// because replies are told apart by serviceType() against the constants above.
ns::Value api(long number, const char* name) { return ns::Value::dictionary({{"API", number}, {"APIKey", name}}); }

// The tab bar's login, presented from the root stack.
void login() { HomepageTabController::sharedHomepage()->doLogin(); }

// A login word from the watch can arrive while the phone is already logged in; the check keeps the
// login screen from covering a running session.
void loginWhenLoggedOut() {
    if (!ZelUtil::checkUserLogin()) login();
}

void showBoardingPass(const ns::Value& data) {
    auto screen = FunctionProxy::makeScreen("BoardCardViewController");
    auto* zel = dynamic_cast<ZelUIViewController*>(screen.get());
    // Without a screen that accepts input data nothing is pushed, so a boarding pass never appears
    // empty.
    if (!zel) return;
    ns::Value input = ns::Value::dictionary({{"isFromHome", false}, {"sourceType", 2}});
    input.set("journeyData", data);
    // Ticket number and coupon are lifted out of the journey under the screen's own key names,
    // while the whole journey still goes along as journeyData.
    input.set("tktNo", data["pflytknum"]);
    input.set("coupon", data["pcoupon"]);
    zel->setInputData(input);
    if (auto* nav = FunctionProxy::rootStack()) nav->pushViewController(screen, true);
}

// The watch waits for the home data: a refused or lost call tells it so.
// Nothing new is stored; the watch reads the failure beside what it holds.
void tellWatchHomeInfoFailed(const std::string& message) {
    ExtensionDataManager::saveHomeInfoFailure(message);
    ns::DarwinNotificationCenter::defaultCenter()->postNotification("HomeInfoNotification");
}

}  // namespace zelvane_app_delegate_entries

// The completion hears false only for an item type not named here. A check-in that ends at the
// login still counts as handled, since the press did lead to a screen.
void ZelvaneAppDelegate::applicationPerformActionForShortcutItem(ui::Application&,
                                                                 const ui::ApplicationShortcutItem& item,
                                                                 const std::function<void(bool succeeded)>& completion) {
    bool handled = true;
    if (item.type == "SearchFlightStatus") {
        FunctionProxy::show(1006);
    } else if (item.type == "Checkin") {
        if (ZelUtil::checkUserLogin()) {
            FunctionProxy::backToHome(false);
            FunctionProxy::show(1004);
        } else {
            // Nothing remembers the check-in request: after this login the user has to pick the
            // check-in again.
            zelvane_app_delegate_entries::login();
        }
    } else {
        handled = false;
    }
    if (completion) completion(handled);
}

bool ZelvaneAppDelegate::applicationWillContinueUserActivityWithType(ui::Application&, const std::string&) {
    // Accepts each activity type here; the choice by type is made in
    // applicationContinueUserActivity, once the activity itself has arrived.
    return true;
}

bool ZelvaneAppDelegate::applicationContinueUserActivity(ui::Application&, const ui::UserActivity& activity) {
    // Only the watch's hand-off is ours to act on.
    if (activity.activityType != kHandoffActivityType) return true;
    actOnWatchWord(activity.userInfo["ActionKey"].stringValue(), activity.userInfo["data"], true);
    return true;
}

// Carries out one word of the watch on the phone's screens. It serves both the hand-off and the
// watch's direct requests, and a word not listed does nothing. It drives the navigation, so it has
// to run on the main thread; the request path below switches threads before calling it.
void ZelvaneAppDelegate::actOnWatchWord(const std::string& action, const ns::Value& data, bool handoff) {
    using namespace zelvane_app_delegate_entries;
    (void)handoff;  // both open the check-in entry: the paging home's own is never on screen
    if (action == "CheckIn") {
        FunctionProxy::backToHome(false);
        FunctionProxy::show(1004);
    } else if (action == "Login") {
        loginWhenLoggedOut();
    } else if (action == "FlightInfo") {
        FunctionProxy::backToHome(false);
        FunctionProxy::showWithOption(1007, data);
    } else if (action == "MyTrip") {
        FunctionProxy::backToHome(false);
        FunctionProxy::show(1002);
    } else if (action == "PassCard") {
        // The one word that depends on its data for more than an option: the journey in it fills
        // the boarding pass screen, which goes on top of the current stack without a return to the
        // home first.
        showBoardingPass(data);
    }
}

void ZelvaneAppDelegate::applicationHandleWatchKitExtensionRequest(ui::Application&, const ns::Value& userInfo,
                                                                   const std::function<void(ns::Value reply)>& reply) {
    const std::string action = userInfo["ActionKey"].stringValue();
    ns::logDebug("watch request %s\n", ns::escapedForLog(action, 64).c_str());
    // This is only a receipt, given before any work and for any action. The outcome of GetHomeInfo
    // reaches the watch later, through the stored home data and HomeInfoNotification.
    if (reply) reply(ns::Value::dictionary({{"Result", "OK"}}));
    // A missing key and an empty one both read as an empty string in action, so the raw value is
    // tested to stop requests that carry no action at all.
    if (userInfo["ActionKey"].isNil()) return;
    // The queued block holds the delegate weakly, so waiting work neither prolongs its life nor
    // runs on it after its end.
    std::weak_ptr<ZelvaneAppDelegate> weak = self<ZelvaneAppDelegate>();
    // The two kinds of request spell the key differently: "Data" with a capital for the home data,
    // "data" for the words that open screens.
    const ns::Value data = action == "GetHomeInfo" ? userInfo["Data"] : userInfo["data"];
    ns::performOnMainThread(
        [weak, action, data] {
            auto self = weak.lock();
            if (!self) return;
            // Home parameters that are missing or of another type become an empty dictionary, so
            // the server call is made all the same.
            if (action == "GetHomeInfo")
                self->getHomeInfo(data.isDictionary() ? data : ns::Value::emptyDictionary());
            else
                self->actOnWatchWord(action, data, false);
        },
        false);
}

void ZelvaneAppDelegate::sessionDidReceiveMessage(const std::shared_ptr<wc::Session>& session,
                                                  const ns::Value& message) {
    // A message sent without expecting an answer takes the same path with an empty handler, which
    // is why the handler is tested before each use there.
    sessionDidReceiveMessageReplyHandler(session, message, {});
}

// Answers what it can from the stored data at once and starts the server call separately.
// GetHomeInfo does both: the watch gets the last stored home data, then learns of the fresh data
// from handleWatchReply. The two replying branches test for different actions, so the handler is
// called at most once.
void ZelvaneAppDelegate::sessionDidReceiveMessageReplyHandler(const std::shared_ptr<wc::Session>&,
                                                              const ns::Value& message,
                                                              wc::SessionDelegate::ReplyHandler replyHandler) {
    const std::string action = message["ActionKey"].stringValue();
    const ns::Value params = message["DataKey"];
    if (!params.isNil()) {
        if (action == "GetHomeInfo") {
            ns::Value stored = ExtensionDataManager::getHomePageInfo();
            if (!stored.isNil() && replyHandler) replyHandler(std::move(stored));
        }
        std::weak_ptr<ZelvaneAppDelegate> weak = self<ZelvaneAppDelegate>();
        ns::performOnMainThread(
            [weak, action, params] {
                if (auto self = weak.lock()) self->sendWatchCall(action, params);
            },
            false);
    }
    // Stands outside the parameter check because the user info needs no parameters and no server
    // call.
    if (action == "GetUserInfo") {
        ns::Value user = ExtensionDataManager::getUserInfo();
        if (!user.isNil() && replyHandler) replyHandler(std::move(user));
    }
}

// The counterpart of the message entry for contexts, which have no reply handler. Results can
// therefore reach the watch only through shared storage, a notification or a context sent back.
void ZelvaneAppDelegate::sessionDidReceiveApplicationContext(const std::shared_ptr<wc::Session>&,
                                                             const ns::Value& applicationContext) {
    const std::string action = applicationContext["ActionKey"].stringValue();
    const ns::Value params = applicationContext["DataKey"];
    std::weak_ptr<ZelvaneAppDelegate> weak = self<ZelvaneAppDelegate>();
    if (!params.isNil())
        ns::performOnMainThread(
            [weak, action, params] {
                if (auto self = weak.lock()) self->sendWatchCall(action, params);
            },
            false);
    if (action == "GetUserInfo")
        ns::performOnMainThread(
            [weak] {
                if (auto self = weak.lock()) self->getUserInfo();
            },
            false);
}

// Maps the watch's word to its server call; other words, GetUserInfo among them, fall through
// without effect. Home and trip calls are merged while one is out, whereas each boarding card
// request is sent as it comes.
void ZelvaneAppDelegate::sendWatchCall(const std::string& action, const ns::Value& params) {
    if (action == "TripsInfo")
        getTripInfo(params);
    else if (action == "BoardCard_Past")
        getBoardCardPast(params);
    else if (action == "BoardCard")
        getBoardCard(params);
    else if (action == "GetHomeInfo")
        getHomeInfo(params);
}

void ZelvaneAppDelegate::getHomeInfo(const ns::Value& params) {
    refreshForWatch(homeRefresh_, zelvane_app_delegate_entries::kHomeInfoApi, "API_HOMEVIEW_UPDATE", params);
}

void ZelvaneAppDelegate::getTripInfo(const ns::Value& params) {
    refreshForWatch(tripRefresh_, zelvane_app_delegate_entries::kTripSyncApi, "API_MYJOURNEY_SYNC", params);
}

// For example, with A out, B and then C arrive: next holds B, then C in its place. When A ends, C
// is sent and B never is. Home and trip keep separate states, so one does not hold up the other.
void ZelvaneAppDelegate::refreshForWatch(WatchRefresh& refresh, long number, const char* name,
                                         const ns::Value& params) {
    // Each frame of the watch would be a server call: while one is out, the
    // latest parameters wait for one more after it.
    if (refresh.inFlight) {
        refresh.next = params;
        return;
    }
    // The flag takes the result of invoke, so a call that did not start leaves the way open for
    // the next request instead of blocking it.
    refresh.inFlight =
        ZelRequestHandler::invoke(zelvane_app_delegate_entries::api(number, name), params, self<ZelvaneAppDelegate>(), 0);
}

// Has to run when a home or trip call ends, whether it succeeded or failed. Until then inFlight
// stays set and newer parameters only replace each other in next.
void ZelvaneAppDelegate::watchCallEnded(const std::shared_ptr<ZelService>& service) {
    using namespace zelvane_app_delegate_entries;
    if (!service) return;
    const long type = service->serviceType();
    WatchRefresh* refresh = type == kTripSyncApi ? &tripRefresh_ : type == kHomeInfoApi ? &homeRefresh_ : nullptr;
    if (!refresh || !refresh->inFlight) return;
    // Cleared before the waiting call is sent; otherwise refreshForWatch would find the flag set
    // and park the same parameters again.
    refresh->inFlight = false;
    if (!refresh->next) return;
    ns::Value params = std::move(*refresh->next);
    // Moving the value out leaves the optional still engaged, so without the reset the same
    // parameters would be sent again after each call that ends.
    refresh->next.reset();
    if (type == kTripSyncApi)
        getTripInfo(params);
    else
        getHomeInfo(params);
}

void ZelvaneAppDelegate::getBoardCardPast(const ns::Value& params) {
    // The number has to stay equal to kBoardCardPastApi, by which handleWatchReply recognises the
    // answer.
    ZelRequestHandler::invoke(zelvane_app_delegate_entries::api(82, "API_TICKET_BOARDCARD_PAST"), params,
                              self<ZelvaneAppDelegate>(), 0);
}

void ZelvaneAppDelegate::getBoardCard(const ns::Value& params) {
    ZelRequestHandler::invoke(zelvane_app_delegate_entries::api(80, "API_TICKET_BOARDCARD"), params,
                              self<ZelvaneAppDelegate>(), 0);
}

void ZelvaneAppDelegate::getUserInfo() {
    const ns::Value user = ExtensionDataManager::getUserInfo();
    if (!user.isNil()) ExtensionDataManager::saveUserInfo(user);
}

// Takes the replies that did arrive, including refusals by the server; calls that failed without a
// reply go to watchCallFailed.
void ZelvaneAppDelegate::handleWatchReply(const std::shared_ptr<ZelService>& service) {
    using namespace zelvane_app_delegate_entries;
    if (!service) return;
    const ns::Value& reply = service->data();
    switch (service->serviceType()) {
        case kHomeInfoApi: {
            const ServerReply r(reply);
            if (!r.succeeded()) return tellWatchHomeInfoFailed(r.message());
            const ns::Value home = ExtensionDataManager::homeInfoOfReply(r.success());
            // Ended on the server: the whole logout first, so that the watch
            // reads an app group without the account.
            if (ZelRequestAdapter::homeDataEndSession(home)) ZelRequestAdapter::sessionEnded(std::string());
            ExtensionDataManager::saveHomePageInfo(home);
            // The notification carries no data. It comes after the save, because the watch reads
            // the stored home data once it is told.
            ns::DarwinNotificationCenter::defaultCenter()->postNotification("HomeInfoNotification");
            return;
        }
        case kTripSyncApi:
            // A refused sync leaves the trip data stored earlier untouched.
            if (const ServerReply r(reply); r.succeeded()) ExtensionDataManager::saveTripData(r.success());
            return;
        // Current and past cards go back under the same "BoardCard" word, so the watch cannot tell
        // from ActionKey which call was answered.
        case kBoardCardApi:
        case kBoardCardPastApi:
            // Errors included: the watch reads the reply as it came.
            if (wc::Session::isSupported())
                wc::Session::defaultSession()->updateApplicationContext(
                    ns::Value::dictionary({{"ActionKey", "BoardCard"}, {"DataKey", reply}}));
            return;
        default:
            return;
    }
}

void ZelvaneAppDelegate::watchCallFailed(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr&) {
    using namespace zelvane_app_delegate_entries;
    // No server message: the watch says its own failure text, not the
    // system's words for the error.
    if (service && service->serviceType() == kHomeInfoApi) tellWatchHomeInfoFailed(std::string());
}

bool ZelvaneAppDelegate::isFordSurported() const {
    // Only the stored text "1" switches the car kit on; a missing key is an empty optional and
    // compares unequal, as does a value such as "0".
    return ns::UserDefaults::standardUserDefaults()->stringForKey(kCarSwitchKey) == std::optional<std::string>("1");
}

void ZelvaneAppDelegate::startFordProxy() {
    if (isFordSurported()) HSDLProxyManager::manager()->startProxy();
}

ns::ObjectPtr ZelvaneAppDelegate::viewControllerForDisconnectedMode() {
    return window_ ? ui::rootViewController(*window_) : nullptr;
}

// The direction of the change is ignored: on connecting and disconnecting alike, the car kit is
// handed the stack that is current at that moment, or null when there is none.
void ZelvaneAppDelegate::connectionStateDidChange(bool) {
    // The root stack of the tab bar: the one on screen.
    auto* nav = FunctionProxy::rootStack();
    myspin::ServerSDK::sharedInstance()->setDisconnectedModeViewController(
        nav ? std::static_pointer_cast<ns::Object>(nav->self<ui::NavigationController>()) : nullptr);
}

ns::ObjectPtr ZelvaneAppDelegate::viewControllerForConnectedModeOnRemoteScreen(double width, double height) {
    auto trips = FunctionProxy::makeScreen("MySpinMyTripsListViewController");
    if (!trips) return nullptr;
    // The size of the car's screen is passed as input before the list is wrapped in its stack; a
    // list screen that takes no input is still shown, just without the size.
    if (auto* zel = dynamic_cast<ZelUIViewController*>(trips.get()))
        zel->setInputData(ns::Value::dictionary({{"remoteScreenWidth", width}, {"remoteScreenHeight", height}}));
    auto nav = ui::NavigationController::createWithRootViewController(trips);
    nav->setNavigationBarHidden(true);
    return nav;
}
