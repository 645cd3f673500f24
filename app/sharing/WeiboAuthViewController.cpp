/*
 * Shows a web page for signing in and passes its navigation events to a delegate, with a spinner
 * while anything loads. loadUrlString starts the page, after clearing cookies if asked, and
 * stopLoading ends it: shouldLoad_ then blocks further navigations and keeps later events from the
 * delegate.
 */
#include "app/sharing/WeiboAuthViewController.h"

#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Color.h"
#include "wk/HTTPCookieStore.h"

ZEL_DEFINE_CLASS(WeiboAuthViewController)

std::shared_ptr<WeiboAuthViewController> WeiboAuthViewController::createWithWebViewDelegate(
    std::shared_ptr<wk::WebViewDelegate> delegate) {
    auto c = create();
    c->delegate_ = std::move(delegate);
    return c;
}

void WeiboAuthViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    webView_ = wk::WebView::createWithFrame(view()->bounds());
    webView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    webView_->setDelegate(self<WeiboAuthViewController>());
    view()->addSubview(webView_);
    indicator_ = ui::ActivityIndicatorView::createWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::Gray);
    const double scale = ZelScreenMetrics::scaleX();
    indicator_->setCenter(cg::Point{160 * scale, 190 * scale});
    indicator_->setHidesWhenStopped(true);
    // Added after the web view so that it lies on top of it.
    view()->addSubview(indicator_);
}

void WeiboAuthViewController::loadUrlString(const std::string& url, std::vector<std::string> cookieHosts) {
    view();  // the web view exists from here on
    loadedURL_ = url;
    std::weak_ptr<WeiboAuthViewController> weak = self<WeiboAuthViewController>();
    // Cookie removal may finish later, so the screen is held weakly and shouldLoad_ is checked
    // again: a screen closed or stopped meanwhile loads nothing.
    auto load = [weak, url] {
        auto me = weak.lock();
        if (!me || !me->shouldLoad_) return;
        me->webView_->loadRequest(ns::URLRequest(url));
    };
    if (cookieHosts.empty()) {
        load();
        return;
    }
    // An earlier sign-in to the service must not be reused; other sites' cookies stay.
    wk::HTTPCookieStore::removeCookiesForHosts(std::move(cookieHosts), [load](std::size_t) { load(); });
}

void WeiboAuthViewController::stopLoading() {
    if (webView_) webView_->stopLoading();
    shouldLoad_ = false;
}

void WeiboAuthViewController::updateRequestCount(long long step) {
    // Frames can load side by side: two starts and one finish leave 1, and the spinner runs on
    // until the second finish brings 0.
    requestCount_ += step;
    if (!indicator_) return;
    if (requestCount_ >= 1)
        indicator_->startAnimating();
    else
        indicator_->stopAnimating();
}

std::optional<bool> WeiboAuthViewController::webViewShouldStartLoadWithRequest(wk::WebView& webView,
                                                                                const ns::URLRequest& request,
                                                                                wk::NavigationType type) {
    if (!shouldLoad_) return false;
    if (!delegate_) return true;
    auto answer = delegate_->webViewShouldStartLoadWithRequest(webView, request, type);
    // No answer from the delegate counts as yes. shouldLoad_ is read again because the delegate
    // may have called stopLoading during the call.
    return answer.value_or(true) && shouldLoad_;
}

void WeiboAuthViewController::webViewDidStartLoad(wk::WebView& webView) {
    updateRequestCount(1);
    if (shouldLoad_ && delegate_) delegate_->webViewDidStartLoad(webView);
}

void WeiboAuthViewController::webViewDidFinishLoad(wk::WebView& webView) {
    // Counted even after stopLoading, otherwise the spinner would never come to rest; only the
    // delegate is left out.
    updateRequestCount(-1);
    if (shouldLoad_ && delegate_) delegate_->webViewDidFinishLoad(webView);
}

void WeiboAuthViewController::webViewDidFailLoadWithError(wk::WebView& webView, const ns::ErrorPtr& error) {
    updateRequestCount(-1);
    if (shouldLoad_ && delegate_) delegate_->webViewDidFailLoadWithError(webView, error);
}
