#pragma once
// The live status page of one flight: a plain table of status rows built
// from one record (summary, codeshare note, notice, prediction entry,
// departure, stop sections, arrival, previous leg), a tool bar (punctuality,
// flight map, more), the flight number and airline on the navigation bar,
// the follow button and the menu (share, subscribe for another person), and
// pull-to-refresh. Opened with a ready record it asks nothing; opened by the
// page router it asks the server each time it is shown. Main thread.

#include <memory>
#include <optional>
#include <string>

#include "app/uifoundation/CustomPullRefreshView.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/Button.h"
#include "ui/IndexPath.h"
#include "ui/Label.h"
#include "ui/TableView.h"

class FlightStatusInfoModel;
class FlightStatusNoticeTableViewCell;
class PopView;
class SubFlightStatus;
class ZelToolBar;

class FlightStatusInfoViewController : public ZelUIViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public CustomPullRefreshDelegate {
    ZEL_OBJECT(FlightStatusInfoViewController, ZelUIViewController)
public:
    // Row kinds.
    enum Kind : int {
        kEndpoint = 0,
        kSummary = 1,
        kPreviousLeg = 2,
        kStopLeg = 3,
        kReturnLeg = 4,
        kNotice = 5,
        kCodeshare = 6,
        kStopTitle = 7,
        kReturnTitle = 8,
        kSpacer = 9,
        kEmpty = 10,
        kPredict = 11,
    };

    // The four ways in.
    void setFlightStatusData(std::shared_ptr<FlightStatusInfoModel> flight);
    void setInputData(const ns::Value& input) override;
    void setNotificationData(const ns::Value& params);
    void setSummaryMessageData(const ns::ObjectPtr& message);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Requests and replies.
    void refreshData();
    void requestFlightStatus();
    void getFlyRoute();
    void getPunctuality();
    void goToMore();
    void toolBarClicked(const ns::Value& index);
    void setNavUI();
    void doneLoadingTableViewData();
    void getFlightStatusSuccess(const ns::Value& reply);
    void getFlyRouteSuccess(const ns::Value& reply);
    void getNewPunctualitySuccess(const ns::Value& reply);
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    // Table.
    int getCellTypeWith(const ui::IndexPath& indexPath) const;
    std::optional<long> numberOfSectionsInTableView(ui::TableView&) override;
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView&, long) override;
    ui::ViewPtr tableViewViewForHeaderInSection(ui::TableView&, long) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;
    void scrollViewDidEndDragging(ui::ScrollView&, bool decelerate) override;
    void tapCoverBtn(ui::Control& sender);

    // Pull-to-refresh: a pull while a refresh runs starts no second one.
    void customPullRefreshDidTriggerRefresh(CustomPullRefreshView&) override;
    std::optional<bool> customPullRefreshDataSourceIsLoading(CustomPullRefreshView&) override { return reloading; }

    // Airports and terminal maps.
    void pushToAirport(ui::Control& sender);
    void pushToStopAirport(ui::Control& sender);
    void pushToAirportMap();
    void pushToStopAirportMap(ui::Control& sender);
    void pushToAirportMapFeatureCode(const std::string& mapCode, const std::string& featureCode);

    // Following and sharing.
    void attention();
    void subscribeSuccess(const ns::Value& reply);
    void cancelAttentionSuccess(const ns::Value& reply);
    void doLogin();
    void showMenu();
    void showShare();
    void pushToNewSubscribe();
    // The status messages of the flight.
    void pushToMessages();

    const std::shared_ptr<FlightStatusInfoModel>& flightStatusData() const { return flightStatusData_; }
    // The stop entry a stop section shows (section 1 ... n), or null.
    std::shared_ptr<FlightStatusInfoModel> stopEntry(long section) const;

    bool needRequestData = false;
    long long subId = 0;
    bool isAttend = false;
    bool reloading = false;
    std::shared_ptr<SubFlightStatus> subFlightStatus;
    ns::ObjectPtr flightInfoModel;
    ui::ImagePtr screenImage;

    ui::TableViewPtr flightStatusInfoTableView;
    std::shared_ptr<ZelToolBar> toolBar;
    ui::LabelPtr titleLabel, subTitleLabel;
    ui::ButtonPtr attentionButton, menuButton;
    std::shared_ptr<CustomPullRefreshView> refreshHeaderView;
    std::shared_ptr<PopView> popView;
    std::shared_ptr<FlightStatusNoticeTableViewCell> msgCell;

private:
    void hideMenu();
    ns::Value flightParams(bool withRouteKeys) const;

    std::shared_ptr<FlightStatusInfoModel> flightStatusData_;
};
