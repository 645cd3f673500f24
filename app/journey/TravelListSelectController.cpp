/*
 * Shows the stored trips as a two-section table and keeps them current through the 176 sync. A
 * successful reply goes to TravelDataManager, which stores the trips; the two lists are then read
 * back through ActivityHelper, so the table shows what the database holds and not the reply
 * itself. A sync that is refused, fails, is cancelled or finishes leads to
 * doneLoadingTableViewData, directly or one main-queue turn later, and that clears reloading_ and
 * ends the pull view.
 */
#include "app/journey/TravelListSelectController.h"

#include <algorithm>
#include <cstdio>

#include "ZelCore/Models/ServerReply.h"
#include "app/journey/TravelDataManager.h"
#include "app/journeyentry/flightCell.h"
#include "app/services/ZelRequestHandler.h"
#include "app/storage/ActivityHelper.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/Dispatch.h"
#include "ns/Log.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(TravelListSelectController)

namespace travel_list_detail {

// Must equal the API number in TravelDataManager::syncApi(), or finished replies are passed over
// and the pull view keeps loading.
constexpr long kSyncService = 176;

// Does nothing when the screen is not inside a navigation controller.
void pop(ui::ViewController& screen) {
    if (auto* nav = screen.navigationController()) nav->popViewControllerAnimated(true);
}

}  // namespace travel_list_detail

// The table and the pull view must both exist before syncFlight, because a refused request ends
// the pull view through them.
void TravelListSelectController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    auto me = self<TravelListSelectController>();
    // The screen reaches the button through its navigation item, so a strong capture in the
    // button's handler would keep the screen alive in a cycle.
    std::weak_ptr<TravelListSelectController> weak = me;
    navigationItem()->setLeftBarButtonItem(qorinBarButton::getZelvaneDefaultBackButton([weak](ui::Control&) {
        if (auto s = weak.lock()) travel_list_detail::pop(*s);
    }));
    setTitle("我的行程");
    allTableView_ =
        ui::TableView::createWithFrame(cg::Rect(0, 0, 320, view()->bounds().size.height), ui::TableViewStyle::Plain);
    allTableView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleHeight);
    allTableView_->setBackgroundColor(ui::Color::clearColor());
    allTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    allTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    allTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    view()->addSubview(allTableView_);
    const cg::Size size = allTableView_->bounds().size;
    // The pull view has the table's size and lies directly above the content, out of sight until
    // the user pulls: for a table 460 high its frame is (0, -460, 320, 460).
    refreshHeader_ = CustomPullRefreshView::createWithFrame(cg::Rect(0, -size.height, size.width, size.height),
                                                            CustomPullRefreshView::kHeader);
    refreshHeader_->setDelegate(std::weak_ptr<CustomPullRefreshDelegate>(me));
    allTableView_->addSubview(refreshHeader_);
    // The request goes out first, and the trips already stored are shown while the reply is on its
    // way; saveFlightSuccess then loads them again.
    syncFlight();
    loadTableViewDataFromDb();
}

void TravelListSelectController::syncFlight() {
    // Refused unsent (no network): no ending will come, so the pull view is ended here.
    if (!ZelRequestHandler::invoke(TravelDataManager::syncApi(), TravelDataManager::syncParameters(),
                                   self<TravelListSelectController>(), 0))
        endRefreshOnNextTurn();
}

void TravelListSelectController::endRefreshOnNextTurn() {
    // On the next turn: the pull view turns to loading only after it told its delegate.
    std::weak_ptr<TravelListSelectController> weak = self<TravelListSelectController>();
    // The screen may be closed before this turn comes, so it is held weakly and the block then
    // does nothing.
    ns::dispatchAsync(ns::mainQueue(), [weak] {
        if (auto s = weak.lock()) s->doneLoadingTableViewData();
    });
}

// Trips not checked in come first, then the checked-in ones; within each group the earliest start
// leads and an unknown start (0) goes last. Starts 0, 500 and 300 with a checked-in 100 become
// 300, 500, 0, 100. The sort is stable, so equal trips keep the order of the query.
void TravelListSelectController::sortFuture(ActivityList& list) {
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        const bool ca = a->status == "CHECKED IN", cb = b->status == "CHECKED IN";
        if (ca != cb) return cb;
        if ((a->startTime == 0) != (b->startTime == 0)) return b->startTime == 0;
        return a->startTime < b->startTime;
    });
}

// Sorts by falling key, so the latest start comes first. The small keys put trips without a useful
// time at the end: exchanged without a start (2), then refunded (1), then void (0). Refunded and
// void trips get these keys even when they have a start time, while an exchanged trip with a start
// is placed by that start.
void TravelListSelectController::sortEnded(ActivityList& list) {
    auto key = [](const Activity& a) -> long long {
        if (a.startTime == 0 && a.status == "EXCHANGED") return 2;
        if (a.status == "REFUNDED") return 1;
        if (a.status == "VOID") return 0;
        return a.startTime;
    };
    std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) { return key(*a) > key(*b); });
}

