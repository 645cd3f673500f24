#pragma once
// "全部行程": the traveller's own trips. A statistics band, the future
// ("我的飞行计划") and ended ("已结束行程") sections with their counts, and a
// tool bar with the route map, the filter, the CSV export by mail and the
// share. The stored journeys show at once; the paged sync (177) refreshes
// them, pull-down from the newest and the load-more footer for older ones.
// The route map, the filter and the export need every journey: they wait for
// a sync without paging (the complete load) when there is none yet.
//
// When the server says the user is not logged in or not authenticated, a lock
// overlay (tag 30000012) covers the list and takes its touches until its
// button is used. A journey is deleted only once the server confirmed it.
// Screens of other subsystems are reached by class name. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/journey/FutureJourneyFooterView.h"
#include "app/journey/MyJourneyDataSource.h"
#include "app/journey/YearAirlineFilter.h"
#include "app/uifoundation/CustomPullRefreshView.h"
#include "app/uifoundation/ZelToolBar.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "app/widgets/TevraActionSheet.h"
#include "mf/MailComposeViewController.h"
#include "ui/PickerView.h"
#include "ui/TableView.h"

class ActivityInfo;
class MyJourneyConfigModel;
class MyJourneyHeadStatics;
class MaskView;

class MyJourneyViewController : public ZelUIViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public CustomPullRefreshDelegate,
                                public ITevraActionDelegate,
                                public ui::PickerViewDataSource,
                                public ui::PickerViewDelegate,
                                public mf::MailComposeViewControllerDelegate,
                                public FutureJourneyFooterViewDelegate {
    ZEL_OBJECT(MyJourneyViewController, ZelUIViewController)
public:
    using JourneyList = std::vector<std::shared_ptr<ActivityInfo>>;
    static constexpr long kMaskViewTag = 30000012;
    static constexpr const char* kTitle = "全部行程";
    static constexpr const char* kRouteMapClass = "MyScheduledFlightLines";
    static constexpr const char* kStatisticClass = "MyScheduledStatisticViewController";
    static constexpr const char* kDetailClass = "MyJourneyDetailController";
    static constexpr const char* kAddJourneyClass = "AddJourneyViewController";
    static constexpr const char* kIdentificationClass = "MyIdentificationController";
    enum JourneyState : int { kNone = 0, kFilter = 1, kRouteMap = 2, kExport = 3 };

    void init() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void syncFlightWithDirection(const std::string& direction, bool enablePaging);
    void loadTableViewDataFromDb();
    void loadAllJourneyItems();
    void afterLoadAllJourneyItems();
    void resetSectionView();
    void showLoginMaskView();
    void showAuthMaskView();
    void loginDidSuccess(long tag);
    void cancelLogin();
    void back();
    void addNewJourneyInfomationByHand();
    void toolBarClicked(const ns::Value& index);
    void doneLoadingTableViewData();

    // ---- actions ----
    void navigateToLines();
    void navigateToController();
    JourneyList getAvailableFlight() const;
    void filterAction();
    void filter();
    void exportData();
    void exportWithAll();
    void shareButtonClicked();
    void goToMyStatistic();
    std::string getShareData() const;
    std::string getWeixinTitle() const { return "我的行程  云翼行记"; }
    std::string getWeixinContent() const;

    // The export's text: a header line and one line per journey, fields
    // quoted as RFC 4180 says and lines ended by CR LF; a value that a
    // spreadsheet would read as a formula is given a leading apostrophe.
    static std::string exportText(const JourneyList& journeys);
    // The two list orders.
    static void sortFuture(JourneyList& list);
    static void sortEnded(JourneyList& list);
    // NSNumericSearch with case-insensitive comparison.
    static int numericCompare(const std::string& a, const std::string& b);

    // ---- table ----
    std::optional<long> numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView&, long) override;
    ui::ViewPtr tableViewViewForHeaderInSection(ui::TableView&, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;
    std::optional<bool> tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return true; }
    std::optional<std::string> tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(
        ui::TableView&, const ui::IndexPath&) override {
        return std::string("删除");
    }
    void tableViewCommitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                                     const ui::IndexPath& ip) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    // ---- refresh views, filter sheet and picker, mail ----
    void customPullRefreshDidTriggerRefresh(CustomPullRefreshView& view) override;
    std::optional<bool> customPullRefreshDataSourceIsLoading(CustomPullRefreshView&) override { return reloading_; }
    void buttonDidSelected() override;
    long numberOfComponentsInPickerView(ui::PickerView&) override { return 2; }
    long pickerViewNumberOfRowsInComponent(ui::PickerView&, long component) override;
    std::optional<std::string> pickerViewTitleForRow(ui::PickerView&, long row, long component) override;
    void pickerViewDidSelectRow(ui::PickerView& pickerView, long row, long component) override;
    void mailComposeControllerDidFinishWithResult(mf::MailComposeViewController& controller,
                                                  mf::MailComposeResult result, const ns::ErrorPtr& error) override;
    // A service of a row's footer: its page ("ju" of tdata) with "pm" as input.
    void tapPushTemplateWithTemplateServiceMode(const std::shared_ptr<TemplateServiceModel>& service) override;

    // ---- state, for the tests and the actions ----
    const std::shared_ptr<MyJourneyDataSource>& myJourneyDataSource() const { return myJourneyDataSource_; }
    const std::shared_ptr<MyJourneyConfigModel>& myJourneyConfigModel() const { return myJourneyConfigModel_; }
    const JourneyList& futureActivityArray() const { return futureActivityArray_; }
    const JourneyList& finishedActivityArray() const { return finishedActivityArray_; }
    const std::optional<JourneyList>& journeyArrayForAll() const { return journeyArrayForAll_; }
    const ns::Value& sectionArray() const { return sectionArray_; }
    int journeyState() const { return journeyState_; }
    bool isAllTrip() const { return isAllTrip_; }
    long tripNum() const { return tripNum_; }
    bool navTouchEnabled() const { return navTouchEnabled_; }
    const std::shared_ptr<ui::TableView>& allTableView() const { return allTableView_; }
    const std::shared_ptr<MyJourneyHeadStatics>& myJourneyHead() const { return myJourneyHead_; }
    const std::shared_ptr<CustomPullRefreshView>& refreshAllHeaderView() const { return refreshAllHeaderView_; }
    const std::shared_ptr<CustomPullRefreshView>& getMoreFootView() const { return getMoreFootView_; }
    const std::shared_ptr<ZelToolBar>& toolBar() const { return toolBar_; }
    const std::vector<std::string>& yearsArray() const { return filter_.years; }
    const std::vector<std::string>& aircopsArray() const { return filter_.airlines; }
    void setSelectYear(std::string y) { filter_.year = std::move(y); }
    void setSelectCorp(std::string c) { filter_.airline = std::move(c); }

