#pragma once
// "全民预测" for one flight: travellers predict by how many minutes it will
// leave late (or early) and stake beans on it. The screen shows the flight,
// the hottest predicted times or, once the result is known, the winners'
// board, the day's statistics, the texts of the state or the traveller's
// own result, and the bet button, which opens the two cards of the bet
// alert; the bet is placed here. While shown it refreshes the state every
// 60 seconds without the overlay; a pull-down refreshes it by hand.
// Opened with a flight ("flightModel", the record or its fields) or with the
// issue number alone ("issueId", from the records). Layout on the
// 375-point design.

#include <memory>

#include "app/games/CustomDelayBetAlert.h"
#include "app/games/PredictModels.h"
#include "app/games/PredictionStaticsView.h"
#include "app/games/PredictionTableHeadView.h"
#include "app/uifoundation/CustomPullRefreshView.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ca/Animation.h"
#include "ns/Timer.h"
#include "ui/TableView.h"

class PredictViewController : public ZelUIViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public CustomPullRefreshDelegate,
                              public PredictionStaticsViewDelegate,
                              public PredictionFootBottomViewDelegate,
                              public TimeBetAlertViewDelegate,
                              public BeasBetAlertViewDelegate,
                              public ca::AnimationDelegate {
    ZEL_OBJECT(PredictViewController, ZelUIViewController)
public:
    static constexpr int kDetailApi = 324, kInitApi = 326, kBetApi = 327;
    static constexpr double kRefreshSeconds = 60, kRowHeight = 45;
    static constexpr const char* kNobodyWon = "：本次无人准确预测，旅豆已累加至次日航班，欢迎继续预测";

    ~PredictViewController() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    const FlightInfoModelPtr& flightModel() const { return flightModel_; }
    void setFlightModel(FlightInfoModelPtr flight) { flightModel_ = std::move(flight); }
    // The screen input: the record, or an object of its fields.
    ns::Value flightModelValue() const;
    void setFlightModelValue(const ns::Value& input) { flightModel_ = predictModels::flightFromInput(input); }
    long long issueId() const { return issueId_; }
    void setIssueId(long long issueId) { issueId_ = issueId; }

    void apiRequest();
    void apiRequestWithNoLoading();
    void apiRequestInitBet();
    void apiRequestPrediction(int minutes, int beans);
    void apiResponseSuccessWithData(const ns::Value& reply);
    void apiResponseSuccessWithInitData(const ns::Value& reply);
    void apiResponseSuccessWithPredictionData(const ns::Value& reply);
    void updatePredictionViewWithPredictStatus(long long status);
    void createTimer(bool start);
    void back();
    void goPunctualView();
    void doneLoadingTableViewData();

    const PredictFlightDetailModelPtr& predictModel() const { return predictModel_; }
    const PredictInitModelPtr& predictInitModel() const { return predictInitModel_; }
    const OrderDetailModelPtr& orderModel() const { return orderModel_; }
    const PredictionStatusAndRectPtr& statusAndRect() const { return statusAndRect_; }
    bool allowGuess() const { return allowGuess_; }
    bool reloading() const { return reloading_; }
    const std::shared_ptr<ns::Timer>& pressingTimer() const { return pressingTimer_; }
    const CustomDelayBetAlertPtr& timeAlert() const { return timeAlert_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }
    const PredictionTableHeadViewPtr& headerView() const { return headerView_; }
    const PredictionStaticsViewPtr& footerStaticView() const { return footerStaticView_; }
    const std::shared_ptr<CustomPullRefreshView>& refreshHeaderView() const { return refreshHeaderView_; }

    // The footer's delegates.
    void detailButtonClicked() override;
    void guessButtonDelegate() override;
    void predictedAccurateDelegate() override;
    void tapRuleDetailDelegate() override;
    void tapUserFeedBackDelegate() override;
    // The bet alert's cards.
    void cancelButtonDismissTime() override;
    void confirmNextAlertTime() override;
    void backAlert() override;
    void cancelButtonDismiss() override;
    void confirmNextAlert() override;
    void animationDidStop(const ca::AnimationPtr& anim, bool finished) override;
    // The pull-down.
    void customPullRefreshDidTriggerRefresh(CustomPullRefreshView& view) override;
    std::optional<bool> customPullRefreshDataSourceIsLoading(CustomPullRefreshView& view) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

private:
    void stateRequest(long loadingType);
    ns::Value flightParameters() const;
    void rebuildFooter(bool moveRule);
    void endPull();
    void push(const ui::ViewControllerPtr& screen);

    FlightInfoModelPtr flightModel_;
    long long issueId_ = 0;
    PredictFlightDetailModelPtr predictModel_;
    PredictInitModelPtr predictInitModel_;
    OrderDetailModelPtr orderModel_;
    PredictionStatusAndRectPtr statusAndRect_;
    bool allowGuess_ = true;
    bool reloading_ = false;
    std::shared_ptr<ns::Timer> pressingTimer_;
    CustomDelayBetAlertPtr timeAlert_;
    ui::TableViewPtr tableView_;
    PredictionTableHeadViewPtr headerView_;
    PredictionStaticsViewPtr footerStaticView_;
    std::shared_ptr<CustomPullRefreshView> refreshHeaderView_;
};
