#pragma once
// "我的行程": the traveller's trips from the activity table, future ones
// ("我的飞行计划") and ended ones ("已结束的行程"), under a header with the
// totals and over a tool bar (route map, filter, export, share). The trips
// are synced (176) on opening and on pull-down; a delete goes to the server
// (220) and the row stays hidden until the server has answered: only an
// accepted delete removes the stored trip, a refusal or failure brings the
// row back. While the server says the traveller has not proven who they are,
// a blurred lock (tag 30000012) covers the list. Main thread.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/journey/Activity.h"
#include "app/uifoundation/CustomPullRefreshView.h"
#include "app/uifoundation/ZelToolBar.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "app/widgets/TevraActionSheet.h"
#include "app/widgets/TimeScroller.h"
#include "mf/MailComposeViewController.h"
#include "ui/AlertView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "app/journey/YearAirlineFilter.h"
#include "ui/PickerView.h"
#include "ui/TableView.h"

class ScheduledBaseViewController : public ZelUIViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public ui::AlertViewDelegate,
                                    public CustomPullRefreshDelegate,
                                    public TimeScrollerDelegate,
                                    public ITevraActionDelegate,
                                    public ui::PickerViewDataSource,
                                    public ui::PickerViewDelegate,
                                    public mf::MailComposeViewControllerDelegate {
    ZEL_OBJECT(ScheduledBaseViewController, ZelUIViewController)
public:
    using ActivityList = std::vector<std::shared_ptr<Activity>>;
    static constexpr long kLockViewTag = 30000012;
    static constexpr long kDeleteAlertTag = 4015;
    static constexpr long kAuthTipAlertTag = 120727;
    static constexpr long kAuthAlertTag = 3014;
    static constexpr long kSyncService = 176;
    static constexpr long kDeleteService = 220;
    static constexpr const char* kNeedAuthenticationKey = "needAuthentication";
    static constexpr const char* kNewFunctionKey = "JourneyNewfunction";
    static constexpr const char* kCSVFileName = "Output.csv";
    static constexpr const char* kCellIdentifier = "flight";
    enum FlightType : int { kNormal = 0, kFiltered = 4 };

    // The traveller's own trips and figures: the page router asks for the login first.
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // ---- syncing and the lists ----
    virtual void syncFlight();
    void saveFlightSuccess(const ns::Value& reply);
    void deleteFlight(long long tripId);
    void deleteFlightSuccess(const ns::Value& reply, const std::shared_ptr<Activity>& trip);
    void loadTableViewDataFromDb();
    void showStatusBar(const std::string& text);
    void showBlurViewFull();
    void showAuthTipIfNeed(const ns::Value& reply);
    void showAuthAlert(const std::string& title);
    void openAuthentication();
    void toolBarClicked(const ns::Value& index);
    void addJourney();
    void navigateToLines();
    void back();

    // The two orders, as three-way comparisons (negative: a first).
    static int compareFutureTrips(const Activity& a, const Activity& b);
    static int compareEndedTrips(const Activity& a, const Activity& b);
    static void sortFuture(ActivityList& list);
    static void sortEnded(ActivityList& list);

    // ---- totals header, filter ----
    void addInformationView();
    void resetFlightInfo();
    void navigateToStatistic();
    ActivityList getAvailableFlight() const;
    void setLinesBtnEnable();
    void filterAction();
    void buttonDidSelected() override;
    static int compareAirlineNames(const std::string& a, const std::string& b);
    // "2小时5分", "2小时", "0小时".
    static std::string durationText(long long minutes);

    // ---- export and share ----
    void exportData();
    // The export's text: a header line and one line per ended trip, values
    // quoted and defused as the journeys' export does.
    std::string exportText() const;
    void sendMail(const std::string& path);
    void shareButtonClicked();
    std::string getWeixinTitle() const { return "我的行程  云翼行记"; }
    std::string getWeixinContent() const;
    std::string getShareData() const;

    // ---- table, alerts, pull view, time scroller ----
    std::optional<long> numberOfSectionsInTableView(ui::TableView&) override { return loaded_ ? 2 : 0; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView&, long) override;
    ui::ViewPtr tableViewViewForHeaderInSection(ui::TableView&, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;
    std::optional<bool> tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return true; }
    void tableViewCommitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                                     const ui::IndexPath& ip) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;
    void customPullRefreshDidTriggerRefresh(CustomPullRefreshView& view) override;
    std::optional<bool> customPullRefreshDataSourceIsLoading(CustomPullRefreshView&) override { return reloading_; }
    ui::TableViewPtr tableViewForTimeScroller(TimeScroller&) override { return tableView_; }
    std::optional<ns::Date> timeScrollerDateForRowAtIndexPath(TimeScroller&, const ui::IndexPath& ip) override;
    long numberOfComponentsInPickerView(ui::PickerView&) override { return 2; }
    long pickerViewNumberOfRowsInComponent(ui::PickerView&, long component) override;
    std::optional<std::string> pickerViewTitleForRow(ui::PickerView&, long row, long component) override;
    void pickerViewDidSelectRow(ui::PickerView& pickerView, long row, long component) override;
    void mailComposeControllerDidFinishWithResult(mf::MailComposeViewController& controller,
                                                  mf::MailComposeResult result, const ns::ErrorPtr& error) override;

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    // ---- state, for the tests ----
    const ActivityList& futureTrips() const { return future_; }
    const ActivityList& endedTrips() const { return ended_; }
    bool needAuthentication() const { return needAuthentication_; }
    int flightType() const { return flightType_; }
    long long totaltime() const { return totaltime_; }
    long long totalmile() const { return totalmile_; }
    long long allTimes() const { return allTimes_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }
    const std::shared_ptr<CustomPullRefreshView>& refreshHeader() const { return refreshHeader_; }
    const TimeScrollerPtr& timeScroller() const { return timeScroller_; }
    const std::shared_ptr<ZelToolBar>& toolBar() const { return toolBar_; }
    const ui::ViewPtr& banner() const { return aView_; }
    const ui::LabelPtr& bannerLabel() const { return statusBar_; }
    const ui::ButtonPtr& touchBtn() const { return touchBtn_; }
    const ui::ImageViewPtr& arrowImageView() const { return arrowImageView_; }
    const ui::LabelPtr& leftDetailLabel() const { return leftDetailLabel_; }
    const ui::LabelPtr& rightDetailLabel() const { return rightDetailLabel_; }
    const ui::LabelPtr& totalTimesDetailLabel() const { return totalTimesDetailLabel_; }
    const ui::LabelPtr& totalNoTimesDetailLabel() const { return totalNoTimesDetailLabel_; }
    const std::vector<std::string>& yearsArray() const { return filter_.years; }
    const std::vector<std::string>& aircopsArray() const { return filter_.airlines; }
    const std::shared_ptr<ui::PickerView>& pickerView() const { return pickerView_; }
    const std::shared_ptr<TevraActionSheet>& filterSheet() const { return filterSheet_; }
    const ui::ImagePtr& shareImage() const { return shareImage_; }

