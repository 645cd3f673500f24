/*
 * Shows one web page inside the app, with a spinner while it loads. The opener stores the address
 * through setWebLoadString before the screen appears; viewDidLoad builds the web view and the
 * spinner, then viewWillAppear starts the load. The web view reports back through the delegate
 * methods, which only drive the spinner.
 */
#include "app/profile/JourneyInfoSynopsisViewController.h"

#include "app/tools/CommonWebview.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "ns/String.h"

ZEL_DEFINE_CLASS(JourneyInfoSynopsisViewController, [](auto& c) {
    c.property("webLoadString", &JourneyInfoSynopsisViewController::webLoadString,
               &JourneyInfoSynopsisViewController::setWebLoadString);
})

void JourneyInfoSynopsisViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    webView_ = wk::WebView::createWithFrame(ZelExtend::clientRect(*this));
    webView_->setBackgroundColor(ui::Color::whiteColor());
    webView_->setScalesPageToFit(true);
    // Set before viewWillAppear starts a load, so the first start callback already reaches this
    // screen.
    webView_->setDelegate(self<JourneyInfoSynopsisViewController>());
    view()->addSubview(webView_);
    indicator_ = ui::ActivityIndicatorView::createWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::Gray);
    const cg::Rect r = ZelExtend::clientRect(*this);
    // A third of the way down the client area: with a top of 64 and a height of 480 the centre
    // lies at y = 224. The spinner is added after the web view and so lies over it.
    indicator_->setCenter({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 3});
    view()->addSubview(indicator_);
}

void JourneyInfoSynopsisViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    // As the address arrives from the server: spaces and other illegal
    // characters escaped, an escape or a fragment already in it kept.
    if (!webLoadString_.empty()) CommonWebview::loadAllowedPage(*webView_, ns::percentEncode(webLoadString_, "#%"));
}

void JourneyInfoSynopsisViewController::webViewDidStartLoad(wk::WebView&) { indicator_->startAnimating(); }
void JourneyInfoSynopsisViewController::webViewDidFinishLoad(wk::WebView&) { indicator_->stopAnimating(); }
// A failed load has to stop the spinner too, or it would keep turning over an empty page.
void JourneyInfoSynopsisViewController::webViewDidFailLoadWithError(wk::WebView&, const ns::ErrorPtr&) {
    indicator_->stopAnimating();
}
