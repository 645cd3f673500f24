/*
 * Filters the outcome of a server call before the caller's delegate hears it. An adapter joins the
 * shared live list with requestWillStart, receives the service's delegate operations, and on an
 * ending runs endCall, which settles the install queue for install calls and then takes the
 * adapter off the list. The list and the marks of the two alerts sit in one shared State, so calls
 * that end together see each other's alerts. The adapter must be on the list before the service
 * starts, since the service is given only a weak pointer to it.
 */
#include "app/services/ZelRequestAdapter.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Network/RequestEntrySupport.h"
#include "ZelCore/Network/ServiceQueue.h"
#include "app/services/CommonUtil.h"
#include "app/services/ServiceUI.h"
#include "app/services/ZelRequestHandler.h"
#include "app/storage/LocalDataManager.h"
#include "ns/Log.h"
#include "ns/Settings.h"
#include "ns/Singleton.h"
#include "ns/URLConnection.h"
#include "ns/UserDefaults.h"

ZEL_DEFINE_CLASS(ZelRequestAdapter)

namespace zel_request_adapter_detail {

constexpr const char* kNoReplyNotice = "网络好像不是很给力^-^";
constexpr const char* kNoDataNotice = "网络忙请稍候！";
constexpr const char* kUpgradeMessage = "请先升级";
constexpr const char* kBindingParameterError = "IPHONE注册消息绑定参数错误";
constexpr const char* kOkButton = "确定";
constexpr long kUpgradeCode = 1;
constexpr long kSessionExpiredCode = 2;
constexpr long kDeviceTokenApi = 8;

// The adapters whose calls have not ended, and the marks of the two alerts
// that show once at a time.
struct State {
    // Strong references: while a call runs, an entry here is what keeps its adapter, and through
    // it the caller's delegate, from being released.
    std::vector<std::shared_ptr<ZelRequestAdapter>> live;
    bool sessionAlertShowing = false;
    bool errorAlertShowing = false;
};

std::shared_ptr<State> state() {
    return ns::sharedInstance<State>([] { return std::make_shared<State>(); });
}

bool isInstallCall(const std::shared_ptr<ZelService>& service) {
    return service->serviceType() == request_entry::kInstallApi ||
           service->serviceType() == request_entry::kReInstallApi;
}

bool isReInstall(const std::shared_ptr<ZelService>& service) {
    return service->serviceType() == request_entry::kReInstallApi;
}

// A missing error is not a cancellation, so a failure without one still shows the weak-network
// notice.
bool isCancellation(const ns::ErrorPtr& error) {
    return error && error->domain() == ns::kURLErrorDomain && error->code() == ns::kURLErrorCancelled;
}

void showAlert(const std::string& message, long tag) {
    ServiceUI::shared()->showAlert("", message, {kOkButton}, tag, ZelRequestAdapter::alertViewClickedButtonAtIndex);
}

// No session reads as an empty string, so a call made and ended while logged out compares equal. A
// call made logged out that ends after a login compares \"\" with the new session and counts as
// asked under another one.
std::string currentSession() { return LocalDataManager::getSID().value_or(""); }

void removeLocalUUID() {
    auto defaults = ns::UserDefaults::standardUserDefaults();
    if (!defaults->objectForKey("LOCALUUID").exists()) return;
    defaults->removeObjectForKey("LOCALUUID");
    defaults->synchronize();
}

}  // namespace zel_request_adapter_detail

std::shared_ptr<ZelRequestAdapter> ZelRequestAdapter::createWithDelegate(std::shared_ptr<ZelServiceDelegate> delegate) {
    auto adapter = create();
    adapter->delegate_ = std::move(delegate);
    // Taken when the call is made, not when it ends; askedUnderAnotherSession compares this copy
    // with the session in use later.
    adapter->session_ = zel_request_adapter_detail::currentSession();
    return adapter;
}

void ZelRequestAdapter::addRequest() { zel_request_adapter_detail::state(); }

std::size_t ZelRequestAdapter::liveCount() {
    // Looks up the state without making it, so asking for the count has no side effect; before the
    // first call the answer is 0.
    auto s = ns::existingInstance<zel_request_adapter_detail::State>();
    return s ? s->live.size() : 0;
}

void ZelRequestAdapter::requestWillStart() {
    zel_request_adapter_detail::state()->live.push_back(self<ZelRequestAdapter>());
}

void ZelRequestAdapter::requestFinished() {
    auto s = zel_request_adapter_detail::state();
    auto it = std::find_if(s->live.begin(), s->live.end(), [this](const auto& a) { return a.get() == this; });
    // An adapter may be told of an ending after it has left: the re-install adapter is the
    // delegate of the device-token call, and a failure of that call comes back to it. Leaving
    // twice must therefore do nothing.
    if (it == s->live.end()) return;
    std::shared_ptr<ZelRequestAdapter> leaving = std::move(*it);  // released after the list has changed
    s->live.erase(it);
}

