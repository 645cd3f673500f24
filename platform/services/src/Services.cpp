/*
 * Keeps the in-process side of several payment, sign-in and alert SDKs: requests are recorded, and
 * answers arrive as URLs that are split and handed to a delegate or callback. The chat and QQ
 * calls share one mutex-guarded WXState, while the Alipay service and the alert list live in their
 * own singletons. For an Alipay authorisation a random state value ties the answer to the callback
 * that waits for it.
 */
#include <mutex>
#include <optional>
#include <vector>

#include "ns/Crypto.h"
#include "ns/Singleton.h"
#include "ns/String.h"
#include "services/AlipaySDK.h"
#include "services/MySpinServerSDK.h"
#include "services/WXApi.h"

ZEL_DEFINE_CLASS_NAMED(myspin::ServerSDK, "MySpinServerSDK")
ZEL_DEFINE_CLASS_NAMED(myspin::AlertView, "MySpinAlertView")
ZEL_DEFINE_CLASS_NAMED(alipay::Service, "AlipaySDK")

namespace services_detail {
// What the chat client was given (a singleton, so tests start clean).
struct WXState {
    // Guards the fields below; it is released before any delegate runs.
    std::mutex mutex;
    std::optional<std::string> appId;
    bool installed = true;
    std::vector<wx::Request> sent;
    // Only the last: another program may open the scheme any number of times.
    std::optional<std::string> qqURL;
};
std::shared_ptr<WXState> wxState() {
    return ns::sharedInstance<WXState>([] { return std::make_shared<WXState>(); });
}
// "scheme://host?query": the scheme (lower case) and the query pairs, decoded.
struct Parts {
    std::string scheme, host;
    ns::Value query = ns::Value::emptyDictionary();
};
Parts parts(const std::string& url) {
    Parts p;
    const auto colon = url.find("://");
    if (colon == std::string::npos) return p;
    p.scheme = ns::lowercaseString(url.substr(0, colon));
    const auto rest = url.substr(colon + 3);
    const auto end = rest.find_first_of("/?#");
    p.host = rest.substr(0, end);
    const auto q = rest.find('?');
    if (q == std::string::npos) return p;
    std::string query = rest.substr(q + 1);
    // The fragment is cut off first, so that it cannot end up in the last value.
    if (auto hash = query.find('#'); hash != std::string::npos) query.resize(hash);
    size_t start = 0;
    while (start <= query.size()) {
        auto amp = query.find('&', start);
        if (amp == std::string::npos) amp = query.size();
        const std::string pair = query.substr(start, amp - start);
        // Pairs without '=' are skipped, and so are pairs whose key or value fails to decode; the
        // rest of the query still counts.
        if (auto eq = pair.find('='); eq != std::string::npos) {
            auto key = ns::percentDecode(pair.substr(0, eq));
            auto value = ns::percentDecode(pair.substr(eq + 1));
            if (key && value) p.query.set(*key, ns::Value(*value));
        }
        // When amp was set to the size of the query, this steps past it and ends the loop.
        start = amp + 1;
    }
    return p;
}
}  // namespace services_detail

namespace wx {

bool Api::registerApp(const std::string& appId) {
    auto state = services_detail::wxState();
    std::lock_guard lock(state->mutex);
    // An empty ID is stored too, replacing an earlier one; handleOpenURL then refuses every URL.
    state->appId = appId;
    return !appId.empty();
}

std::optional<std::string> Api::registeredAppId() {
    auto state = services_detail::wxState();
    std::lock_guard lock(state->mutex);
    return state->appId;
}

bool Api::isWXAppInstalled() {
    auto state = services_detail::wxState();
    std::lock_guard lock(state->mutex);
    return state->installed;
}

void Api::setAppInstalledForTesting(bool installed) {
    auto state = services_detail::wxState();
    std::lock_guard lock(state->mutex);
    state->installed = installed;
}

bool Api::handleOpenURL(const std::string& url, ApiDelegate* delegate) {
    // registeredAppId takes and releases the lock itself, so the delegate below runs unlocked and
    // may call back into Api.
    const auto appId = registeredAppId();
    const auto p = services_detail::parts(url);
    if (!appId || appId->empty() || p.scheme != ns::lowercaseString(*appId)) return false;
    Response r;
    if (p.host == "oauth") {
        r.kind = Response::Kind::Auth;
        r.code = p.query["code"].stringValue();
        r.state = p.query["state"].stringValue();
        // An answer without a code is reported as -2 instead of 0, so the delegate can tell it
        // from a successful sign-in.
        r.errCode = r.code.empty() ? -2 : 0;
    } else if (p.host == "pay") {
        r.kind = Response::Kind::Pay;
        r.errCode = int(p.query["errCode"].intValue());
    } else if (p.host == "send") {
        r.errCode = int(p.query["errCode"].intValue());
    } else {
        return false;
    }
    // A recognised URL counts as handled even with no delegate to tell.
    if (delegate) delegate->onResp(r);
    return true;
}

bool Api::sendReq(const Request& request) {
    auto state = services_detail::wxState();
    std::lock_guard lock(state->mutex);
    if (!state->installed) return false;
    state->sent.push_back(request);
    return true;
}

std::vector<Request> Api::sentRequests() {
    auto state = services_detail::wxState();
    std::lock_guard lock(state->mutex);
    return state->sent;
}

}  // namespace wx

