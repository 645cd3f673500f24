#pragma once
// The seat map of an aircraft type: the server's HTML in a web view under
// the navigation bar, with its scripts off and no way away from it. The
// opener sends the request and hands over the HTML before the push.

#include <string>

#include "app/uifoundation/ZelUIViewController.h"
#include "wk/WebView.h"

class ShowAirModelViewController : public ZelUIViewController, public wk::WebViewDelegate {
    ZEL_OBJECT(ShowAirModelViewController, ZelUIViewController)
public:
    std::string htmlStr;

    void viewDidLoad() override;
    void back();
    // Only the handed-over page itself loads: links and forms stay put.
    std::optional<bool> webViewShouldStartLoadWithRequest(wk::WebView&, const ns::URLRequest& request,
                                                          wk::NavigationType type) override;
    // The HTML as the web view gets it: scripts refused by the page's own policy.
    static std::string withoutScripts(const std::string& html);

    wk::WebViewPtr webView;
};
