#pragma once
// The airport shop, a web application of the server, with a share button on
// product pages and a login bridge: "zelvane://ZelAirportBusiness.login"
// from a page of the start address's secure product origin opens the login
// (or answers at once when logged in) and hands the session to the page's
// loginSussecc, as an escaped script string.

#include <string>

#include "app/login/LoginDelegate.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ui/ActivityIndicatorView.h"
#include "wk/WebView.h"

class AirportBusinessController : public ZelUIViewController, public wk::WebViewDelegate, public LoginDelegate {
    ZEL_OBJECT(AirportBusinessController, ZelUIViewController)
public:
    static constexpr const char* kProductPagePath =
        "ZelAirportBusiness/kunming/product/productlist_out.do?method=productitem";

    void viewDidLoad() override;
    void viewDidUnload();
    void back();
    void share();
    void updateRequestCount(long change);
    // The script that hands the session id to the page.
    static std::string loginScript(const std::string& sid);
    // Whether a login command may be honoured while the page shows this address.
    bool mayAskForLogin(const std::string& shownAddress) const;

    std::optional<bool> webViewShouldStartLoadWithRequest(wk::WebView& webView, const ns::URLRequest& request,
                                                          wk::NavigationType type) override;
    void webViewDidStartLoad(wk::WebView&) override { updateRequestCount(1); }
    void webViewDidFinishLoad(wk::WebView&) override { updateRequestCount(-1); }
    void webViewDidFailLoadWithError(wk::WebView&, const ns::ErrorPtr&) override { updateRequestCount(-1); }

    void loginDidSuccess(long functionTag) override;
    void cancelLogin() override {}

    const std::string& webLoadString() const { return webLoadString_; }
    void setWebLoadString(std::string v) { webLoadString_ = std::move(v); }
    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool v) { scalesPageToFit_ = v; }
    long loadingCount() const { return loadingCount_; }
    const std::shared_ptr<wk::WebView>& webView() const { return webView_; }
    const ui::ActivityIndicatorViewPtr& activityView() const { return activityView_; }

private:
    std::string webLoadString_;
    bool scalesPageToFit_ = false;
    long loadingCount_ = 0;
    ui::ActivityIndicatorViewPtr activityView_;
    std::shared_ptr<wk::WebView> webView_;
};
