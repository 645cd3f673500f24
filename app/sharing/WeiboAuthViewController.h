#pragma once
// The authorisation web page of Sina Weibo and Tencent Weibo: a full-size
// web view that asks its delegate before every navigation and counts the
// loads under way for its activity indicator. After stopLoading it refuses
// every navigation, so late redirects of the page change nothing.

#include <memory>
#include <string>
#include <vector>

#include "ui/ActivityIndicatorView.h"
#include "ui/ViewController.h"
#include "wk/WebView.h"

class WeiboAuthViewController : public ui::ViewController, public wk::WebViewDelegate {
    ZEL_OBJECT(WeiboAuthViewController, ui::ViewController)
public:
    // The delegate is kept alive by the screen.
    static std::shared_ptr<WeiboAuthViewController> createWithWebViewDelegate(
        std::shared_ptr<wk::WebViewDelegate> delegate);

    void viewDidLoad() override;

    // Deletes the cookies of cookieHosts (the service's own), then loads.
    void loadUrlString(const std::string& url, std::vector<std::string> cookieHosts = {});
    void stopLoading();
    void updateRequestCount(long long step);

    long long requestCount() const { return requestCount_; }
    // The address last given to loadUrlString.
    const std::string& loadedURL() const { return loadedURL_; }
    bool shouldLoad() const { return shouldLoad_; }
    const std::shared_ptr<wk::WebView>& webView() const { return webView_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& indicator() const { return indicator_; }

    // wk::WebViewDelegate
    std::optional<bool> webViewShouldStartLoadWithRequest(wk::WebView& webView, const ns::URLRequest& request,
                                                          wk::NavigationType type) override;
    void webViewDidStartLoad(wk::WebView& webView) override;
    void webViewDidFinishLoad(wk::WebView& webView) override;
    void webViewDidFailLoadWithError(wk::WebView& webView, const ns::ErrorPtr& error) override;

private:
    std::shared_ptr<wk::WebViewDelegate> delegate_;
    std::shared_ptr<wk::WebView> webView_;
    std::shared_ptr<ui::ActivityIndicatorView> indicator_;
    long long requestCount_ = 0;
    bool shouldLoad_ = true;
    std::string loadedURL_;
};
