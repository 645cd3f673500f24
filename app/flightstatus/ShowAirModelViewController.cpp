/*
 * Shows handed-over HTML in a web view that fills the page. viewDidLoad puts a policy in front of
 * the HTML and loads it, and the delegate method then decides which loads may proceed. htmlStr is
 * read once there, so it must be set before the view loads.
 */
#include "app/flightstatus/ShowAirModelViewController.h"

#include "app/flightstatus/FlightStatusLayout.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(ShowAirModelViewController, [](auto& c) {
    using S = ShowAirModelViewController;
    c.field("htmlStr", &S::htmlStr);
})

std::string ShowAirModelViewController::withoutScripts(const std::string& html) {
    // The policy goes in front because a meta policy does not cover content that precedes it.
    return "<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'; object-src 'none'\">" + html;
}

void ShowAirModelViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    webView = wk::WebView::create();
    webView->initWithFrame({0, 0, flightstatus::screenW(), flightstatus::screenH() - 20 - 44});
    webView->setScalesPageToFit(true);
    // Set before the load, so that the first request is already put to the delegate.
    webView->setDelegate(self<ShowAirModelViewController>());
    view()->addSubview(webView);
    webView->loadHTMLString(withoutScripts(htmlStr));
}

void ShowAirModelViewController::back() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

std::optional<bool> ShowAirModelViewController::webViewShouldStartLoadWithRequest(wk::WebView&,
                                                                                  const ns::URLRequest& request,
                                                                                  wk::NavigationType type) {
    const std::string& url = request.URL();
    // rfind from position 0 tests for a prefix. A tapped link has another type and is refused,
    // whatever its address.
    return type == wk::NavigationType::Other && (url.empty() || url.rfind("about:", 0) == 0);
}
