/*
 * Keeps one social service's app keys and user tokens and tracks the state of an authorisation.
 * Token values come from the fields or, where a field is empty, from the active user's stored
 * account. An authorisation starts by recording its delegate, marking itself pending and showing
 * the overlay; it ends in tellSuccess or tellFailure, which undo that state and then call the
 * delegate. Subclasses supply the service type, on which the keychain names and the account lookup
 * depend. The weibo_text helpers take URLs apart and build form bodies.
 */
#include "app/sharing/WeiboService.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "app/profile/UserInfo.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/LoadingView.h"
#include "ns/Date.h"
#include "ns/Keychain.h"
#include "ns/String.h"
#include "ui/Application.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS(WeiboService)

namespace weibo_service_detail {
constexpr const char* kKeychainService = "zelvane.weibo.app";

// The service is itself a request delegate, but handing it straight to a request it stores in
// request_ would make the two own each other. This stand-between holds it weakly.
struct Forwarder : WeiboRequestDelegate {
    std::weak_ptr<WeiboService> service;
    void weiboRequestDidFinishLoading(WeiboRequest& request, const std::string& text) override {
        if (auto s = service.lock()) s->weiboRequestDidFinishLoading(request, text);
    }
    void weiboRequestDidFailedWithError(WeiboRequest& request, const ns::Error& error) override {
        if (auto s = service.lock()) s->weiboRequestDidFailedWithError(request, error);
    }
};
}  // namespace weibo_service_detail

std::shared_ptr<WeiboRequestDelegate> WeiboService::requestForwarder() {
    if (!forwarder_) {
        auto f = std::make_shared<weibo_service_detail::Forwarder>();
        f->service = weakSelf<WeiboService>();
        forwarder_ = f;
    }
    return forwarder_;
}

long long weibo_text::nowSeconds() {
    // Rounds down rather than toward zero, so the result is also the earlier second for a clock
    // before 1970: -0.5 gives -1.
    return static_cast<long long>(std::floor(ns::Date::now().timeIntervalSince1970()));
}

// Splits each item at its first "=" only: "a=1&&b&c=x=y" gives a "1", b an empty text and c "x=y",
// and the empty item is skipped. Names are taken as they stand, even when values are decoded.
ns::Value weibo_text::parametersOf(const std::string& query, bool decode) {
    ns::Value out = ns::Value::emptyDictionary();
    for (const auto& item : ns::componentsSeparatedByString(query, "&")) {
        if (item.empty()) continue;
        const auto eq = item.find('=');
        std::string name = item.substr(0, eq);
        std::string value = eq == std::string::npos ? std::string() : item.substr(eq + 1);
        if (decode) {
            auto d = ns::percentDecode(value);
            if (!d) continue;  // a malformed escape is no value
            value = *d;
        }
        out.set(name, ns::Value(value));
    }
    return out;
}

// With "p?a=1#b=2", "?" gives "a=1" and "#" gives "b=2". A URL without the character gives an
// empty string, the same as one that ends with it.
std::string weibo_text::partAfter(const std::string& url, char c) {
    const auto at = url.find(c);
    if (at == std::string::npos) return {};
    std::string rest = url.substr(at + 1);
    if (c == '?') rest = rest.substr(0, rest.find('#'));
    return rest;
}

// Members whose value is not a string are left out, and only values go through escape. With
// rfc3986, the texts b "x y" and A "1" beside a number n give "A=1&b=x%20y".
std::string weibo_text::formBody(const ns::Value& dict, std::string (*escape)(const std::string&)) {
    std::vector<std::pair<std::string, std::string>> members;
    if (dict.isDictionary())
        for (const auto& [name, value] : dict.asDictionary())
            if (value.isString()) members.emplace_back(name, value.asString());
    // Stable, so names that differ only in case keep the dictionary's own order.
    std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) {
        return ns::caseInsensitiveCompare(a.first, b.first) == ns::ComparisonResult::Ascending;
    });
    std::string out;
    for (const auto& [name, value] : members) {
        if (!out.empty()) out += '&';
        out += name + "=" + escape(value);
    }
    return out;
}

std::string weibo_text::rfc3986(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: a signed byte above 127 would shift to a negative index into
    // hex. Each byte is escaped by itself, high half first, so "/" (0x2F) becomes "%2F" and a
    // UTF-8 character becomes several escapes.
    for (unsigned char ch : s) {
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' ||
            ch == '.' || ch == '_' || ch == '~') {
            out += static_cast<char>(ch);
        } else {
            out += '%';
            out += hex[ch >> 4];
            out += hex[ch & 15];
        }
    }
    return out;
}

void WeiboService::init() {
    ns::Object::init();
    accessTokenSecret_.clear();
    expireTime_.clear();
    // The keychain names come from the virtual serviceType, so this belongs in init; in this
    // class's constructor the subclass's override would not be reached yet.
    restoreAppInfo();
}

// These names are the first part of the keychain entries, as in "SinaWeiboAppKey", so changing one
// would leave the keys already stored under it unfound.
std::string WeiboService::serviceNameForType(int type) {
    switch (type) {
    case 0: return "SinaWeibo";
    case 1: return "TencentWeibo";
    case 2: return "QQ";
    default: return "UnKnow";
    }
}

std::string WeiboService::serviceName() const { return serviceNameForType(serviceType()); }

void WeiboService::updateAppKey(const std::string& key, const std::string& secret) {
    appKey_ = key;
    appSecret_ = secret;
    ns::Keychain::set(weibo_service_detail::kKeychainService, appendingServicePreForKey("AppKey"), key);
    ns::Keychain::set(weibo_service_detail::kKeychainService, appendingServicePreForKey("AppSecret"), secret);
}