private:
    void handleReply(const std::shared_ptr<BaseResponse>& response, const std::string& direction, bool paging);
    void showMask(const char* title, const char* button, void (MyJourneyViewController::*action)());
    void submmitButtonTapped();
    void authButtonTapped();
    void presentLogin();
    void placeFooter();
    void removeJourney(const std::shared_ptr<ActivityInfo>& journey);

    std::shared_ptr<MyJourneyDataSource> myJourneyDataSource_;
    std::shared_ptr<MyJourneyConfigModel> myJourneyConfigModel_;
    JourneyList futureActivityArray_, finishedActivityArray_;
    std::optional<JourneyList> journeyArrayForAll_;
    ns::Value sectionArray_ = ns::Value::emptyArray();
    int journeyState_ = kNone;
    bool isAllTrip_ = true;
    long tripNum_ = 0;
    bool navTouchEnabled_ = true;
    bool reloading_ = false;
    std::shared_ptr<ui::TableView> allTableView_;
    std::shared_ptr<MyJourneyHeadStatics> myJourneyHead_;
    std::shared_ptr<CustomPullRefreshView> refreshAllHeaderView_, getMoreFootView_;
    std::shared_ptr<ZelToolBar> toolBar_;
    ns::Value staticsDic_;

    // The filter.
    std::vector<std::string> airArray_;
    YearAirlineFilter filter_;
    long selectYearValue_ = 1970, toYear_ = 1971;
    std::shared_ptr<ui::PickerView> pickerView_;
    std::shared_ptr<TevraActionSheet> filterSheet_;
};
