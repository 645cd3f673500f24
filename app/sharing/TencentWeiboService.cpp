/*
 * Signs a user in to Tencent Weibo and sends posts with the token gained. The first request
 * fetches a temporary token, its answer opens the authorisation page, the page's redirect brings a
 * verifier, and exchanging that yields the access token to be saved. Both token answers arrive in
 * weiboRequestDidFinishLoading, told apart by request name. The steps share requestToken_ and its
 * secret, so they work only in this order. Posts use the access token and run in adapters of their
 * own, apart from request_.
 */
#include "app/sharing/TencentWeiboService.h"

#include <cstdio>

#include "ns/Log.h"
#include "ns/Settings.h"
#include "ns/String.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(TencentWeiboService)

std::string TencentWeiboService::consumerKey() { return ns::Settings::shared()->string("tqq.consumerKey"); }
std::string TencentWeiboService::consumerSecret() { return ns::Settings::shared()->string("tqq.consumerSecret"); }
std::string TencentWeiboService::callbackURL() { return ns::Settings::shared()->string("tqq.callbackURL"); }
std::string TencentWeiboService::host() { return ns::Settings::shared()->string("tqq.host"); }

ns::Value TencentWeiboService::dictionaryFromString(const std::string& text) {
    // Form encoding: "+" stands for a blank.
    std::string plain = text;
    // This must come before decoding: "1+2%2B3" becomes "1 2+3", whereas the other order would
    // turn the escaped plus into a blank as well.
    for (auto& c : plain)
        if (c == '+') c = ' ';
    return weibo_text::parametersOf(plain, true);
}

void TencentWeiboService::startAuthorizeWithViewController(const ui::ViewControllerPtr& controller,
                                                           std::weak_ptr<AuthorDelegate> delegate) {
    WeiboService::startAuthorizeWithViewController(controller, std::move(delegate));
    // Needed later by showAuthController, which runs only when the temporary token has arrived.
    presenting_ = controller;
    getRequestTokenWithConsumerKey();
}

// No token exists yet, so token, token secret and verifier are passed empty. The callback address
// is signed here, and the redirect is later compared with the same setting.
void TencentWeiboService::getRequestTokenWithConsumerKey() {
    std::string query;
    const std::string url = TencentOauth::getOauthUrl(host() + "/cgi-bin/request_token", "GET", consumerKey(),
                                                      consumerSecret(), {}, {}, {}, callbackURL(), ns::Value(), query);
    // The returned address has no query, so the signed text can follow "?" directly. The name
    // "requestToken" selects the branch that handles the answer.
    request_ = WeiboRequest::createWithURL(url + "?" + query, requestForwarder(), "requestToken");
}

void TencentWeiboService::showAuthController(const std::string& token) {
    auto screen = WeiboAuthViewController::createWithWebViewDelegate(self<TencentWeiboService>());
    screen->setTitle("腾讯微博");
    // The button's handler holds the service weakly, so a screen that lives on does not keep the
    // service alive and a late tap does nothing.
    std::weak_ptr<TencentWeiboService> weak = self<TencentWeiboService>();
    screen->navigationItem()->setRightBarButtonItem(
        ui::BarButtonItem::createWithTitle("取消", ui::BarButtonItemStyle::Plain, [weak](ui::BarButtonItem&) {
            if (auto me = weak.lock()) me->cancelAuthotication();
        }));
    // Set before the page loads, because the navigation callbacks reach the screen through this
    // member.
    authScreen_ = screen;
    presentAuthController(ui::NavigationController::createWithRootViewController(screen), presenting_.lock());
    screen->loadUrlString(host() + "/cgi-bin/authorize?oauth_token=" + weibo_text::rfc3986(token));
}

// Signs with the temporary token's secret beside the consumer secret, so requestToken_ and
// requestTokenSecret_ must still be those of the page that gave the verifier.
void TencentWeiboService::requestAccessTokenWithAuthorizeCode(const std::string& verifier) {
    std::string query;
    const std::string url =
        TencentOauth::getOauthUrl(host() + "/cgi-bin/access_token", "GET", consumerKey(), consumerSecret(),
                                  requestToken_, requestTokenSecret_, verifier, {}, ns::Value(), query);
    request_ = WeiboRequest::createWithURL(url + "?" + query, requestForwarder(), "accessToken");
}

