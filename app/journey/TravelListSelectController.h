/*
 * Declares a screen that is its own table data source, table delegate and pull-view delegate, and
 * that owns the two lists those callbacks read. Section 0 stands for future_ and any other section
 * for ended_, in the row count, the header text and the selection alike. The serviceDid callbacks
 * bring the sync's endings, and loadTableViewDataFromDb is the one place that refills the lists.
 * The receiver of the chosen trip is held weakly, so its owner must keep it alive.
 */
#pragma once
// "我的行程" as a picker: the stored trips (ZEL_ACTIVITY), future flights
// first and ended ones after, refreshed by the full sync (176) on opening and
// on pull-down; a tapped trip goes to the delegate and the screen closes.
// The pull view ends whatever the sync's outcome, also when the sync cannot
// start for want of a network. Main thread.

#include <memory>
#include <vector>

#include "app/journey/Activity.h"
#include "app/uifoundation/CustomPullRefreshView.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ui/TableView.h"

class TravelListSelectDelegate {
public:
    virtual ~TravelListSelectDelegate() = default;
    // The default ignores the choice. The trip passed is the object in the screen's own list, not
    // a copy, so a change to it shows up there too.
    virtual void travelListDidSelectedWith(const std::shared_ptr<Activity>& activity) { (void)activity; }
};

class TravelListSelectController : public ZelUIViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public CustomPullRefreshDelegate {
    ZEL_OBJECT(TravelListSelectController, ZelUIViewController)
public:
    using ActivityList = std::vector<std::shared_ptr<Activity>>;

    void viewDidLoad() override;
    void syncFlight();
    // Takes any finished 176 reply, also one that reports a failure.
    void saveFlightSuccess(const ns::Value& reply);
    void loadTableViewDataFromDb();
    void doneLoadingTableViewData();
    // The picker's two orders.
    static void sortFuture(ActivityList& list);
    static void sortEnded(ActivityList& list);

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    std::optional<long> numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 73; }
    // Matches the height of the view built in tableViewViewForHeaderInSection; change the two
    // together.
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 35; }
    ui::ViewPtr tableViewViewForHeaderInSection(ui::TableView&, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void customPullRefreshDidTriggerRefresh(CustomPullRefreshView&) override;
    std::optional<bool> customPullRefreshDataSourceIsLoading(CustomPullRefreshView&) override { return reloading_; }

    // Null once the receiver is gone, so callers test the result before using it.
    std::shared_ptr<TravelListSelectDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TravelListSelectDelegate> d) { delegate_ = std::move(d); }
    const ActivityList& futureTrips() const { return future_; }
    const ActivityList& endedTrips() const { return ended_; }
    bool needAuthentication() const { return needAuthentication_; }
    const std::shared_ptr<ui::TableView>& allTableView() const { return allTableView_; }

private:
    void endRefreshOnNextTurn();

    std::shared_ptr<ui::TableView> allTableView_;
    std::shared_ptr<CustomPullRefreshView> refreshHeader_;
    // Refilled together and sorted after each load; a row number is valid only until the next
    // load.
    ActivityList future_, ended_;
    // What the pull view is told when it asks whether a load is running. A pull or a finished
    // reply raises it and doneLoadingTableViewData lowers it; the sync sent on opening does not
    // raise it.
    bool reloading_ = false;
    // Taken from the last successful reply: true when its userAuthenConfig was 1.
    bool needAuthentication_ = false;
    std::weak_ptr<TravelListSelectDelegate> delegate_;
};