namespace alipay {

std::shared_ptr<Service> Service::defaultService() {
    return ns::sharedInstance<Service>([] { return create(); });
}

ns::Value Service::resultFromURL(const std::string& url) { return services_detail::parts(url).query; }

void Service::processAuthResult(const std::string& url, const Callback& standbyCallback) {
    ++processed_;
    if (standbyCallback) standbyCallback(resultFromURL(url));
}

void Service::auth_V2WithInfo(const std::string& info, const std::string& scheme, Callback callback) {
    lastInfo_ = info;
    lastScheme_ = scheme;
    // A new call replaces the pending callback and its state, so an answer to the earlier call no
    // longer matches.
    pending_ = std::move(callback);
    // Sixteen random bytes give 32 hex digits; without a callback nothing is pending and the state
    // stays empty.
    state_ = pending_ ? ns::crypto::hexString(ns::crypto::randomBytes(16)) : std::string();
}

// Claims the pending authorisation without running its callback. A match clears both fields, so a
// second call with the same state fails.
bool Service::takePendingAuthorisation(const std::string& state) {
    if (!pending_ || state_.empty() || state != state_) return false;
    pending_ = nullptr;
    state_.clear();
    return true;
}

void Service::processAuth_V2Result(const std::string& url, const Callback& standbyCallback) {
    ++processed_;
    const ns::Value result = resultFromURL(url);
    if (pending_ && !state_.empty() && result["state"].stringValue() == state_) {
        // The callback is moved out and the fields are cleared before it runs, so it may start
        // another authorisation without wiping that one, and a repeated URL cannot run it twice.
        auto waiting = std::move(pending_);
        pending_ = nullptr;
        state_.clear();
        waiting(result);
        return;
    }
    // An answer that matches nothing pending goes to the standby callback and leaves any pending
    // one waiting.
    if (standbyCallback) standbyCallback(result);
}

}  // namespace alipay

namespace tencent {

bool OAuth::HandleOpenURL(const std::string& url) {
    auto state = services_detail::wxState();
    std::unique_lock lock(state->mutex);
    state->qqURL = url;
    // Released before the answer is passed on, since the delegate may call lastHandledURL, which
    // locks the same non-recursive mutex.
    lock.unlock();
    handlePendingAuthorization(url);
    return true;
}

std::optional<std::string> OAuth::lastHandledURL() {
    auto state = services_detail::wxState();
    std::lock_guard lock(state->mutex);
    return state->qqURL;
}

}  // namespace tencent

namespace myspin {
std::shared_ptr<ServerSDK> ServerSDK::sharedInstance() {
    return ns::sharedInstance<ServerSDK>([] { return create(); });
}

bool ServerSDK::pressAlertButtonForTesting(long buttonIndex) {
    if (alerts_.empty()) return false;
    // show appends, so the last entry is the alert shown most recently.
    auto front = alerts_.back();
    if (buttonIndex < 0 || static_cast<std::size_t>(buttonIndex) >= front->buttonTitles().size()) return false;
    front->dismissWithClickedButtonIndex(buttonIndex);
    return true;
}

std::shared_ptr<AlertView> AlertView::createWithTitle(std::string title, std::string message,
                                                      std::weak_ptr<AlertViewDelegate> delegate,
                                                      std::optional<std::string> cancelButtonTitle,
                                                      std::optional<std::string> otherButtonTitle) {
    auto a = create();
    a->title_ = std::move(title);
    a->message_ = std::move(message);
    a->delegate_ = std::move(delegate);
    a->cancel_ = std::move(cancelButtonTitle);
    a->other_ = std::move(otherButtonTitle);
    return a;
}

// Positions are the button indexes: with both titles cancel is 0 and the other is 1, but without a
// cancel title the other becomes 0.
std::vector<std::string> AlertView::buttonTitles() const {
    std::vector<std::string> titles;
    if (cancel_) titles.push_back(*cancel_);
    if (other_) titles.push_back(*other_);
    return titles;
}

void AlertView::show() {
    if (visible_) return;
    visible_ = true;
    ServerSDK::sharedInstance()->alerts_.push_back(self<AlertView>());
}

void AlertView::dismissWithClickedButtonIndex(long buttonIndex) {
    // The SDK's list may hold the last reference, so erasing the entry could destroy this alert
    // before the delegate is told.
    const auto keep = self<AlertView>();
    if (visible_) {
        auto& alerts = ServerSDK::sharedInstance()->alerts_;
        std::erase(alerts, keep);
        visible_ = false;
    }
    // By now the alert is off the list and marked hidden, so the delegate may show it again.
    if (auto d = delegate()) d->alertViewClickedButtonAtIndex(*this, buttonIndex);
}
}  // namespace myspin