void TencentWeiboService::weiboRequestDidFinishLoading(WeiboRequest& request, const std::string& text) {
    WeiboService::weiboRequestDidFinishLoading(request, text);
    const ns::Value reply = dictionaryFromString(text);
    // Status and name are read before request_ is reset; after that the request may be gone and
    // must not be touched.
    const bool ok = request.statusCode() >= 200 && request.statusCode() < 300;
    if (request.requestName() == "requestToken") {
        const std::string token = reply["oauth_token"].stringValue();
        if (!ok || token.empty()) {
            // An empty or refused answer ends the authorisation as failed.
            request_.reset();
            tellFailure(nullptr);
            return;
        }
        request_.reset();
        // The token is what the redirect has to match, and its secret signs the exchange that
        // follows.
        requestToken_ = token;
        requestTokenSecret_ = reply["oauth_token_secret"].stringValue();
        showAuthController(requestToken_);
    } else if (request.requestName() == "accessToken") {
        const std::string token = reply["oauth_token"].stringValue();
        request_.reset();
        if (!ok || token.empty()) {
            // Unlike in the first step, the page has already been shown here, so it is closed
            // before the failure is told.
            dismissAuthController();
            tellFailure(nullptr);
            return;
        }
        // saveUserInfo takes no arguments, so the members must be filled before it runs, and
        // success is told only after saving. The reply's "name" serves as the user ID.
        accessToken_ = token;
        accessTokenSecret_ = reply["oauth_token_secret"].stringValue();
        userID_ = reply["name"].stringValue();
        saveUserInfo();
        dismissAuthController();
        tellSuccess();
    }
}

void TencentWeiboService::weiboRequestDidFailedWithError(WeiboRequest& request, const ns::Error& error) {
    WeiboService::weiboRequestDidFailedWithError(request, error);
    request_.reset();
    tellFailure(&error);
}

std::optional<bool> TencentWeiboService::webViewShouldStartLoadWithRequest(wk::WebView&, const ns::URLRequest& request,
                                                                           wk::NavigationType) {
    const std::string& url = request.URL();
    // Addresses without a verifier, such as the sign-in pages, load as usual. Those with one never
    // load: they are either refused or used up here.
    if (!ns::containsString(url, "oauth_verifier=")) return true;
    // Only the callback address, for the token this authorisation asked for.
    const ns::Value params = weibo_text::parametersOf(weibo_text::partAfter(url, '?'), true);
    // The test for an empty requestToken_ matters: without it a callback lacking oauth_token would
    // match as empty against empty. With "abc" pending, a callback for "abd" is refused.
    if (weibo_log::withoutQuery(url) != weibo_log::withoutQuery(callbackURL()) || !authorizationPending() ||
        requestToken_.empty() || params["oauth_token"].stringValue() != requestToken_) {
        ns::logWarning("tencent weibo callback refused: not this authorisation's\n");
        return false;
    }
    // Stopping also clears the screen's shouldLoad, so an error from the cancelled page is not
    // taken for a failed sign-in while the exchange runs.
    if (auto screen = authScreen_.lock()) screen->stopLoading();
    requestAccessTokenWithAuthorizeCode(params["oauth_verifier"].stringValue());
    return false;
}

void TencentWeiboService::webViewDidFailLoadWithError(wk::WebView&, const ns::ErrorPtr& error) {
    auto screen = authScreen_.lock();
    // Once the screen is gone or was stopped on purpose, a load error says nothing about the
    // authorisation.
    if (!screen || !screen->shouldLoad()) return;
    tellFailure(error.get());
}

