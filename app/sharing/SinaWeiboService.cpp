/*
 * Authorises the user with Sina Weibo and posts on the user's behalf.
 * startAuthorizeWithViewController creates a one-time state value and tries the installed app
 * first, then a web page. The app answers through a notification and the page through a redirect;
 * both answers must carry that state before accessTokenReceived stores the token, its expiry and
 * the user ID. The posting methods put the stored token into each request without checking it, so
 * callers should have a valid login first. They return an adapter that reports to the given
 * delegate.
 */
#include "app/sharing/SinaWeiboService.h"

#include <algorithm>
#include <cstdio>

#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Crypto.h"
#include "ns/Log.h"
#include "ns/Settings.h"
#include "ns/String.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(SinaWeiboService)

namespace sina_detail {

std::string setting(const char* key) { return ns::Settings::shared()->string(key); }

// Escapes of the sign-on and authorisation parameters.
std::string urlValue(const std::string& v) { return ns::percentEncode(v, {}, "!*'();:@&=+$,/?%#[]"); }
// Escapes of the form body.
std::string formValue(const std::string& v) { return ns::percentEncode(v, {}, "=,!$&'()*+;@?<>#:/\" \t\n"); }

// scheme://host[:port]/path of an address, for comparing addresses.
std::string origin(const std::string& url) { return weibo_log::withoutQuery(url); }

std::string hostOf(const std::string& url) {
    auto start = url.find("://");
    if (start == std::string::npos) return {};
    start += 3;
    auto end = url.find_first_of(":/?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace sina_detail

std::string SinaWeiboService::appKeySetting() { return sina_detail::setting("sina.appKey"); }
std::string SinaWeiboService::redirectURI() { return sina_detail::setting("sina.redirectURI"); }
std::string SinaWeiboService::apiHost() { return sina_detail::setting("sina.apiHost"); }
std::string SinaWeiboService::uploadHost() { return sina_detail::setting("sina.uploadHost"); }

// The app's answer arrives as a "sinaweibosso" notification, so the service listens for its whole
// life and the destructor takes it off the centre again.
void SinaWeiboService::init() {
    WeiboService::init();
    ns::NotificationCenter::defaultCenter()->addObserver(self<SinaWeiboService>(),
                                                         &SinaWeiboService::sinaweibossoNotificationHandler,
                                                         "sinaweibosso");
}

SinaWeiboService::~SinaWeiboService() { ns::NotificationCenter::defaultCenter()->removeObserver(this); }

// Needs both a token and an expiry. The expiry is a time in seconds, and the moment itself already
// counts as expired: "1600" is valid at 1599 but not at 1600.
bool SinaWeiboService::isLogined() const {
    const std::string expiry = expireTime();
    if (accessToken().empty() || expiry.empty()) return false;
    return ns::Value(expiry).doubleValue() > static_cast<double>(weibo_text::nowSeconds());
}

// Only values are escaped, so names must be plain. An entry b with value "x&y" gives
// "address?b=x%26y". The address must not have a query of its own, because a "?" is always added
// for a dictionary.
std::string SinaWeiboService::generateURLString(const std::string& address, const ns::Value& params) {
    if (!params.isDictionary()) return address;
    std::string query;
    for (const auto& [name, value] : params.asDictionary()) {
        if (!query.empty()) query += '&';
        query += name + "=" + sina_detail::urlValue(value.stringValue());
    }
    return address + "?" + query;
}

std::string SinaWeiboService::stringFromDictionary(const ns::Value& dict) {
    return weibo_text::formBody(dict, &sina_detail::formValue);
}

// Builds a multipart body with the text fields first and the picture last, and sets the matching
// Content-Type in headerDic. Body and header must use the same boundary or the server cannot split
// the parts. Values are written unescaped, as multipart parts are not URL-encoded.
ns::Data SinaWeiboService::generatePostBody(const ns::Value& fields, const ns::Data& png, ns::Value& headerDic) {
    const std::string b = kBoundary;
    std::string head = "--" + b + "\r\n";
    // Each field ends with the delimiter that opens the next part, so the opening one above and
    // these suffice and the picture part adds only its headers. Without fields the picture is
    // simply the first part.
    if (fields.isDictionary())
        for (const auto& [name, value] : fields.asDictionary())
            head += "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value.stringValue() + "\r\n--" +
                    b + "\r\n";
    head += "Content-Disposition: form-data; name=\"pic\"; filename=\"file.png\"\r\n"
            "Content-Type: image/png\r\nContent-Transfer-Encoding: binary\r\n\r\n";
    ns::Data body = ns::dataFromString(head);
    body.insert(body.end(), png.begin(), png.end());
    // The two dashes after the boundary mark the end of the whole body.
    const std::string tail = "\r\n--" + b + "--\r\n";
    body.insert(body.end(), tail.begin(), tail.end());
    headerDic.set("Content-Type", ns::Value("multipart/form-data; boundary=" + b));
    return body;
}

void SinaWeiboService::startAuthorizeWithViewController(const ui::ViewControllerPtr& controller,
                                                        std::weak_ptr<AuthorDelegate> delegate) {
    setDelegate(std::move(delegate));
    // Pending and state_ are set before any request leaves, because both answer paths refuse what
    // comes without them.
    setPending(true);
    // 16 random bytes make 32 hex digits. A new authorisation replaces the value, so a late answer
    // to an earlier one no longer matches.
    state_ = ns::crypto::hexString(ns::crypto::randomBytes(16));
    auto app = ui::Application::sharedApplication();
    const std::string sso = generateURLString(
        "sinaweibosso://login", ns::Value::dictionary({{"client_id", appKeySetting()},
                                                       {"redirect_uri", redirectURI()},
                                                       {"callback_uri", std::string(kSSOCallback)},
                                                       {"state", state_}}));
    if (app->openURL(sso)) return;  // the app answers through the callback scheme

    const std::string page = generateURLString(apiHost() + "/oauth2/authorize",
                                               ns::Value::dictionary({{"client_id", appKeySetting()},
                                                                      {"redirect_uri", redirectURI()},
                                                                      {"response_type", "token"},
                                                                      {"display", "mobile"},
                                                                      {"state", state_}}));
    auto screen = WeiboAuthViewController::createWithWebViewDelegate(self<SinaWeiboService>());
    screen->setTitle("新浪微博");
    // The screen owns the button and the button its block; a weak pointer keeps that chain from
    // holding the service alive.
    std::weak_ptr<SinaWeiboService> weak = self<SinaWeiboService>();
    screen->navigationItem()->setRightBarButtonItem(
        ui::BarButtonItem::createWithTitle("取消", ui::BarButtonItemStyle::Plain, [weak](ui::BarButtonItem&) {
            if (auto me = weak.lock()) me->cancelAuthotication();
        }));
    authScreen_ = screen;
    auto nav = ui::NavigationController::createWithRootViewController(screen);
    presentAuthController(nav, controller);
    screen->loadUrlString(page, {sina_detail::hostOf(apiHost())});
}

void SinaWeiboService::sinaweibossoNotificationHandler(const ns::Notification& notification) {
    // The address is taken from the user info, or from the notification's object when that is
    // empty.
    std::string url = notification.userInfo["url"].stringValue();
    if (url.empty() && notification.object) url = notification.object->description();
    // Only the answer to this client's own request.
    if (!authorizationPending() || state_.empty()) {
        ns::logWarning("sina weibo callback refused: no authorisation pending\n");
        return;
    }
    ns::Value params = weibo_text::parametersOf(weibo_text::partAfter(url, '?'), true);
    // A mismatch leaves state_ and the pending mark untouched, so the real answer can still
    // arrive.
    if (params["state"].stringValue() != state_) {
        ns::logWarning("sina weibo callback refused: not the state this client sent\n");
        return;
    }
    accessTokenReceived(params);
}

// Common end of both authorisation roads, called only after the state has matched. An answer
// without a token, such as a refusal, is reported as a failure.
void SinaWeiboService::accessTokenReceived(const ns::Value& params) {
    // Cleared first so that the answer counts once; a repeated callback then meets an empty state
    // and is refused.
    state_.clear();
    const std::string token = params["access_token"].stringValue();
    if (token.empty()) {
        tellFailure(nullptr);
        return;
    }
    setAccessToken(token);
    const long long expiresIn = params["expires_in"].longLongValue();
    // Turns a lifetime into a point in time: 600 seconds received at 1000 is stored as "1600", the
    // form isLogined compares.
    setExpireTime(std::to_string(weibo_text::nowSeconds() + expiresIn));
    setAccessTokenSecret(params["uid"].stringValue());
    setUserID(params["uid"].stringValue());
    // Told last, since a listener may post at once and needs the token in place.
    tellSuccess();
}

// Loading is stopped before the screen is dismissed. A screen that is already gone is skipped.
void SinaWeiboService::endWebRoad() {
    if (auto screen = authScreen_.lock()) screen->stopLoading();
    authScreen_.reset();
    dismissAuthController();
}

// Watches the page's navigation for the redirect. True lets a load go on; false stops it, because
// the redirect address is only a carrier for the answer and need not be shown.
std::optional<bool> SinaWeiboService::webViewShouldStartLoadWithRequest(wk::WebView&, const ns::URLRequest& request,
                                                                        wk::NavigationType) {
    const std::string& url = request.URL();
    const std::string redirect = redirectURI();
    // The answer counts only from the registered redirect address.
    if (redirect.empty() || sina_detail::origin(url) != sina_detail::origin(redirect)) return true;
    // With response type "token" the answer comes in the fragment after "#", not in the query as
    // on the app's road.
    const std::string fragment = weibo_text::partAfter(url, '#');
    ns::Value params = weibo_text::parametersOf(fragment, true);
    // A visit to the redirect address with neither token nor error is ordinary navigation. An
    // error goes on and becomes a failure in accessTokenReceived.
    if (!ns::containsString(url, "access_token=") && !params["error"].exists()) return true;
    if (!authorizationPending() || state_.empty() || params["state"].stringValue() != state_) {
        ns::logWarning("sina weibo redirect refused: not the state this client sent\n");
        return false;
    }
    endWebRoad();
    accessTokenReceived(params);
    return false;
}

void SinaWeiboService::webViewDidFailLoadWithError(wk::WebView&, const ns::ErrorPtr& error) {
    ns::logDebug("didFailLoadWithError %s\n", error ? error->localizedDescription().c_str() : "");
}

// The adapter is made first because the request needs its delegate. The name labels both, and the
// caller receives the adapter to hold while the request runs.
WeiboRequestAdapterPtr SinaWeiboService::post(const std::string& name, const std::string& url,
                                              const ns::Value& fields, std::weak_ptr<IWeiboAdapterDelegate> d) {
    auto adapter = WeiboRequestAdapter::make<SinaRequestAdapter>(name, std::move(d));
    const std::string body = stringFromDictionary(fields);
    adapter->setInnerRequest(
        WeiboRequest::createPOSTRequest(url, ns::dataFromString(body), adapter->requestDelegate(), name));
    return adapter;
}

WeiboRequestAdapterPtr SinaWeiboService::publishMessage(const std::string& text,
                                                        std::weak_ptr<IWeiboAdapterDelegate> d) {
    return post("publishMessage", apiHost() + "/2/statuses/update.json",
                ns::Value::dictionary({{"status", text}, {"access_token", accessToken()}}), std::move(d));
}

WeiboRequestAdapterPtr SinaWeiboService::publishMessage(const std::string& text, const ui::ImagePtr& image,
                                                        std::weak_ptr<IWeiboAdapterDelegate> d) {
    auto png = ui::ImagePNGRepresentation(image);
    // When no PNG can be made, a missing picture included, the text is posted alone through the
    // other overload.
    if (!png) return publishMessage(text, std::move(d));
    auto adapter = WeiboRequestAdapter::make<SinaRequestAdapter>("publishImage", std::move(d));
    ns::Value header = ns::Value::emptyDictionary();
    ns::Data body =
        generatePostBody(ns::Value::dictionary({{"status", text}, {"access_token", accessToken()}}), *png, header);
    // Pictures go to the upload host with a multipart body, while text-only posts use the API host
    // and a URL-encoded form.
    adapter->setInnerRequest(WeiboRequest::createPOSTRequest(uploadHost() + "/2/statuses/upload.json", header, body,
                                                             adapter->requestDelegate(), "publishImage"));
    return adapter;
}

// The account to follow is sent as "uid"; the follower is the user the access token belongs to.
WeiboRequestAdapterPtr SinaWeiboService::friendshipCreate(const std::string& account,
                                                          std::weak_ptr<IWeiboAdapterDelegate> d) {
    return post("friendshipCreate", apiHost() + "/2/friendships/create.json",
                ns::Value::dictionary({{"access_token", accessToken()}, {"uid", account}}), std::move(d));
}
