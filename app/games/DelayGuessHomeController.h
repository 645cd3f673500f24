#pragma once
// "旅豆中心", the home of the bean games for one trip of the traveller: its
// flight, the delay-bet panel, the prediction panel and, while the
// prediction offers them, flights recommended for predicting; a banner with
// the latest result for three seconds and a bar to the bean history and the
// exchange centre. From here a delay bet is placed (310), another batch of
// recommendations asked for (330) and the other game screens opened. The
// page refreshes itself while the bet runs on a late flight. Opened by its
// page id; the home page sets pid to its card trip's activity. Layout on
// the 375-point design.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/games/FlightInfoView.h"
#include "app/games/GameModels.h"
#include "app/games/GuessInfoView.h"
#include "app/games/GuessListViewController.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Timer.h"
#include "ui/AlertView.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"

class DelayGuessHomeController : public ZelUIViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::AlertViewDelegate,
                                 public GuessListDelegate {
    ZEL_OBJECT(DelayGuessHomeController, ZelUIViewController)
public:
    static constexpr int kEntranceApi = 323, kBetApi = 310, kExchangeApi = 330;
    // The most items of any list of the entrance reply the page takes.
    static constexpr std::size_t kMostListedItems = 50;
    static constexpr double kRowHeight = 89, kBannerSeconds = 3.0;

    ~DelayGuessHomeController() override;
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    const std::optional<std::string>& pid() const { return pid_; }
    void setPid(std::optional<std::string> pid) { pid_ = std::move(pid); }
    void returnFlightModel(const FlightInfoModelPtr& model) override;

    void apiRequest();
    void apiRequestWithNoLoading();
    void guessBet();
    void changeRequest();
    void apiResponseSuccessWithData(const ns::Value& reply);
    void guessBetResponseSuccessWithData(const ns::Value& reply);
    void changeResponseSuccessWithData(const ns::Value& reply);
    void updateView(const ns::Value& data);
    void guessClick();
    void predicClick();
    void createTimer(bool start);
    void navBackButtonClicked() override;

    void goRecords();
    void goPunctuality();
    void goTrips();
    void goPredictHome();
    void goBeanDetail();
    void goExchange();

    const FlightInfoModelPtr& flightModel() const { return flightModel_; }
    const DelayGuessModelPtr& guessModel() const { return guessModel_; }
    const DelayPredictModelPtr& predictModel() const { return predictModel_; }
    const std::vector<FlightInfoModelPtr>& airArray() const { return airArray_; }
    long long activityFlag() const { return activityFlag_; }
    long long stake() const { return stake_; }
    long long beansPerMinute() const { return numPerMin_; }
    long long refreshTime() const { return refreshTime_; }
    const std::string& bannerText() const { return bannerText_; }
    const std::shared_ptr<ns::Timer>& pressingTimer() const { return pressingTimer_; }
    const ui::ScrollViewPtr& page() const { return page_; }
    const ui::ViewPtr& headerView() const { return headerView_; }
    const FlightInfoViewPtr& flightHeader() const { return flightHeader_; }
    const GuessInfoViewPtr& guessView() const { return guessView_; }
    const GuessInfoViewPtr& predictView() const { return predictView_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }
    const ui::ViewPtr& tipView() const { return tipView_; }
    const ui::ViewPtr& toolView() const { return toolView_; }

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;

private:
    void entrance(long loadingType);
    void tableHeadView();
    void showBanner();
    void tipViewDissmiss();
    void buildToolView();
    void openPrediction(const FlightInfoModelPtr& flight);
    void push(const ui::ViewControllerPtr& screen);

    std::optional<std::string> pid_;
    FlightInfoModelPtr flightModel_;
    DelayGuessModelPtr guessModel_;
    DelayPredictModelPtr predictModel_;
    std::vector<FlightInfoModelPtr> airArray_;
    long long activityFlag_ = 0, stake_ = 0, numPerMin_ = 0, refreshTime_ = 0, limitedNum_ = 0;
    std::string bannerText_;
    std::shared_ptr<ns::Timer> pressingTimer_;

    ui::ScrollViewPtr page_;
    ui::ViewPtr headerView_;
    FlightInfoViewPtr flightHeader_;
    GuessInfoViewPtr guessView_, predictView_;
    ui::TableViewPtr tableView_;
    ui::ViewPtr tipView_;
    ui::LabelPtr tipLabel_;
    ui::ViewPtr toolView_;
    std::uint64_t bannerShows_ = 0;
};
