/*
 * Keeps the state of a board with two directions and answers its table, pull views, city picker
 * and service calls. aiportType_ selects one of two sets of page numbers and cached rows through
 * previousPage(), nextPage() and cache(), so the paging code need not name a direction.
 * refreshType_ links a request to its reply: it is set before sending and read again when the
 * answer arrives.
 */
#pragma once
// The pick-up board of the current airport ("historyAirport"): arrivals
// ("进港") or departures ("出港") in server pages, earlier ones by pulling
// down and later ones by pulling up, per direction cached; a row opens
// the flight's live status. The pull views end on every outcome.

#include <optional>
#include <string>

#include "app/uifoundation/CustomPullRefreshView.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "app/widgets/SelectCityDelegate.h"
#include "ns/Value.h"
#include "ui/SegmentedControl.h"
#include "ui/TableView.h"

class PickUpScreenController : public ZelUIViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public CustomPullRefreshDelegate,
                               public SelectCityDelegate {
    ZEL_OBJECT(PickUpScreenController, ZelUIViewController)
public:
    // Service types that tell the two requests apart in the shared callbacks.
    static constexpr long kBoardService = 111, kStatusService = 59;
    // What the request is for: replace the rows, add after them or add before them.
    enum RefreshType { kFresh = 0, kLater = 1, kEarlier = 2 };

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    // Call after the stored airport has changed; it reads the new code from storage and does
    // nothing if the board already shows it.
    void airportCitycodeChanged();
    // Uses the current refreshType_, so set that first.
    void requestAirportScreen();
    void getEarlierData();
    void getLaterData();
    void segmentAction(ui::SegmentedControl& control);
    void sort();
    void requestFlyStatus(const std::string& flightNo, const std::string& date);
    void getScreenDataSuccess(const ns::Value& reply);
    void searchByCodeSuccess(const ns::Value& reply);
    // Call after each table reload, since the footer's position depends on the content height.
    void resetFooterViewFrame();

    void getCity(const std::shared_ptr<City>& city) override;
    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView&, long) override;
    ui::ViewPtr tableViewViewForHeaderInSection(ui::TableView&, long) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void customPullRefreshDidTriggerRefresh(CustomPullRefreshView& view) override;
    // True only between endPaging and doneLoadingTableViewData, not while the request itself is
    // running.
    std::optional<bool> customPullRefreshDataSourceIsLoading(CustomPullRefreshView&) override { return reloading_; }

    const std::optional<std::string>& airportCode() const { return airportCode_; }
    bool aiportType() const { return aiportType_; }
    const ns::Value& searchResults() const { return searchResults_; }
    const ns::Value& arriveArray() const { return arriveArray_; }
    const ns::Value& startArray() const { return startArray_; }
    long arrivePreviousPage() const { return arrivePreviousPage_; }
    long arriveNextPage() const { return arriveNextPage_; }
    long startPreviousPage() const { return startPreviousPage_; }
    long startNextPage() const { return startNextPage_; }
    int refreshType() const { return refreshType_; }
    bool reloading() const { return reloading_; }
    const std::optional<std::string>& searchStartCode() const { return searchStartCode_; }
    const std::optional<std::string>& searchArriveCode() const { return searchArriveCode_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<CustomPullRefreshView>& refreshHeaderView() const { return refreshHeaderView_; }
    const std::shared_ptr<CustomPullRefreshView>& refreshFooterView() const { return refreshFooterView_; }
    const std::shared_ptr<ui::SegmentedControl>& segment() const { return segment_; }

private:
    void resetBoard();
    // Needed on each way out of a paged request, including one that did not start.
    void endPaging();
    void doneLoadingTableViewData();
    void closeEnd(CustomPullRefreshView& end);
    // These three return references into the current direction's state, so assigning through them
    // changes the member. Change aiportType_ before calling them, not after.
    long& previousPage() { return aiportType_ ? startPreviousPage_ : arrivePreviousPage_; }
    long& nextPage() { return aiportType_ ? startNextPage_ : arriveNextPage_; }
    ns::Value& cache() { return aiportType_ ? startArray_ : arriveArray_; }
    void setAirportButton();

    // Empty until the first airportCitycodeChanged, which is how that method knows its first call.
    std::optional<std::string> airportCode_;
    // True for departures, false for arrivals; it starts as arrivals, like the segment's index 0.
    bool aiportType_ = false;
    // searchResults_ is what the table shows; the other two keep the loaded rows of each direction
    // for switching back.
    ns::Value searchResults_, arriveArray_, startArray_;
    // The page to ask for next on each side. After a fresh page 3 they are 2 and 4.
    long arrivePreviousPage_ = 0, arriveNextPage_ = 0, startPreviousPage_ = 0, startNextPage_ = 0;
    int refreshType_ = kFresh;
    bool reloading_ = false;
    // The two ends of the flight last tapped, kept from the request until its reply is matched.
    std::optional<std::string> searchStartCode_, searchArriveCode_, timeFilter_;
    ui::IndexPath indexPath_{0, 0};
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<CustomPullRefreshView> refreshHeaderView_, refreshFooterView_;
    std::shared_ptr<ui::SegmentedControl> segment_;
};