// Writes one part for each field and then the picture. Each delimiter line is the boundary with
// two more hyphens in front, while the header names the boundary without them.
ns::Data TencentWeiboService::getPostBody(const ns::Value& fields, const ns::Data& png, ns::Value& headerDic) {
    const std::string b = kBoundary;
    std::string head;
    if (fields.isDictionary())
        for (const auto& [name, value] : fields.asDictionary())
            head += "\r\n--" + b + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" +
                    value.stringValue();
    head += "\r\n--" + b + "\r\n";
    head += "Content-Disposition: form-data; name=\"pic\"; filename=\"temp.png\"\r\n"
            "Content-Type: \"application/octet-stream\"\r\n\r\n";
    // From here on the body is raw bytes, so zero bytes inside the PNG are kept.
    ns::Data body = ns::dataFromString(head);
    body.insert(body.end(), png.begin(), png.end());
    const std::string tail = "\r\n--" + b + "\r\n";
    body.insert(body.end(), tail.begin(), tail.end());
    headerDic.set("Content-Type", ns::Value("multipart/form-data; boundary=" + b));
    // Counts the delimiters and part headers too, so it must follow the last insert.
    headerDic.set("Content-Length", ns::Value(std::to_string(body.size())));
    return body;
}

WeiboRequestAdapterPtr TencentWeiboService::signedPost(const std::string& name, const std::string& path,
                                                       const ns::Value& params,
                                                       std::weak_ptr<IWeiboAdapterDelegate> d) {
    // The adapter comes first because the request needs its delegate; setInnerRequest then ties
    // the two together.
    auto adapter = WeiboRequestAdapter::make<TencentRequestAdapter>(name, std::move(d));
    std::string query;
    // For a POST the signed text becomes the form body and the address stays bare, so each
    // parameter is sent once.
    const std::string url = TencentOauth::getOauthUrl(host() + path, "POST", consumerKey(), consumerSecret(),
                                                      accessToken(), accessTokenSecret(), {}, {}, params, query);
    adapter->setInnerRequest(
        WeiboRequest::createPOSTRequest(url, ns::dataFromString(query), adapter->requestDelegate(), name));
    return adapter;
}

WeiboRequestAdapterPtr TencentWeiboService::publishMessage(const std::string& text,
                                                           std::weak_ptr<IWeiboAdapterDelegate> d) {
    return signedPost("publishMessage", "/api/t/add",
                      ns::Value::dictionary({{"format", "json"}, {"content", text}, {"clientip", "127.0.0.1"}}),
                      std::move(d));
}

WeiboRequestAdapterPtr TencentWeiboService::friendshipCreate(const std::string& account,
                                                             std::weak_ptr<IWeiboAdapterDelegate> d) {
    return signedPost("friendshipCreate", "/api/friends/add",
                      ns::Value::dictionary({{"format", "json"}, {"name", account}, {"clientip", "127.0.0.1"}}),
                      std::move(d));
}

WeiboRequestAdapterPtr TencentWeiboService::publishMessage(const std::string& text, const ui::ImagePtr& image,
                                                           std::weak_ptr<IWeiboAdapterDelegate> d) {
    auto adapter = WeiboRequestAdapter::make<TencentRequestAdapter>("publishPicrure", std::move(d));
    std::string query;
    // The picture takes no part in the signature: OAuth signs multipart requests without their
    // body, so only the text fields and the oauth_ members are covered.
    const std::string url = TencentOauth::getOauthUrl(
        host() + "/api/t/add_pic", "POST", consumerKey(), consumerSecret(), accessToken(), accessTokenSecret(), {},
        {}, ns::Value::dictionary({{"content", text}, {"clientip", "127.0.0.1"}}), query);
    ns::Value header = ns::Value::emptyDictionary();
    // The signed query is split and decoded again because multipart fields carry plain values:
    // "a%20b" goes out as "a b", and oauth_signature becomes a field like the others. If the image
    // yields no PNG, the picture part is empty.
    const ns::Data body =
        getPostBody(dictionaryFromString(query), ui::ImagePNGRepresentation(image).value_or(ns::Data()), header);
    adapter->setInnerRequest(
        WeiboRequest::createPOSTRequest(url, header, body, adapter->requestDelegate(), "publishPicrure"));
    return adapter;
}
