#pragma once
// "延误猜一猜": the traveller stakes beans that a flight of their own trips
// will be late and earns beans for every minute of delay. The server decides
// the state (309's "flag"): no trip (1), a bet can be placed (2), placed and
// waiting for take-off (3), the flight is late (4). The screen shows the
// state's panel under the flight header, places the bet (310), refreshes on
// a timer and just after the planned departure, and keeps the open-bets
// drawer at its top. Opened without input (function 1036, the older home's
// beans entry, the bean centre). Layout on the 320-point design.

#include <memory>
#include <vector>

#include "app/games/BetListDrawerView.h"
#include "app/games/BetStatePanels.h"
#include "app/games/FlightInfoForBetView.h"
#include "app/login/LoginDelegate.h"
#include "app/uifoundation/ZelFormViewController.h"
#include "ns/Timer.h"
#include "ns/Value.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

class BetDetailViewController : public ZelFormViewController, public LoginDelegate {
    ZEL_OBJECT(BetDetailViewController, ZelFormViewController)
public:
    static constexpr int kStatusApi = 309, kBetApi = 310;

    ~BetDetailViewController() override;
    void initUI() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    void getUserPointStatus();
    void bet();
    void getUserPointStatusSuccess(const ns::Value& reply);
    void betSuccess(const ns::Value& reply);
    void setFlightInfoViewWith(int state);
    void setbuttonFrame();
    void showNoJourneyView(const std::optional<std::string>& title);
    void showPlayViewWithStatus(int status);
    void showResultViewWithStatus(int status);
    void goToBetHistory();
    void goToRuleViewController();
    void goToExchangeController();
    // The drawer's arrow.
    void pullDrawer();

    void loginDidSuccess(long functionTag) override;
    void cancelLogin() override;

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    const ns::Value& betData() const { return betData_; }
    const std::shared_ptr<ns::Timer>& refreshTimer() const { return refreshTimer_; }
    int flag() const { return flag_; }
    long long refreshTime() const { return refreshTime_; }
    long long paypeas() const { return paypeas_; }
    const ui::ScrollViewPtr& contentScrollView() const { return contentScrollView_; }
    const ui::LabelPtr& lastResultLabel() const { return lastResultLabel_; }
    const BetListDrawerViewPtr& betListView() const { return betListView_; }
    const std::shared_ptr<FlightInfoForBetView>& flightInfoView() const { return flightInfoView_; }
    const BetWithoutJourneyViewPtr& noJourneyView() const { return noJourneyView_; }
    const BettedAndWaittingForTakeOffViewPtr& playView() const { return playView_; }
    const BetResultViewPtr& betResultView() const { return betResultView_; }
    const ui::ButtonPtr& ruleButton() const { return ruleButton_; }
    const ui::ButtonPtr& exchangeButton() const { return exchangeButton_; }
    // Delayed status calls still to come.
    std::size_t pendingDelayedCalls() const;

private:
    ui::ButtonPtr linkButton(const std::string& title, const char* icon, bool right);
    void placePanel(const ui::ViewPtr& panel);
    void startRefresh();
    void refreshAfterDeparture(long long deptTimeStamp);
    void cancelDelayedCalls();
    void stopResultPanel();
    template <class P>
    static void removePanel(std::shared_ptr<P>& panel) {
        if (panel) panel->removeFromSuperview();
        panel.reset();
    }
    // At most one of the screen's error alerts on screen at a time.
    void errorAlert(const std::string& message, const std::string& button);
    void push(const ui::ViewControllerPtr& screen);

    ns::Value betData_;
    std::shared_ptr<ns::Timer> refreshTimer_;
    std::vector<std::shared_ptr<ns::Timer>> delayed_;
    int flag_ = 0;
    long long refreshTime_ = 60;
    long long paypeas_ = 0;
    ui::ScrollViewPtr contentScrollView_;
    ui::LabelPtr lastResultLabel_, disclaimer_;
    BetListDrawerViewPtr betListView_;
    std::shared_ptr<FlightInfoForBetView> flightInfoView_;
    BetWithoutJourneyViewPtr noJourneyView_;
    BettedAndWaittingForTakeOffViewPtr playView_;
    BetResultViewPtr betResultView_;
    ui::ButtonPtr ruleButton_, exchangeButton_;
    std::weak_ptr<ui::AlertView> errorAlert_;
};
