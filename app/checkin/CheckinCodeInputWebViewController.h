#pragma once
// "手机选座": the airline's verification-code page that the seat screen opens
// when the seat data names one. When the page hands back its result
// ("checkin.paRequest" with "data"), this screen checks the passenger in
// itself (API 205) and opens the check-in result. Only the page the program
// opened (its scheme, host and port) may send that command.

#include <memory>
#include <string>

#include "app/checkin/PassengerInfo.h"
#include "app/tools/ActivitiesWebViewController.h"
#include "ui/AlertView.h"

class CheckinCodeInputWebViewController : public ActivitiesWebViewController, public ui::AlertViewDelegate {
    ZEL_OBJECT(CheckinCodeInputWebViewController, ActivitiesWebViewController)
public:
    static constexpr const char* kResultCommand = "checkin.paRequest";

    // API 205 for the passenger with the page's data; nothing without a passenger.
    void checkinRequest(const std::string& data);
    // The check-in parameters of the passenger and the page's data.
    static ns::Value checkinParams(const PassengerInfo& p, const std::string& data);

    const PassengerInfoPtr& passengerInfo() const { return passengerInfo_; }
    void setPassengerInfo(PassengerInfoPtr p) { passengerInfo_ = std::move(p); }

    std::optional<bool> webViewShouldStartLoadWithRequest(wk::WebView& webView, const ns::URLRequest& request,
                                                          wk::NavigationType type) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;
    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;

protected:
    // The address of the page shown.
    virtual std::string pageURL() const;

private:
    void checkinReply(const ns::Value& reply);

    PassengerInfoPtr passengerInfo_;
};

using CheckinCodeInputWebViewControllerPtr = std::shared_ptr<CheckinCodeInputWebViewController>;
