#pragma once
// The base web page screen: a back button, a title, a full-size web view that
// loads one address, a grey activity indicator while the page loads, and the
// program's scheme "zelvane" read and never loaded. Shown only through its
// subclasses (the activity page and the check-in pages).

#include <memory>
#include <string>

#include "app/uifoundation/ZelUIViewController.h"
#include "ui/ActivityIndicatorView.h"
#include "wk/WebView.h"

class CommonWebview : public ZelUIViewController, public wk::WebViewDelegate {
    ZEL_OBJECT(CommonWebview, ZelUIViewController)
public:
    static constexpr const char* kCommandScheme = "zelvane";
    // The notice for an address that may not open.
    static constexpr const char* kRefusedNotice = "页面无法打开";

    // Nothing when an address is given that may not open (see
    // loadAllowedPage): the notice says so and the opener shows nothing.
    // Without an address the page stays empty.
    template <class Self_ = CommonWebview>
    static std::shared_ptr<Self_> createWithUrl(const std::string& url, const std::string& title) {
        if (!url.empty() && !mayOpen(url)) return nullptr;
        auto c = Self_::create();
        c->initWithUrl(url, title);
        return c;
    }
    // Keeps the address and sets the title; nothing loads before the view does.
    virtual void initWithUrl(const std::string& url, const std::string& title);

    void viewDidLoad() override;
    // The back button's action: dismisses the screen.
    virtual void back();

    // The one rule for an address a web page opens: http or https on a
    // product host (productHosts::isAllowedWebURL). Loads it in the view and
    // answers true; anything else is logged, told (kRefusedNotice) and never
    // loads.
    static bool loadAllowedPage(wk::WebView& view, const std::string& url);
    // The same rule without loading; a refusal is logged and told.
    static bool mayOpen(const std::string& url);

    // The scheme is "zelvane" in any case.
    static bool isCommandURL(const std::string& url);
    // The page shown is one of the product's own (scheme and host): only
    // such pages may command the program.
    bool pageIsProductPage() const;

    std::optional<bool> webViewShouldStartLoadWithRequest(wk::WebView& webView, const ns::URLRequest& request,
                                                          wk::NavigationType type) override;
    void webViewDidStartLoad(wk::WebView& webView) override;
    void webViewDidFinishLoad(wk::WebView& webView) override;
    void webViewDidFailLoadWithError(wk::WebView& webView, const ns::ErrorPtr& error) override;

    const std::string& url() const { return url_; }
    void setUrl(std::string url) { url_ = std::move(url); }
    const wk::WebViewPtr& webView() const { return webView_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& indicatorView() const { return indicatorView_; }

protected:
    std::string url_;
    wk::WebViewPtr webView_;
    std::shared_ptr<ui::ActivityIndicatorView> indicatorView_;
};

using CommonWebviewPtr = std::shared_ptr<CommonWebview>;