void ZelRequestAdapter::endCall(const std::shared_ptr<ZelService>& service, bool success) {
    // requestFinished may drop the last strong reference to this adapter; the local one keeps it
    // valid until the method returns.
    auto keep = self<ZelRequestAdapter>();
    if (zel_request_adapter_detail::isInstallCall(service)) {
        // A finished install is not enough: the waiting calls go again only if a usable client
        // identifier can be read back from storage. Otherwise they are handed to failQueuedCall.
        // Reading it here also covers a reply whose identifiers processReInstall did not store.
        const bool ready = success && request_entry::isIdentifierPresent(LocalDataManager::getClientID());
        ServiceQueue::getIMDelegateInstance()->finishInstall(ready, ZelRequestHandler::sendQueuedCall,
                                                             request_entry::failQueuedCall);
    }
    requestFinished();
}

bool ZelRequestAdapter::askedUnderAnotherSession(const std::shared_ptr<ZelService>& service) const {
    // The install calls carry no session, and the queue waits for them.
    return !zel_request_adapter_detail::isInstallCall(service) &&
           session_ != zel_request_adapter_detail::currentSession();
}

void ZelRequestAdapter::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    if (zel_request_adapter_detail::isReInstall(service)) {
        // The re-install call has no caller to show it.
        ServiceUI::shared()->showLoading(service);
        return;
    }
    if (delegate_) delegate_->serviceDidStartLoad(service);
}

void ZelRequestAdapter::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                    const ns::ErrorPtr& error) {
    namespace d = zel_request_adapter_detail;
    // Hidden here for a re-install only. Such a call never counts as asked under another session,
    // so the cancel path below does not hide it a second time.
    if (d::isReInstall(service)) ServiceUI::shared()->hideLoading(service);
    if (askedUnderAnotherSession(service)) return serviceDidCancelLoad(service);
    // The caller gets a made-up error when none came, while the connection warning and the
    // cancellation test below still see the original one.
    const ns::ErrorPtr reported = error ? error : request_entry::makeError(request_entry::kReplyWithoutDataErrorCode);
    request_entry::warnOfFailedConnection(error);
    if (delegate_) delegate_->serviceDidFailLoadWithError(service, reported);
    // Whatever kept the reply away (a time-out, a refused or cut connection,
    // a refused certificate), the traveller hears of it; the notice is one
    // panel, so the calls of a page that fail together show it once.
    if (!d::isCancellation(error)) ServiceUI::shared()->showNotice(d::kNoReplyNotice);
    endCall(service, false);
}

void ZelRequestAdapter::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    if (zel_request_adapter_detail::isReInstall(service)) ServiceUI::shared()->hideLoading(service);
    if (delegate_) delegate_->serviceDidCancelLoad(service);
    // A cancelled install call also has to settle the queue, or the calls waiting for it would
    // stay there.
    endCall(service, false);
}

void ZelRequestAdapter::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    namespace d = zel_request_adapter_detail;
    auto keep = self<ZelRequestAdapter>();
    const ns::Value reply = service->data();
    if (d::isReInstall(service)) ServiceUI::shared()->hideLoading(service);
    if (askedUnderAnotherSession(service)) return serviceDidCancelLoad(service);

    if (!reply.exists()) {
        ServiceUI::shared()->showNotice(d::kNoDataNotice);
        if (delegate_)
            delegate_->serviceDidFailLoadWithError(service,
                                                   request_entry::makeError(request_entry::kReplyWithoutDataErrorCode));
        endCall(service, false);
        return;
    }
    // Tested before the kind of call is looked at, so a refused re-install stores nothing and ends
    // with success false, which fails the waiting calls.
    if (const ns::Value block = request_entry::errorBlockOf(reply); block.exists()) {
        handleErrorBlock(service, block);
        endCall(service, false);
        return;
    }

    if (d::isReInstall(service)) {
        // The result is not needed, because endCall checks the stored client identifier itself.
        // The identifiers must be stored before endCall runs, since the calls it releases read
        // them.
        processReInstall(reply);
        if (delegate_) delegate_->serviceDidCancelLoad(service);
    } else if (service->serviceType() == d::kDeviceTokenApi) {
        // A successful token call is only logged; its delegate, the re-install adapter, is not
        // told.
        ns::logDebug("device token成功\n");
    } else if (delegate_) {
        delegate_->serviceDidFinishLoad(service);
    }
    endCall(service, true);
}

