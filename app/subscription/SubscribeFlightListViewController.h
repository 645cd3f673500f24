#pragma once
// The flights of one day offered for following, reached from the flight
// search started by the subscription list: a route list (kind 0, paged), a
// flight number with several legs (1) or one leg (2). Follows and unfollows
// go through the one follow helper, so the device's row of a followed flight
// appears and goes with the server's answer; "完成" returns to the
// subscription list and its badge counts the flights followed here. Main
// thread only.

#include <memory>
#include <string>
#include <vector>

#include "app/login/LoginDelegate.h"
#include "app/subscription/SubscribeFlightListCell.h"
#include "app/uifoundation/CustomPullRefreshView.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Date.h"
#include "ns/Value.h"
#include "ui/TableView.h"

class City;
class FlightStatusInfoModel;
class SearchFlightDataSource;
class SubscribeFlightListDataSource;

class SubscribeFlightListViewController : public ZelUIViewController,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate,
                                          public subscribeCellDelgate,
                                          public CustomPullRefreshDelegate,
                                          public LoginDelegate {
    ZEL_OBJECT(SubscribeFlightListViewController, ZelUIViewController)
public:
    static std::shared_ptr<SubscribeFlightListViewController> createWithSubscribeType(long type) {
        auto s = create();
        s->subScribeType = type;
        return s;
    }
    void setPage(long page, long pageSize);
    // The models whose departure date is the first one's come first.
    void groupFlightInfoArray(const std::vector<std::shared_ptr<FlightStatusInfoModel>>& models);
    void addFlightDateToModel();

    void viewDidLoad() override;
    void choosePreDay() { choosePreDay(true, false); }
    void chooseNextDay() { choosePreDay(false, true); }
    void choosePreDay(bool pre, bool next);
    void getEarlierData();
    void getLaterData();
    void requestFlightStatusByArea();
    void searchByAreaSuccess(const ns::Value& reply);
    void noMoreRefresh(CustomPullRefreshView& view);
    void hasMoreRefresh(CustomPullRefreshView& view) { view.setHasMore(true); }

    void didclickSubcibeBtnWithItem(ns::Value& item, bool isSubscribed, SubscribeFlightListCell& cell) override;
    void didclickSubcibeForOtherBtnWithItem(ns::Value& item, SubscribeFlightListCell& cell) override;
    void apiResponseSuccessWithData(const ns::Value& reply);
    void cancelAttentionSuccess(const ns::Value& reply);
    void finishSubscribeAction();
    void doLogin();
    void cancelLogin() override {}
    void loginDidSuccess(long) override {}

    // Table.
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;
    void scrollViewDidEndDragging(ui::ScrollView&, bool decelerate) override;

    // Pull views.
    void customPullRefreshDidTriggerRefresh(CustomPullRefreshView&) override;
    std::optional<bool> customPullRefreshDataSourceIsLoading(CustomPullRefreshView&) override { return reLoading; }
    void doneLoadingTableViewData();

    // Requests.
    void serviceDidStartLoad(const std::shared_ptr<ZelService>&) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>&) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>&, const ns::ErrorPtr&) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>&) override;

    // The inputs the flight search hands over by key.
    long subscribeType() const { return subScribeType; }
    void setSubscribeType(long t) { subScribeType = t; }
    ns::Value flightArrayValue() const { return ns::Value(flightArray); }
    void setFlightArrayValue(ns::Value v) { flightArray = v.isArray() ? v.asArray() : ns::Array(); }
    ns::Value flightInfoArray() const { return {}; }
    void setFlightInfoArray(ns::Value v);
    ns::Value flightModelValue() const;
    void setFlightModelValue(ns::Value v);
    ns::Value deptCityValue() const;
    void setDeptCityValue(ns::Value v);
    ns::Value destCityValue() const;
    void setDestCityValue(ns::Value v);
    long pageInput() const { return nextPage - 1; }
    void setPageInput(long p) { setPage(p, pageSize); }
    long pageSizeInput() const { return pageSize; }
    void setPageSizeInput(long n) { pageSize = n; }

    long subScribeType = 0;
    ns::Array flightArray;
    std::vector<std::shared_ptr<FlightStatusInfoModel>> listArray;
    std::shared_ptr<FlightStatusInfoModel> flightModel;
    std::string flightNo;
    std::shared_ptr<City> deptCity, destCity;
    std::string searchTimeStr;
    long previousPage = 0, nextPage = 0, pageSize = 0;
    int refreshType = 0;
    bool reLoading = false;
    ns::Array subedAry;
    // The page request and the cancel go through it; the follow is the screen's own call.
    std::shared_ptr<SubscribeFlightListDataSource> dataSource;

    ui::ViewPtr calendarView;
    ui::LabelPtr currentDay;
    ui::TableViewPtr tableView;
    std::shared_ptr<CustomPullRefreshView> refreshHeaderView, refreshFooterView;
    ui::ButtonPtr rightBtn, rightCountBtn;

private:
    ns::Array numberRecords() const;
    void showBadge();
    void centreDay();
    void doneLoading();
    void cancelPageRequest();
    void afterNumberDay(const std::shared_ptr<class BaseResponse>& reply, const std::string& day);
    void afterRouteDay(const std::shared_ptr<class BaseResponse>& reply, const std::optional<ns::Error>& error,
                       const std::string& day);

    std::shared_ptr<SearchFlightDataSource> searchFlightDataSource_;
    // The row a follow or unfollow runs for, and its cell.
    ns::Value pendingRecord_;
    std::weak_ptr<SubscribeFlightListCell> pendingCell_;
    std::shared_ptr<class SubFlightStatus> pendingFollow_;
};
