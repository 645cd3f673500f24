/*
 * Runs the QQ sign-in: authorize opens a web address through the application, and the answer
 * returns as a URL that handleOpenURL checks and turns into a token, an ID and an expiry date. The
 * object that is waiting is held weakly in a shared State, so the URL entry point can find it
 * without keeping it alive. A random state value sent with the request must come back unchanged
 * before the answer is accepted.
 */
#include "services/TencentOAuth.h"

#include <mutex>
#include <optional>

#include "ns/Crypto.h"
#include "ns/Settings.h"
#include "ns/Singleton.h"
#include "ns/String.h"
#include "services/AlipaySDK.h"
#include "ui/Application.h"

ZEL_DEFINE_CLASS_NAMED(tencent::TencentOAuth, "TencentOAuth")

namespace tencent_oauth_detail {
struct State {
    std::mutex mutex;
    // Empty means no override, so the stored setting decides.
    std::optional<bool> installed;
    std::weak_ptr<tencent::TencentOAuth> current;  // the authorisation waiting for its answer
};
std::shared_ptr<State> state() {
    return ns::sharedInstance<State>([] { return std::make_shared<State>(); });
}

// "a=1&b&c=x%20y" gives {a: "1", c: "x y"}: an item without '=' is skipped, as is one whose value
// fails to decode. Keys are taken as they stand, undecoded.
ns::Value pairs(const std::string& text) {
    ns::Value out = ns::Value::emptyDictionary();
    for (const auto& item : ns::componentsSeparatedByString(text, "&")) {
        const auto eq = item.find('=');
        if (item.empty() || eq == std::string::npos) continue;
        if (auto v = ns::percentDecode(item.substr(eq + 1))) out.set(item.substr(0, eq), ns::Value(*v));
    }
    return out;
}
}  // namespace tencent_oauth_detail

namespace tencent {

std::shared_ptr<TencentOAuth> TencentOAuth::createWithAppId(const std::string& appId,
                                                            std::weak_ptr<TencentSessionDelegate> delegate) {
    auto o = create();
    o->appId_ = appId;
    o->delegate_ = std::move(delegate);
    return o;
}

bool TencentOAuth::iphoneQQInstalled() {
    auto s = tencent_oauth_detail::state();
    {
        std::lock_guard lock(s->mutex);
        if (s->installed) return *s->installed;
    }
    return ns::Settings::shared()->boolean("qq.installed", false);
}

void TencentOAuth::setInstalledForTesting(bool installed) {
    auto s = tencent_oauth_detail::state();
    std::lock_guard lock(s->mutex);
    s->installed = installed;
}

bool TencentOAuth::authorize(const std::vector<std::string>& permissions, bool) {
    if (!iphoneQQInstalled() || appId_.empty()) return false;
    const std::string state = ns::crypto::hexString(ns::crypto::randomBytes(16));
    // The QQ app only hears of the authorisation through this address, so it
    // carries the state the answer has to bring back.
    auto app = ui::Application::sharedApplication();
    // Nothing is recorded until the address has been opened, so a failed attempt leaves an earlier
    // pending one intact.
    if (!app || !app->openURL(authorizationURL(appId_, permissions, state))) return false;
    permissions_ = permissions;
    pending_ = true;
    state_ = state;
    auto s = tencent_oauth_detail::state();
    std::lock_guard lock(s->mutex);
    // Only the latest object to authorise is remembered; an earlier one no longer gets its answer
    // through handlePendingAuthorization.
    s->current = self<TencentOAuth>();
    return true;
}

std::string TencentOAuth::authorizationURL(const std::string& appId, const std::vector<std::string>& permissions,
                                           const std::string& state) {
    auto escape = [](const std::string& v) { return ns::percentEncode(v, {}, ns::kURLReservedCharacters); };
    std::string scope;
    for (const auto& p : permissions) scope += (scope.empty() ? "" : ",") + p;
    return ns::Settings::shared()->string("qq.openApiHost") + "/oauth2.0/authorize?response_type=token&client_id=" +
           escape(appId) + "&redirect_uri=" + escape("tencent" + appId + "://qzapp/auth") + "&scope=" + escape(scope) +
           "&state=" + escape(state);
}

bool TencentOAuth::handleOpenURL(const std::string& url) {
    if (!pending_) return false;
    const auto colon = url.find("://");
    if (colon == std::string::npos || ns::lowercaseString(url.substr(0, colon)) != "tencent" + appId_) return false;
    const auto hash = url.find('#');
    const auto query = url.find('?');
    std::string text;
    // The fragment wins when both are present; the query is read only when there is no '#'.
    if (hash != std::string::npos)
        text = url.substr(hash + 1);
    else if (query != std::string::npos)
        text = url.substr(query + 1);
    const ns::Value answer = tencent_oauth_detail::pairs(text);
    // Another program's answer leaves the authorisation waiting.
    if (state_.empty() || answer["state"].stringValue() != state_) return false;
    // Cleared before the delegate runs, so the same URL cannot be accepted twice and the delegate
    // may call authorize again.
    pending_ = false;
    state_.clear();
    auto d = delegate_.lock();
    const std::string token = answer["access_token"].stringValue();
    // A matching answer without a token ends the attempt, and the URL still counts as handled.
    if (token.empty()) {
        if (d) d->tencentDidNotLogin(true);
        return true;
    }
    accessToken_ = token;
    openId_ = answer["openid"].stringValue();
    // The answer gives a lifetime counted from now, so it is turned into a fixed date at once.
    expirationDate_ = ns::Date::dateWithTimeIntervalSinceNow(answer["expires_in"].doubleValue());
    if (d) d->tencentDidLogin();
    return true;
}

bool OAuth::handlePendingAuthorization(const std::string& url) {
    std::shared_ptr<TencentOAuth> current;
    {
        auto s = tencent_oauth_detail::state();
        std::lock_guard lock(s->mutex);
        // Made a strong reference under the lock but used after its release, because the delegate
        // may call authorize, which takes the same mutex.
        current = s->current.lock();
    }
    return current && current->handleOpenURL(url);
}

}  // namespace tencent
