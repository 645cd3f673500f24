#include "app/widgets/UIWebViewCal.h"

ZEL_DEFINE_CLASS(UIWebViewCal)

void UIWebViewCal::calHeightForStrings(const std::vector<std::string>& htmlStrings) {
    if (running_ || htmlStrings.empty()) return;
    setDelegate(self<UIWebViewCal>());
    running_ = true;
    index_ = 0;
    aryHtmlStr_ = htmlStrings;
    aryHeight_.clear();
    loadHTMLString(aryHtmlStr_[0]);
}

void UIWebViewCal::webViewDidFinishLoad(wk::WebView&) {
    if (!running_) return;
    // One point high, so the content height is the page's own and not the view's.
    cg::Rect f = frame();
    f.size.height = 1;
    setFrame(f);
    sizeToFit();
    aryHeight_.push_back(float(contentSize().height));
    next();
}

void UIWebViewCal::webViewDidFailLoadWithError(wk::WebView&, const ns::ErrorPtr&) {
    if (!running_) return;
    aryHeight_.push_back(0);
    next();
}

void UIWebViewCal::next() {
    ++index_;
    if (index_ < aryHtmlStr_.size()) {
        loadHTMLString(aryHtmlStr_[index_]);
        return;
    }
    // Still running while the delegate hears: a new request from it is dropped.
    if (auto d = calDelegate()) d->heights(aryHeight_);
    aryHtmlStr_.clear();
    aryHeight_.clear();
    running_ = false;
}
