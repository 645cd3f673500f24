#pragma once
// A web view used off screen to measure how tall HTML fragments are when laid
// out at its own width, so that a table can size its rows before showing
// them. One measurement at a time; fragments are measured one after another.

#include <memory>
#include <string>
#include <vector>

#include "wk/WebView.h"

class UIWebViewCalDelegate {
public:
    virtual ~UIWebViewCalDelegate() = default;
    // One height per fragment, in the order given (0 for one that failed).
    virtual void heights(const std::vector<float>& heights) = 0;
};

class UIWebViewCal : public wk::WebView, public wk::WebViewDelegate {
    ZEL_VIEW(UIWebViewCal, wk::WebView)
public:
    // Ignored while a measurement runs and for an empty list.
    void calHeightForStrings(const std::vector<std::string>& htmlStrings);

    std::shared_ptr<UIWebViewCalDelegate> calDelegate() const { return calDelegate_.lock(); }
    void setCalDelegate(const std::shared_ptr<UIWebViewCalDelegate>& d) { calDelegate_ = d; }
    bool running() const { return running_; }

    void webViewDidFinishLoad(wk::WebView& webView) override;
    void webViewDidFailLoadWithError(wk::WebView& webView, const ns::ErrorPtr& error) override;

private:
    void next();

    bool running_ = false;
    std::size_t index_ = 0;
    std::vector<std::string> aryHtmlStr_;
    std::vector<float> aryHeight_;
    std::weak_ptr<UIWebViewCalDelegate> calDelegate_;
};