void ZelRequestAdapter::handleErrorBlock(const std::shared_ptr<ZelService>& service, const ns::Value& block) {
    namespace d = zel_request_adapter_detail;
    auto ui = ServiceUI::shared();
    auto s = d::state();
    const long code = block["pcode"].integerValue();
    const ns::Value& messageValue = block["pmessage"];
    // A message that is not a string counts as empty, which for codes other than 1 and 2 leads to
    // the silent failure further down.
    const std::string message = messageValue.isString() ? messageValue.asString() : std::string();

    if (code == d::kUpgradeCode) {
        if (delegate_) delegate_->serviceDidCancelLoad(service);
        // The alert needs both the code and this exact text. Code 1 with another message only
        // cancels the call, and no later branch looks at it.
        if (message == d::kUpgradeMessage) d::showAlert(message, kUpgradeAlertTag);
        return;
    }
    if (code == d::kSessionExpiredCode) {
        if (delegate_) delegate_->serviceDidCancelLoad(service);
        // The logout happens in each case; only the alert is held back. With pname
        // \"getunreadmsg\" the user is logged out silently, and from the splash screen the way
        // home is taken directly, because no alert is there whose tap would do it.
        const bool splash = ui->isSplashScreen(delegate_);
        sessionEnded(message, !splash && service->data()["pname"].stringValue() != "getunreadmsg");
        if (splash) ui->backToHome(false);
        return;
    }
    if (message.empty() || message == d::kBindingParameterError) {
        // Nothing to show: the caller hears of a failure, and only that.
        if (delegate_) delegate_->serviceDidFailLoadWithError(service, request_entry::serverError(block));
        return;
    }
    if (delegate_) delegate_->serviceDidCancelLoad(service);
    // The mark is cleared when the alert is tapped. If three calls fail while it shows, each
    // caller hears its cancel but the messages of the second and third are not shown.
    if (!s->errorAlertShowing) {
        s->errorAlertShowing = true;
        d::showAlert(message, kErrorAlertTag);
    }
}

void ZelRequestAdapter::sessionEnded(const std::string& message, bool tell) {
    // Done before the test below, so a silent end, or one that arrives while the alert already
    // shows, still logs out.
    LocalDataManager::logout();
    auto s = zel_request_adapter_detail::state();
    if (!tell || s->sessionAlertShowing) return;
    s->sessionAlertShowing = true;
    zel_request_adapter_detail::showAlert(message.empty() ? kSessionEndedMessage : message, kSessionAlertTag);
}

bool ZelRequestAdapter::homeDataEndSession(const ns::Value& homeData) {
    // Only a plain 0 ends it: a status that is no number ("E01", null) says
    // nothing about the session.
    return LocalDataManager::isIdentifierPresent(LocalDataManager::getSID()) &&
           reply_values::text(homeData["loginstatus"]) == "0";
}

void ZelRequestAdapter::alertViewClickedButtonAtIndex(long tag, long) {
    auto ui = ServiceUI::shared();
    auto s = zel_request_adapter_detail::state();
    switch (tag) {
        case kUpgradeAlertTag:
            // The store page has to be opened first, as nothing after exitProgram can be counted
            // on to run.
            ui->openURL(ns::Settings::shared()->string("appStoreURL"));
            ui->exitProgram(0);
            break;
        case kSessionAlertTag:
            // The mark falls only after the way home has been taken, so a session end reported
            // during it raises no second alert.
            ui->backToHome(true);
            s->sessionAlertShowing = false;
            break;
        case kErrorAlertTag:
            s->errorAlertShowing = false;
            break;
        default:
            break;
    }
}

bool ZelRequestAdapter::processReInstall(const ns::Value& reply) {
    namespace d = zel_request_adapter_detail;
    // Identifiers of a refused reply are none.
    const ServerReply r(reply);
    if (!r.succeeded()) return false;
    const ns::Value& data = r.success();
    const ns::Value& clientValue = data["pclientid"];
    const ns::Value& cuuidValue = data["pcuuid"];
    // Kept optional so that a missing identifier stays distinct from an empty one.
    std::optional<std::string> clientID;
    std::optional<std::string> cuuid;
    if (!clientValue.isNil()) clientID = clientValue.stringValue();
    if (!cuuidValue.isNil()) cuuid = cuuidValue.stringValue();

    // The splash screen's provisional device identifier is replaced now.
    if (clientID && *clientID != "0") d::removeLocalUUID();
    if (cuuid) d::removeLocalUUID();

    // The stores run in this order and stop at the first failure, so a client identifier that
    // cannot be saved leaves the cuuid unsaved too.
    if (!LocalDataManager::saveClientID(clientID) || !LocalDataManager::saveCUUID(cuuid)) return false;
    // Without a usable client identifier the token call would only wait
    // for another re-install.
    if (!request_entry::isIdentifierPresent(clientID)) return true;

    ns::Value params = ns::Value::emptyDictionary();
    // Without a stored token the key is left out; the call still goes, to report whether
    // notifications are open.
    if (ns::Value token = ns::UserDefaults::standardUserDefaults()->objectForKey("device_token"); token.exists())
        params.set("deviceToken", token);
    params.set("isIosNotificationOpened", CommonUtil::pushIsOpen() ? 1 : 0);
    // Must follow the store above: invoke reads the client identifier back and would queue this
    // call if it found none.
    ZelRequestHandler::invoke(
        ns::Value::dictionary({{"API", d::kDeviceTokenApi}, {"APIKey", "API_SYSTEM_UPDEVICETOKEN"}}), params,
        self<ZelRequestAdapter>(), 0);
    return true;
}