private:
    struct PendingDelete;
    void applyLists(ActivityList all, bool filtered);
    // The lists of the confirmed year and airline.
    void applyFilter();
    void endRefreshOnNextTurn();
    void doneLoadingTableViewData();
    bool forwardsScrolling() const;
    void restoreTrip(const std::shared_ptr<Activity>& trip);

    bool loaded_ = false;
    // A filter was confirmed: the lists and the title follow it from then on.
    bool filterApplied_ = false;
    ActivityList future_, ended_;
    bool needAuthentication_ = false;
    int flightType_ = kNormal;
    bool reloading_ = false;
    std::optional<long long> pendingDeleteId_;  // the trip whose delete waits for its confirmation
    std::vector<std::shared_ptr<ns::Object>> deletes_;
    long long totaltime_ = 0, totalmile_ = 0, allTimes_ = 0;

    ui::TableViewPtr tableView_;
    std::shared_ptr<CustomPullRefreshView> refreshHeader_;
    TimeScrollerPtr timeScroller_;
    std::shared_ptr<ZelToolBar> toolBar_;
    ui::ImageViewPtr funcImageView_;
    ui::ViewPtr aView_;
    ui::LabelPtr statusBar_;
    ui::ButtonPtr touchBtn_;
    ui::ImageViewPtr arrowImageView_;
    ui::LabelPtr leftDetailLabel_, rightDetailLabel_, totalTimesDetailLabel_, totalNoTimesDetailLabel_;
    std::shared_ptr<ZelUIViewController> statisticScreen_;

    // The filter.
    YearAirlineFilter filter_;
    std::shared_ptr<ui::PickerView> pickerView_;
    std::shared_ptr<TevraActionSheet> filterSheet_;
    ui::ImagePtr shareImage_;
};
