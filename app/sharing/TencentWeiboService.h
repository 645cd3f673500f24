/*
 * Declares a service that handles both the answers to its token requests and the navigations of
 * its authorisation page, so the whole sign-in runs through one object. Callers begin with
 * startAuthorizeWithViewController; the steps after it follow from callbacks and rely on members
 * set by earlier ones. Posting needs the access token from that sign-in and hands back an adapter
 * for the running request.
 */
#pragma once
// Tencent Weibo (type 1): three-legged OAuth 1.0 (temporary token, the
// user's consent in a web page, token exchange) and signed posts.

#include <memory>
#include <string>

#include "app/sharing/TencentOauth.h"
#include "app/sharing/WeiboAuthViewController.h"
#include "app/sharing/WeiboService.h"

class TencentWeiboService : public WeiboService, public wk::WebViewDelegate {
    ZEL_OBJECT(TencentWeiboService, WeiboService)
public:
    // Must not occur inside a field or the picture, since it alone marks where a part ends.
    static constexpr const char* kBoundary = "Boundary-QQWeibo---------------------";

    int serviceType() const override { return 1; }
    void startAuthorizeWithViewController(const ui::ViewControllerPtr& controller,
                                          std::weak_ptr<AuthorDelegate> delegate) override;
    void getRequestTokenWithConsumerKey();
    void showAuthController(const std::string& token);
    void requestAccessTokenWithAuthorizeCode(const std::string& verifier);
    // "a=1&b=%20" as a dictionary, values decoded.
    static ns::Value dictionaryFromString(const std::string& text);

    WeiboRequestAdapterPtr publishMessage(const std::string& text, std::weak_ptr<IWeiboAdapterDelegate> d) override;
    WeiboRequestAdapterPtr publishMessage(const std::string& text, const ui::ImagePtr& image,
                                          std::weak_ptr<IWeiboAdapterDelegate> d) override;
    WeiboRequestAdapterPtr friendshipCreate(const std::string& account,
                                            std::weak_ptr<IWeiboAdapterDelegate> d) override;
    // Adds Content-Type and Content-Length to headerDic, which must go out with the returned body.
    static ns::Data getPostBody(const ns::Value& fields, const ns::Data& png, ns::Value& headerDic);

    // These four read the settings anew on each call; nothing is cached.
    static std::string consumerKey();
    static std::string consumerSecret();
    static std::string callbackURL();
    static std::string host();

    void weiboRequestDidFinishLoading(WeiboRequest& request, const std::string& text) override;
    void weiboRequestDidFailedWithError(WeiboRequest& request, const ns::Error& error) override;

    std::optional<bool> webViewShouldStartLoadWithRequest(wk::WebView& webView, const ns::URLRequest& request,
                                                          wk::NavigationType type) override;
    void webViewDidFailLoadWithError(wk::WebView& webView, const ns::ErrorPtr& error) override;

private:
    WeiboRequestAdapterPtr signedPost(const std::string& name, const std::string& path, const ns::Value& params,
                                      std::weak_ptr<IWeiboAdapterDelegate> d);
    // Weak, so the service does not keep the screen alive; each use locks it and must cope with
    // null.
    std::weak_ptr<WeiboAuthViewController> authScreen_;
};
