#pragma once
// A plain web page: the address set by the opener loads, percent-escaped,
// each time the screen appears, in a white web view below the bars, with an
// activity indicator while it loads; the opener sets the title.

#include <memory>
#include <string>

#include "app/uifoundation/ZelUIViewController.h"
#include "ui/ActivityIndicatorView.h"
#include "wk/WebView.h"

class JourneyInfoSynopsisViewController : public ZelUIViewController, public wk::WebViewDelegate {
    ZEL_OBJECT(JourneyInfoSynopsisViewController, ZelUIViewController)
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const std::string& webLoadString() const { return webLoadString_; }
    void setWebLoadString(std::string s) { webLoadString_ = std::move(s); }
    const wk::WebViewPtr& webView() const { return webView_; }

    void webViewDidStartLoad(wk::WebView& webView) override;
    void webViewDidFinishLoad(wk::WebView& webView) override;
    void webViewDidFailLoadWithError(wk::WebView& webView, const ns::ErrorPtr& error) override;

private:
    std::string webLoadString_;
    wk::WebViewPtr webView_;
    std::shared_ptr<ui::ActivityIndicatorView> indicator_;
};