// Replaces both fields; an entry missing from the keychain leaves its field empty.
void WeiboService::restoreAppInfo() {
    appKey_ = ns::Keychain::get(weibo_service_detail::kKeychainService, appendingServicePreForKey("AppKey"))
                  .value_or(std::string());
    appSecret_ = ns::Keychain::get(weibo_service_detail::kKeychainService, appendingServicePreForKey("AppSecret"))
                     .value_or(std::string());
}

// Reads the active user's accounts anew on each call, so a removed binding or a change of user
// shows at once. The first account of the type counts.
std::optional<WeiboService::Binding> WeiboService::storedBinding() const {
    auto user = LocalDataManager::getActiveUser();
    if (!user) return std::nullopt;
    for (const auto& account : user->userTwitters)
        if (account && account->twitterType == serviceType())
            return Binding{account->twitterKey, account->twitterPwd, account->twitterPeriod, account->twitterID};
    return std::nullopt;
}

std::string WeiboService::accessToken() const {
    if (!accessToken_.empty()) return accessToken_;
    auto b = storedBinding();
    return b ? b->key : std::string();
}

std::string WeiboService::accessTokenSecret() const {
    if (!accessTokenSecret_.empty()) return accessTokenSecret_;
    auto b = storedBinding();
    return b ? b->pwd : std::string();
}

std::string WeiboService::expireTime() const {
    if (!expireTime_.empty()) return expireTime_;
    auto b = storedBinding();
    return b ? b->period : std::string();
}

std::string WeiboService::userID() const {
    if (!userID_.empty()) return userID_;
    auto b = storedBinding();
    return b ? b->id : std::string();
}

// Asks through the accessors, so a stored binding with both values is enough and no field need be
// set. A token without its secret is not.
bool WeiboService::isLogined() const { return !accessToken().empty() && !accessTokenSecret().empty(); }

void WeiboService::showLoading() {
    loadingShown_ = true;
    LoadingView::getInstance()->showLoadingWithService(nullptr);
}

// The flag makes repeated calls harmless: a token reply and the end of the authorisation may both
// come here, and the second leaves the shared overlay alone.
void WeiboService::hideLoading() {
    if (!loadingShown_) return;
    loadingShown_ = false;
    LoadingView::getInstance()->hiddenLoading(nullptr);
}

// The controller is unused at this level; overrides need it to present their page.
void WeiboService::startAuthorizeWithViewController(const ui::ViewControllerPtr&, std::weak_ptr<AuthorDelegate> d) {
    delegate_ = std::move(d);
    pending_ = true;
    showLoading();
}

// The delegate is called last, so it finds the service no longer pending and can start a new
// authorisation without its state being cleared afterwards.
void WeiboService::tellSuccess() {
    pending_ = false;
    hideLoading();
    if (auto d = delegate()) d->authorSuccessed(self<WeiboService>());
}

void WeiboService::tellFailure(const ns::Error* error) {
    pending_ = false;
    hideLoading();
    if (auto d = delegate()) d->authorFailed(self<WeiboService>(), error);
}

// An earlier page is dismissed first, since only one is tracked. Without a given controller the
// key window's root presents; if there is no window either, the page is stored but not shown.
void WeiboService::presentAuthController(const std::shared_ptr<ui::NavigationController>& nav,
                                         const ui::ViewControllerPtr& from) {
    dismissAuthController();
    authController_ = nav;
    ui::ViewControllerPtr presenter = from;
    if (!presenter) {
        if (auto window = ui::Application::sharedApplication()->keyWindow()) presenter = ui::rootViewController(*window);
    }
    if (presenter) presenter->presentViewController(nav, true);
}

void WeiboService::dismissAuthController() {
    if (!authController_) return;
    // The member is emptied before the dismissal, so a call that comes back here during it returns
    // at once.
    auto nav = std::move(authController_);
    authController_.reset();
    nav->dismissViewControllerAnimated(true);
}

// The request goes first, then the page, and the delegate hears last with a null error, when
// nothing of the attempt is left.
void WeiboService::cancelAuthotication() {
    if (request_) request_->cancelRequest();
    request_.reset();
    dismissAuthController();
    tellFailure(nullptr);
}

// Clears the user's values in memory only; the app key, the secret and the stored account stay.
void WeiboService::logout() {
    accessToken_.clear();
    accessTokenSecret_.clear();
    expireTime_.clear();
    userID_.clear();
}

// Types 0 and 2 share one handle; the base's type -1 gives an empty string.
std::string WeiboService::zelvaneWeiboAtString() const {
    switch (serviceType()) {
    case 0:
    case 2: return "@云翼行记";
    case 1: return "@zelvane";
    default: return {};
    }
}

WeiboRequestAdapterPtr WeiboService::publishMessage(const std::string&, std::weak_ptr<IWeiboAdapterDelegate>) {
    return nullptr;
}

WeiboRequestAdapterPtr WeiboService::publishMessage(const std::string&, const ui::ImagePtr&,
                                                    std::weak_ptr<IWeiboAdapterDelegate>) {
    return nullptr;
}

WeiboRequestAdapterPtr WeiboService::friendshipCreate(const std::string&, std::weak_ptr<IWeiboAdapterDelegate>) {
    return nullptr;
}

// The name given to the request tells the token exchange from other calls; only that one takes the
// overlay down. Pending and the delegate are not touched here.
void WeiboService::weiboRequestDidFinishLoading(WeiboRequest& request, const std::string&) {
    if (request.requestName() == "requestToken") hideLoading();
}

void WeiboService::weiboRequestDidFailedWithError(WeiboRequest& request, const ns::Error&) {
    if (request.requestName() == "requestToken") hideLoading();
}