// Rebuilds both lists from storage. Without a table it returns at once, so a call before
// viewDidLoad changes nothing.
void TravelListSelectController::loadTableViewDataFromDb() {
    if (!allTableView_) return;
    future_.clear();
    ended_.clear();
    // A query that gives no value counts as no trips. Location 1 means future; any other value
    // puts the trip among the ended ones.
    for (const auto& a : ActivityHelper().queryAll().value_or(ActivityList{}))
        (a->location == 1 ? future_ : ended_).push_back(a);
    sortFuture(future_);
    sortEnded(ended_);
    allTableView_->reloadData();
}

void TravelListSelectController::doneLoadingTableViewData() {
    reloading_ = false;
    // Testing the table also covers refreshHeader_, since viewDidLoad makes both before it sends
    // the request.
    if (allTableView_) refreshHeader_->refreshScrollViewDataSourceDidFinishedLoading(*allTableView_);
}

// A reply without success raises an alert and leaves the lists as they were.
void TravelListSelectController::saveFlightSuccess(const ns::Value& reply) {
    // The pull view ends whatever the reply said.
    reloading_ = true;
    const ServerReply r(reply);
    if (!r.succeeded()) {
        endRefreshOnNextTurn();
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, r.message("行程同步失败，请稍后再试"), {}, "确定");
        return;
    }
    // Has to come before the load below, which reads the trips that this call stores.
    TravelDataManager::sharedInstance()->handleTravelData(reply);
    needAuthentication_ = r.success()["userAuthenConfig"].intValue() == 1;
    // When the reply asks for authentication the trips are stored all the same, but the table
    // keeps its former rows.
    if (!needAuthentication_) loadTableViewDataFromDb();
    endRefreshOnNextTurn();
}

void TravelListSelectController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidFinishLoad(service);
    if (service && service->serviceType() == travel_list_detail::kSyncService) saveFlightSuccess(service->data());
}

void TravelListSelectController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                             const ns::ErrorPtr& error) {
    ZelUIViewController::serviceDidFailLoadWithError(service, error);
    // The service type decides only about the log line; a failure of any service ends the pull
    // view.
    if (service && service->serviceType() == travel_list_detail::kSyncService)
        ns::logDebug("API_MYJOURNEY_SYNC failure\n");
    doneLoadingTableViewData();
}

void TravelListSelectController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidCancelLoad(service);
    doneLoadingTableViewData();
}

long TravelListSelectController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    return long(section == 0 ? future_.size() : ended_.size());
}

ui::TableViewCellPtr TravelListSelectController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                const ui::IndexPath& ip) {
    auto cell = flightCell::cellForTrip(tableView, ip, future_, ended_);
    // The cast also fails for a null cell, so only a real flightCell is made translucent.
    if (std::dynamic_pointer_cast<flightCell>(cell)) cell->setAlpha(0.8);
    return cell;
}

ui::ViewPtr TravelListSelectController::tableViewViewForHeaderInSection(ui::TableView&, long section) {
    auto header = ui::View::createWithFrame(cg::Rect(0, 0, 320, 35));
    header->setBackgroundColor(ui::Color::whiteColor());
    header->setAlpha(0.6);
    auto label = ui::Label::createWithFrame(cg::Rect(17, 5, 200, 20));
    label->setFont(ui::Font::systemFontOfSize(16));
    label->setTextColor(qorinColor::hexColor("#12542b"));
    label->setBackgroundColor(ui::Color::clearColor());
    label->setText(section == 0 ? "我的飞行计划" : "已结束的行程");
    header->addSubview(label);
    return header;
}

void TravelListSelectController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) {
    tableView.deselectRowAtIndexPath(ip, true);
    const ActivityList& list = ip.section == 0 ? future_ : ended_;
    // The row is checked against the current list, and the delegate hears of the trip before the
    // screen closes. The screen closes even when there is no delegate or the row is out of range.
    if (ip.row >= 0 && std::size_t(ip.row) < list.size())
        if (auto d = delegate()) d->travelListDidSelectedWith(list[ip.row]);
    travel_list_detail::pop(*this);
}

void TravelListSelectController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // A negative offset means the table is pulled down past its top; ordinary scrolling is not
    // passed on.
    if (scrollView.contentOffset().y < 0) refreshHeader_->refreshScrollViewDidScroll(scrollView);
}

void TravelListSelectController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    refreshHeader_->refreshScrollViewDidEndDragging(scrollView);
}

void TravelListSelectController::customPullRefreshDidTriggerRefresh(CustomPullRefreshView&) {
    // Set before the request, so the flag is already up when an ending clears it.
    reloading_ = true;
    syncFlight();
}
