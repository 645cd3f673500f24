#pragma once
// "办理乘机手续": check-in for airlines whose check-in runs as web pages on
// the program's own server. The entry page is built from the trip and the
// user and loaded anew in a new web view each time the screen appears. The
// server's own check-in steps (paths with "zelvanecki" on the API host) are
// fetched by the screen itself, so an HTTP error shows the error picture;
// the pages of that host may ask for the Wallet pass ("checkin.eboardingpass",
// API 83) and for a text message ("checkin.notify").

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/checkin/CheckinScreen.h"
#include "mf/MessageComposeViewController.h"
#include "ns/Data.h"
#include "ns/URLConnection.h"
#include "pk/AddPassesViewController.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/ImageView.h"
#include "wk/WebView.h"

class UserInfo;

class NewCheckinViewController : public CheckinScreen,
                                 public wk::WebViewDelegate,
                                 public ns::URLConnectionDelegate,
                                 public pk::AddPassesViewControllerDelegate,
                                 public mf::MessageComposeViewControllerDelegate {
    ZEL_OBJECT(NewCheckinViewController, CheckinScreen)
public:
    static constexpr const char* kOwnStepMarker = "zelvanecki";
    enum CheckinType : long { kForSelf = 0, kForOther = 1 };

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void openCheckinPage();
    void openCheckinForSelfPage();
    void openCheckinForOtherPage();
    // The entry addresses; none without a client id. The session id, the
    // user id, mobile number and name only when the pages are secure product
    // pages.
    std::optional<std::string> selfPageAddress() const;
    std::optional<std::string> otherPageAddress() const;
    void updateRequestCount(long step);
    void displaySMS(const std::string& body, const std::vector<std::string>& recipients);
    void goError();

    // An address on the API base's scheme, host and port.
    static bool isServerAddress(const std::string& url);
    // A server check-in step the screen fetches itself.
    static bool isOwnStep(const std::string& url);

    long checkinType() const { return checkinType_; }
    void setCheckinType(long v) { checkinType_ = v; }
    const ns::Value& tripData() const { return tripData_; }
    void setTripData(ns::Value v) { tripData_ = std::move(v); }
    const std::string& lastReqUrl() const { return lastReqUrl_; }
    long busyCount() const { return busyCount_; }
    const wk::WebViewPtr& webView() const { return webView_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& spinner() const { return spinner_; }
    const ui::ImageViewPtr& errorView() const { return errorView_; }
    // The last page the screen put into the web view itself: its address
    // or, for a fetched step, its HTML and base address.
    const std::string& loadedAddress() const { return loadedAddress_; }
    const std::string& loadedHTML() const { return loadedHTML_; }
    const std::string& loadedBase() const { return loadedBase_; }

    std::optional<bool> webViewShouldStartLoadWithRequest(wk::WebView& webView, const ns::URLRequest& request,
                                                          wk::NavigationType type) override;
    void connectionDidReceiveResponse(const std::shared_ptr<ns::URLConnection>& c, const ns::URLResponse& r) override;
    void connectionDidReceiveData(const std::shared_ptr<ns::URLConnection>& c, const ns::Data& data) override;
    void connectionDidFinishLoading(const std::shared_ptr<ns::URLConnection>& c) override;
    void connectionDidFailWithError(const std::shared_ptr<ns::URLConnection>& c, const ns::Error& error) override;
    void addPassesViewControllerDidFinish(pk::AddPassesViewController& controller) override;
    void messageComposeViewControllerDidFinishWithResult(mf::MessageComposeViewController& controller,
                                                         mf::MessageComposeResult result) override;

protected:
    void replyArrived(long api, const ns::Value& reply) override;
    // The address of the page the web view shows (commands count only from
    // the server's own pages).
    virtual std::string pageURL() const;

private:
    // The session id and the logged-in user the entry addresses may carry.
    static std::pair<std::optional<std::string>, std::shared_ptr<UserInfo>> sessionForPage();
    void load(const std::string& address);
    void fetch(const ns::URLRequest& request);
    void finishFetch();

    long checkinType_ = kForSelf;
    ns::Value tripData_;
    std::string lastReqUrl_;
    std::string passTicket_;  // the ticket whose Wallet pass was asked for
    bool showingFetched_ = false;
    long busyCount_ = 0;
    std::optional<ns::Data> pageBuffer_;
    std::string bufferURL_;
    std::shared_ptr<ns::URLConnection> connection_;
    wk::WebViewPtr webView_;
    std::shared_ptr<ui::ActivityIndicatorView> spinner_;
    ui::ImageViewPtr errorView_;
    std::string loadedAddress_, loadedHTML_, loadedBase_;
};

using NewCheckinViewControllerPtr = std::shared_ptr<NewCheckinViewController>;
