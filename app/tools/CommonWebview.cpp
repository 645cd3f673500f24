/*
 * Shows one web page under a back button, with a spinner while it loads. initWithUrl only stores
 * the address, so it has to come before viewDidLoad, which builds the web view and loads the page
 * through loadAllowedPage. That path asks mayOpen, which refuses addresses outside the product's
 * allowed ones. Addresses of the program's own scheme are commands and are kept from loading.
 */
#include "app/tools/CommonWebview.h"

#include <cstdio>

#include "app/services/ProductHosts.h"
#include "app/tools/InvokedUrlCommand.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Log.h"
#include "ns/String.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(CommonWebview)

void CommonWebview::initWithUrl(const std::string& url, const std::string& title) {
    url_ = url;
    setTitle(title);
}

void CommonWebview::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    auto me = self<CommonWebview>();
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &CommonWebview::back)));

    // Once for the process: the program's scheme never loads, in any frame.
    wk::WebView::setCommandScheme(kCommandScheme);
    webView_ = wk::WebView::createWithFrame(view()->bounds());
    webView_->setScalesPageToFit(true);
    webView_->setAutoresizesSubviews(true);
    webView_->setBackgroundColor(ui::Color::whiteColor());
    webView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleHeight);
    webView_->setDelegate(me);
    view()->addSubview(webView_);

    indicatorView_ = ui::ActivityIndicatorView::createWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::Gray);
    const double w = ZelScreenMetrics::screenWidth();
    const double h = ZelScreenMetrics::screenHeight();
    // Positions are drawn for a width of 320 and scaled up: 375 by 667 gives x = 160 * 375 / 320 =
    // 187.5 and y = 190 * 375 / 320, about 222.7. Below a height of 667, y stays at 190.
    indicatorView_->setCenter({w > 320 ? 160 * w / 320 : 160, h >= 667 ? 190 * w / 320 : 190});
    view()->addSubview(indicatorView_);

    // Comes last because the load callbacks use indicatorView_ unchecked.
    loadAllowedPage(*webView_, url_);
}

// Refusing also logs and shows the notice to the user, so callers need no message of their own and
// should not use this as a silent test.
bool CommonWebview::mayOpen(const std::string& url) {
    if (productHosts::isAllowedWebURL(url)) return true;
    // The scheme only: the rest may carry ids.
    const auto colon = url.find(':');
    ns::logWarning("web page refused: not a product address (scheme %s)\n",
                 ns::escapedForLog(colon == std::string::npos ? std::string() : url.substr(0, colon), 32).c_str());
    // Whatever asked for the page, a button or a router, would otherwise do nothing.
    CustomAlertView::getInstance()->show(kRefusedNotice);
    return false;
}

bool CommonWebview::loadAllowedPage(wk::WebView& view, const std::string& url) {
    // The empty address is caught first, so a screen without one stays blank and shows no refusal
    // notice.
    if (url.empty() || !mayOpen(url)) return false;
    view.loadRequest(ns::URLRequest(url));
    return true;
}

void CommonWebview::back() { dismissViewControllerAnimated(true); }

bool CommonWebview::isCommandURL(const std::string& url) {
    const std::size_t colon = url.find(':');
    // Schemes are compared without regard to case. Only the address is lowercased, so
    // kCommandScheme itself has to be in lower case.
    return colon != std::string::npos && ns::lowercaseString(url.substr(0, colon)) == kCommandScheme;
}

// Judged by the address the web view is at now, so the answer can change as the user moves between
// pages; ask at the moment a command arrives. Before viewDidLoad it is false.
bool CommonWebview::pageIsProductPage() const { return webView_ && productHosts::isProductURL(webView_->currentURL()); }

std::optional<bool> CommonWebview::webViewShouldStartLoadWithRequest(wk::WebView&, const ns::URLRequest& request,
                                                                     wk::NavigationType) {
    if (!isCommandURL(request.URL())) return true;
    InvokedUrlCommand::newFromUrl(request.URL());
    // False cancels the load, so the current page stays in place when it sends a command.
    return false;
}

void CommonWebview::webViewDidStartLoad(wk::WebView&) { indicatorView_->startAnimating(); }
void CommonWebview::webViewDidFinishLoad(wk::WebView&) { indicatorView_->stopAnimating(); }
// A failed load has to stop the spinner too, or it would keep turning over the page.
void CommonWebview::webViewDidFailLoadWithError(wk::WebView&, const ns::ErrorPtr&) { indicatorView_->stopAnimating(); }
