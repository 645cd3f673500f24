#pragma once
// "行程验真" result: the verified flight's card with the server's verdict,
// the airline's names and code, and its official service number (from the
// reply's "hotTels" only), which the traveller can call; every other number
// is unofficial. Built once from the two properties; no request.

#include <memory>

#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

class FlightInfoForVerifier;
class FlightStatusInfoModel;

class VerifierJourneyResultController : public ZelUIViewController,
                                        public ui::AlertViewDelegate,
                                        public ui::ActionSheetDelegate {
    ZEL_OBJECT(VerifierJourneyResultController, ZelUIViewController)
public:
    static constexpr const char* kNotDialableText = "该号码无法拨打";

    void viewDidLoad() override;
    void phoneBtClick();
    void showActionSheetView();
    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, long index) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;

    const std::shared_ptr<FlightStatusInfoModel>& flightInfoModel() const { return flightInfoModel_; }
    void setFlightInfoModel(std::shared_ptr<FlightStatusInfoModel> m) { flightInfoModel_ = std::move(m); }
    const ns::Value& dataValidTrip() const { return dataValidTrip_; }
    void setDataValidTrip(ns::Value v) { dataValidTrip_ = std::move(v); }
    const ns::Value& aryTels() const { return aryTels_; }
    void setAryTels(ns::Value v) { aryTels_ = std::move(v); }

    const std::shared_ptr<FlightInfoForVerifier>& card() const { return card_; }
    const ui::ButtonPtr& phoneButton() const { return phoneButton_; }
    const ui::ScrollViewPtr& scrollView() const { return scrollView_; }

private:
    void askToDial(const std::string& number);

    std::shared_ptr<FlightStatusInfoModel> flightInfoModel_;
    ns::Value dataValidTrip_;
    ns::Value aryTels_;
    std::shared_ptr<FlightInfoForVerifier> card_;
    ui::ButtonPtr phoneButton_;
    ui::ScrollViewPtr scrollView_;
};
