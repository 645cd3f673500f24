#pragma once
// Sina Weibo (type 0): OAuth 2 in its implicit form, first through the
// Sina Weibo app (single sign-on), otherwise in an authorisation page; the
// token arrives in the redirect. A callback is taken only while this
// client's authorisation is pending and only with the random state it sent.

#include <memory>
#include <string>

#include "app/sharing/WeiboAuthViewController.h"
#include "app/sharing/WeiboService.h"
#include "ns/NotificationCenter.h"

class SinaWeiboService : public WeiboService, public wk::WebViewDelegate {
    ZEL_OBJECT(SinaWeiboService, WeiboService)
public:
    static constexpr const char* kBoundary = "293iosfksdfkiowjksdf31jsiuwq003s02dsaffafass3qw";
    static constexpr const char* kSSOCallback = "sinaweibosso.zelvane://";

    void init() override;
    ~SinaWeiboService() override;

    int serviceType() const override { return 0; }
    bool isLogined() const override;
    void startAuthorizeWithViewController(const ui::ViewControllerPtr& controller,
                                          std::weak_ptr<AuthorDelegate> delegate) override;
    void sinaweibossoNotificationHandler(const ns::Notification& notification);
    // The callback's parameters (decoded).
    void accessTokenReceived(const ns::Value& params);

    WeiboRequestAdapterPtr publishMessage(const std::string& text, std::weak_ptr<IWeiboAdapterDelegate> d) override;
    WeiboRequestAdapterPtr publishMessage(const std::string& text, const ui::ImagePtr& image,
                                          std::weak_ptr<IWeiboAdapterDelegate> d) override;
    WeiboRequestAdapterPtr friendshipCreate(const std::string& account,
                                            std::weak_ptr<IWeiboAdapterDelegate> d) override;

    // address "?" name=value&... (values escaped as the sign-on request wants).
    static std::string generateURLString(const std::string& address, const ns::Value& params);
    // The form body: members sorted by name ignoring case, text values only.
    static std::string stringFromDictionary(const ns::Value& dict);
    // The multipart body of the picture post; fills the Content-Type header.
    static ns::Data generatePostBody(const ns::Value& fields, const ns::Data& png, ns::Value& headerDic);

    // Settings.
    static std::string appKeySetting();
    static std::string redirectURI();
    static std::string apiHost();
    static std::string uploadHost();

    const std::string& pendingState() const { return state_; }

    // The authorisation page's navigations.
    std::optional<bool> webViewShouldStartLoadWithRequest(wk::WebView& webView, const ns::URLRequest& request,
                                                          wk::NavigationType type) override;
    void webViewDidFailLoadWithError(wk::WebView& webView, const ns::ErrorPtr& error) override;

private:
    WeiboRequestAdapterPtr post(const std::string& name, const std::string& url, const ns::Value& fields,
                                std::weak_ptr<IWeiboAdapterDelegate> d);
    void endWebRoad();

    std::string state_;
    std::weak_ptr<WeiboAuthViewController> authScreen_;
};
