/*
 * Loads one airport's flights page by page and shows them in a table with a pull view at each end.
 * viewDidAppear compares the stored airport with the one on screen and sends a fresh request when
 * they differ; pulling or switching direction leads to requestAirportScreen too. Replies come back
 * through the service callbacks, which sort them by service type into getScreenDataSuccess or
 * searchByCodeSuccess. refreshType_ must be set before a request, because the reply handler uses
 * it to decide whether rows replace, follow or precede those shown. Tapping a row sends a second
 * kind of request, whose reply opens the status page.
 */
#include "app/airport/PickUpScreenController.h"

#include <cstdio>

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/airport/AirportCalls.h"
#include "app/airport/PickUpScreenCell.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/storage/City.h"
#include "app/storage/LocalDataManager.h"
#include "app/storage/UserOperationRecorder.h"
#include "app/shell/ZelTabController.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/SelectCityViewController.h"
#include "ns/Date.h"
#include "ns/DateFormatter.h"
#include "ns/Dispatch.h"
#include "ns/Log.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/TabBarController.h"

ZEL_DEFINE_CLASS(PickUpScreenController)

namespace board_detail {
// Screens at least 667 high scale by width: 375 / 320 is about 1.17, so a 31-point row becomes
// about 36.3. Lower screens keep 1.
double rowScale() { return ZelScreenMetrics::screenHeight() >= 667 ? ZelScreenMetrics::screenWidth() / 320 : 1; }
ui::ImagePtr pullBackground() {
    auto image = ui::Image::imageNamed("pulldown_bg.png");
    return image ? image->stretchableImageWithLeftCapWidth(20, 10) : nullptr;
}
}  // namespace board_detail

// Builds the views but requests nothing; the first load waits for viewDidAppear, when the airport
// is settled.
void PickUpScreenController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    arrivePreviousPage_ = arriveNextPage_ = startPreviousPage_ = startNextPage_ = 0;
    refreshType_ = kFresh;
    arriveArray_ = ns::Value::emptyArray();
    startArray_ = ns::Value::emptyArray();
    auto me = self<PickUpScreenController>();
    segment_ = ui::SegmentedControl::createWithItems({"进港", "出港"});
    segment_->setSelectedSegmentIndex(0);
    segment_->setTintColor(ui::Color::whiteColor());
    // The chosen title is cut out of the white fill: it shows the bar's green.
    ui::TextAttributes chosen;
    chosen.foregroundColor = qorinColor::hexColor("#53ab3a");
    segment_->setTitleTextAttributes(chosen, ui::ControlStateSelected);
    airport::onSegmentChange(*segment_, self<PickUpScreenController>(), &PickUpScreenController::segmentAction);
    navigationItem()->setTitleView(segment_);

    tableView_ = ui::TableView::createWithFrame(ZelExtend::clientRect(*this), ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(qorinColor::hexColor("#323232"));
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // The table and pull views get weak pointers, so views owned by this controller do not keep it
    // alive in return.
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    view()->addSubview(tableView_);
    const cg::Size size = tableView_->bounds().size;
    // The header lies 160 points above the content, out of sight until the table is pulled down
    // past its top.
    refreshHeaderView_ = CustomPullRefreshView::createWithFrame({0, -160, size.width, 160}, CustomPullRefreshView::kHeader,
                                                                board_detail::pullBackground());
    refreshHeaderView_->setDelegate(std::weak_ptr<CustomPullRefreshDelegate>(me));
    tableView_->addSubview(refreshHeaderView_);
    // A first position just below the visible area; resetFooterViewFrame moves it once rows have
    // given the content a height.
    refreshFooterView_ = CustomPullRefreshView::createWithFrame({0, size.height, size.width, size.height},
                                                                CustomPullRefreshView::kFooter,
                                                                board_detail::pullBackground());
    refreshFooterView_->setDelegate(std::weak_ptr<CustomPullRefreshDelegate>(me));
    tableView_->addSubview(refreshFooterView_);
    indexPath_ = {0, 0};
}

// Runs each time the screen shows again, so an airport changed in storage meanwhile is picked up
// here. With the same airport the call returns early and the loaded pages stay.
void PickUpScreenController::viewDidAppear(bool animated) {
    ZelUIViewController::viewDidAppear(animated);
    airportCitycodeChanged();
}

// Built anew after an airport change because the button's title is the airport's name.
void PickUpScreenController::setAirportButton() {
    auto me = self<PickUpScreenController>();
    navigationItem()->setRightBarButtonItem(qorinBarButton::defaultBarButtonItem(
        airport::airportName(airportCode_.value_or("PEK")), zelAction(me, &PickUpScreenController::sort)));
}

// Drops the rows of both directions, since the caches belong to the airport being left. The table
// reloads straight after the arrays are emptied, so it does not ask for rows that no longer exist.
// The chosen direction stays.
void PickUpScreenController::resetBoard() {
    startArray_ = ns::Value::emptyArray();
    arriveArray_ = ns::Value::emptyArray();
    searchResults_ = ns::Value::emptyArray();
    if (tableView_) tableView_->reloadData();
    arrivePreviousPage_ = arriveNextPage_ = startPreviousPage_ = startNextPage_ = 0;
    refreshType_ = kFresh;
}

// Brings the board in line with the stored airport. The first call adopts it, or stores and uses
// "PEK" if there is none; later calls act only on a difference. For example, with PEK on screen
// and SHA stored, the board is emptied and page 0 of SHA requested.
void PickUpScreenController::airportCitycodeChanged() {
    const auto stored = airport::storedAirport();
    if (!airportCode_) {
        std::string code = stored.value_or("PEK");
        if (!stored) airport::storeAirport(code);
        airportCode_ = airport::knownAirportOr(code);
    } else {
        if (stored && *stored == *airportCode_) return;
        airportCode_ = airport::knownAirportOr(stored);
        // Writes the accepted code back when it differs from the stored one; otherwise the next
        // appearance would find the two unequal and reset the board again.
        if (!stored || *stored != *airportCode_) airport::storeAirport(*airportCode_);
        resetBoard();
    }
    setAirportButton();
    // Set again here because the first-call branch does not go through resetBoard.
    refreshType_ = kFresh;
    requestAirportScreen();
}

// Asks for one page of the current direction, with type 1 for departures and -1 for arrivals. A
// fresh request sends page 0, and the reply says which page it really is; paging sends the
// neighbour number kept for this direction.
void PickUpScreenController::requestAirportScreen() {
    ns::Value params = ns::Value::dictionary({{"airPort", airportCode_.value_or("PEK")},
                                              {"type", aiportType_ ? 1 : -1}});
    long page = 0;
    if (refreshType_ == kLater) page = nextPage();
    if (refreshType_ == kEarlier) page = previousPage();
    params.set("page", page);
    if (timeFilter_) params.set("timeFilter", *timeFilter_);
    long loading = 0;
    // Only a fresh load can pass 2, and only while tab index 1 is selected in either tab
    // controller; paging keeps 0.
    if (refreshType_ == kFresh) {
        if (auto tabs = zelTabBarController(); tabs && tabs->selectedIndex() == 1) loading = 2;
        if (auto* bar = tabBarController(); bar && bar->selectedIndex() == 1) loading = 2;
    }
    // If the request did not start, no callback may follow to end the pull, so it is ended here. A
    // fresh load has no pull view to close.
    if (!airport::invoke(airport::api(kBoardService, "API_AIRPORT_SCREEN"), params, self<PickUpScreenController>(),
                         loading) &&
        refreshType_ != kFresh)
        endPaging();
}

void PickUpScreenController::getEarlierData() {
    refreshType_ = kEarlier;
    requestAirportScreen();
}

void PickUpScreenController::getLaterData() {
    refreshType_ = kLater;
    requestAirportScreen();
}

// Marks one end as having nothing further. A later fresh reply opens it again if there are pages
// on that side.
void PickUpScreenController::closeEnd(CustomPullRefreshView& end) {
    end.setHasMore(false);
    end.setNoMoreStr("没有更多航班了...");
}

// Reports loading until the next turn of the main queue, then lets the pull view close. The delay
// lets the caller finish first: getScreenDataSuccess calls this before it reloads the table and
// moves the footer. The weak pointer covers a screen closed in between.
void PickUpScreenController::endPaging() {
    reloading_ = true;
    std::weak_ptr<PickUpScreenController> weak = self<PickUpScreenController>();
    ns::dispatchAsync(ns::mainQueue(), [weak] {
        if (auto s = weak.lock()) s->doneLoadingTableViewData();
    });
}

// The flag is cleared before the pull view is told, as customPullRefreshDataSourceIsLoading
// returns it. The offset's sign picks the view, the same test the scroll callbacks use.
void PickUpScreenController::doneLoadingTableViewData() {
    reloading_ = false;
    if (!tableView_) return;
    if (tableView_->contentOffset().y < 0)
        refreshHeaderView_->refreshScrollViewDataSourceDidFinishedLoading(*tableView_);
    else
        refreshFooterView_->refreshScrollViewDataSourceDidFinishedLoading(*tableView_);
}

// Merges a board reply into the rows shown. Every path out of a paged request ends the pull, or
// the pull view would stay in its loading state.
void PickUpScreenController::getScreenDataSuccess(const ns::Value& reply) {
    const bool paging = refreshType_ != kFresh;
    // For a refused or empty page: besides ending the pull, it closes the pulled side. An
    // unreadable reply skips this and only ends the pull, so the same page can be asked for again.
    auto closePulled = [&] {
        if (!paging) return;
        closeEnd(refreshType_ == kEarlier ? *refreshHeaderView_ : *refreshFooterView_);
        endPaging();
    };
    const ServerReply r(reply);
    if (!r.succeeded()) {
        if (r.refused()) {
            airport::alert("航班动态", r.message(airport::kFetchFailedNotice));
            closePulled();
        } else {
            // Not a reply the board can read.
            airport::fetchFailed();
            if (paging) endPaging();
        }
        return;
    }
    const ns::Value& data = r.success();
    const ns::Value& rows = data["flyStatus"];
    if (!rows.isArray() || rows.count() == 0) {
        airport::alert("", "很抱歉，没有更多数据了");
        closePulled();
        return;
    }
    // Despite its name, pageSize is compared with the page number as the last page, not as rows
    // per page.
    const long p = data["page"].integerValue(), n = data["pageSize"].integerValue();
    if (p == 1) closeEnd(*refreshHeaderView_);
    if (p == n) closeEnd(*refreshFooterView_);
    if (!searchResults_.isArray()) searchResults_ = ns::Value::emptyArray();
    // A fresh reply sets both neighbours. Page 3 of 5 gives previous 2 and next 4 and leaves both
    // ends open; page 1 of 5 gives 0 and 2 with the header closed.
    if (refreshType_ == kFresh) {
        previousPage() = p - 1;
        nextPage() = p + 1;
        searchResults_ = rows;
        if (p != 1) refreshHeaderView_->setHasMore(true);
        if (p < n) refreshFooterView_->setHasMore(true);
    } else if (refreshType_ == kLater) {
        // Moves on only after a good reply, so a failed pull asks for the same page again.
        nextPage() += 1;
        for (const auto& r : rows.asArray()) searchResults_.append(r);
        endPaging();
    } else {
        previousPage() -= 1;
        // Earlier rows must come first, so the new page is the start and the rows shown so far are
        // added behind it.
        ns::Value merged = rows;
        for (const auto& r : searchResults_.asArray()) merged.append(r);
        searchResults_ = merged;
        endPaging();
    }
    // Saved per direction, so switching back needs no request and can go on paging from the kept
    // numbers.
    cache() = searchResults_;
    tableView_->reloadData();
    // Must follow the reload, because the footer's place is taken from the new content height.
    resetFooterViewFrame();
}

// Puts the footer below the rows, but not above the table's lower edge. At scale 1 in a table 460
// high, 3 rows and the title take 41 + 93 = 134, so it sits at 460; 20 rows take 661, so it sits
// at 661.
void PickUpScreenController::resetFooterViewFrame() {
    if (!tableView_) return;
    const cg::Size size = tableView_->bounds().size;
    const double y = std::max(tableView_->contentSize().height, size.height);
    refreshFooterView_->setFrame({0, y, size.width, size.height});
}

// Sets the direction first, since cache() and the page numbers are chosen by it. Rows kept for the
// new direction are shown at once; without them a fresh request goes out.
void PickUpScreenController::segmentAction(ui::SegmentedControl& control) {
    aiportType_ = control.selectedSegmentIndex() == 1;
    const bool existed = searchResults_.isArray();
    // Emptied so that the other direction's flights do not stand under the new titles while the
    // request runs.
    if (existed) searchResults_ = ns::Value::emptyArray();
    if (existed && cache().count() > 0) {
        searchResults_ = cache();
    } else {
        refreshType_ = kFresh;
        requestAirportScreen();
    }
    // Needed even without rows, because the reload also rebuilds the column titles for the
    // direction.
    tableView_->reloadData();
    resetFooterViewFrame();
}

// Sorts nothing: it opens the city picker, whose choice comes back through getCity.
void PickUpScreenController::sort() {
    airport::push(*this, SelectCityViewController::createWithCityType(
                             2, std::weak_ptr<SelectCityDelegate>(self<PickUpScreenController>())));
}

// Ignores a choice without a code and the airport already stored. The new code is stored before
// airportCitycodeChanged runs, because that method reads it from storage and would otherwise see
// no change.
void PickUpScreenController::getCity(const std::shared_ptr<City>& city) {
    if (!city || !city->cityCode || city->cityCode->empty()) return;
    if (airport::storedAirport() == city->cityCode) return;
    airport::storeAirport(*city->cityCode);
    airportCitycodeChanged();
}

void PickUpScreenController::requestFlyStatus(const std::string& flightNo, const std::string& date) {
    ns::Value params = ns::Value::dictionary({{"flightNo", flightNo}, {"deptFlightDate", date}});
    // Either code may be missing, as when the row's airport name is not found; it is then left out
    // of the query.
    if (searchStartCode_) params.set("deptAirportCode", *searchStartCode_);
    if (searchArriveCode_) params.set("destAirportCode", *searchArriveCode_);
    airport::invoke(airport::api(kStatusService, "API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO"), params,
                    self<PickUpScreenController>(), 2);
}

// Picks the flight to open from the entries found under one number. With the board at SHA showing
// departures and entries PEK to SHA and SHA to CAN, the second is taken because it departs from
// SHA; on arrivals the first would be.
void PickUpScreenController::searchByCodeSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded())
        return r.refused() ? airport::alert("航班动态", r.message("未查询到该航班")) : airport::fetchFailed();
    const ns::Value& data = r.success();
    const ns::Value& list = data["flightStatusList"];
    // An empty list opens no page without a flight.
    if (!data["isSuccess"].boolValue() || !list.isArray() || list.count() == 0) {
        airport::alert("", "未查询到该航班");
        return;
    }
    // Only a match is recorded as the last search. Without one the first entry opens unrecorded;
    // it exists because empty lists returned above.
    std::shared_ptr<FlightStatusInfoModel> chosen;
    for (const auto& entry : list.asArray()) {
        auto model = FlightStatusInfoModel::createWithData(entry);
        const bool match = aiportType_ ? airport::text(model->deptCityCode()) == searchStartCode_.value_or("")
                                       : airport::text(model->destCityCode()) == searchArriveCode_.value_or("");
        if (match) {
            chosen = model;
            UserOperationRecorder::sharedInstance()->updateLastSearchFlight(
                chosen, ns::DateFormatter("yyyy-MM-dd").stringFromDate(ns::Date::now()), searchStartCode_,
                searchArriveCode_);
            break;
        }
    }
    if (!chosen) chosen = FlightStatusInfoModel::createWithData(list[std::size_t(0)]);
    flightsearch::pushStatusPage(navigationController(), chosen);
}

void PickUpScreenController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    airport::startLoading(service);
}

// The two requests share these callbacks, so the service type tells their replies apart. Loading
// ends after the reply has been handled.
void PickUpScreenController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    if (service && service->serviceType() == kBoardService) getScreenDataSuccess(service->data());
    if (service && service->serviceType() == kStatusService) searchByCodeSuccess(service->data());
    airport::endLoading(service);
}

void PickUpScreenController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                         const ns::ErrorPtr&) {
    if (service && service->serviceType() == kBoardService) {
        ns::logDebug("airport screen failure\n");
        // Only a board request can have a pull view waiting; a failed status request just ends
        // loading and shows the notice.
        if (refreshType_ != kFresh) endPaging();
    }
    if (service && service->serviceType() == kStatusService)
        ns::logDebug("API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO failure\n");
    airport::endLoading(service);
    airport::fetchFailed();
}

// Ends the pull and the loading as a failure does, but shows no notice.
void PickUpScreenController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    if (service && service->serviceType() == kBoardService && refreshType_ != kFresh) endPaging();
    airport::endLoading(service);
}

// The rows are not an array until a reply or a reset has set them, so that state counts as empty.
long PickUpScreenController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return searchResults_.isArray() ? long(searchResults_.count()) : 0;
}

std::optional<double> PickUpScreenController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return 31 * board_detail::rowScale();
}

std::optional<double> PickUpScreenController::tableViewHeightForHeaderInSection(ui::TableView&, long) {
    return 41 * board_detail::rowScale();
}

ui::ViewPtr PickUpScreenController::tableViewViewForHeaderInSection(ui::TableView&, long) {
    const double h = 41 * board_detail::rowScale();
    auto header = ui::View::createWithFrame({0, 0, ZelScreenMetrics::screenWidth(), h});
    header->setBackgroundColor(qorinColor::hexColor("#131315"));
    // The two time pairs swap with the direction, in the same order in which PickUpScreenCell
    // fills its labels.
    const char* arrivals[] = {"航班", "始发", "计划\n到达", "实际\n到达", "计划\n出发", "实际\n出发", "状态"};
    const char* departures[] = {"航班", "到达", "计划\n出发", "实际\n出发", "计划\n到达", "实际\n到达", "状态"};
    // The same left edges as the cell's columns; change both together. The first title is moved 6
    // to the left, to 15.
    const double xs[] = {21, 69, 124, 160.5, 197, 233.5, 280};
    // The time columns stand 36.5 apart: their four-character titles take two lines there.
    const double ws[] = {48, 50, 36.5, 36.5, 36.5, 36.5, 40};
    for (int i = 0; i < 7; ++i) {
        auto l = ui::Label::createWithFrame(AdaptiveRectMake(xs[i] - (i == 0 ? 6 : 0), 0, ws[i], 41));
        l->setNumberOfLines(2);
        l->setText(aiportType_ ? departures[i] : arrivals[i]);
        l->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(12)));
        l->setTextColor(ui::Color::whiteColor());
        l->setTextAlignment(ui::TextAlignment::Center);
        l->setBackgroundColor(ui::Color::clearColor());
        header->addSubview(l);
    }
    return header;
}

ui::TableViewCellPtr PickUpScreenController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                            const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<PickUpScreenCell>(tableView.dequeueReusableCellWithIdentifier("Cell"));
    if (!cell) cell = PickUpScreenCell::createWithStyle<PickUpScreenCell>(ui::TableViewCellStyle::Default, "Cell");
    const bool even = ip.row % 2 == 0;
    // The background is made on each call because a reused cell may move from an even to an odd
    // row. The insets keep 10 points at top and bottom unstretched.
    auto pattern = ui::Image::imageNamed(even ? "flightStatus_tableCell_background1" : "flightStatus_tableCell_background2");
    if (pattern) pattern = pattern->resizableImageWithCapInsets({10, 0, 10, 0});
    auto background = ui::ImageView::createWithImage(pattern);
    background->setFrame({0, 0, ZelScreenMetrics::screenWidth(), 31 * board_detail::rowScale()});
    if (even) {
        auto overlay = ui::ImageView::createWithImage(ui::Image::imageNamed("status_list_cell.png"));
        overlay->setFrame(background->bounds());
        overlay->setAlpha(0.2);
        background->addSubview(overlay);
    }
    cell->setBackgroundView(background);
    cell->fillFlightData(searchResults_[std::size_t(ip.row)], aiportType_);
    return cell;
}

// Works out both ends of the flight from the direction. On a departures board at PEK the start is
// PEK and the arrival is the code found for the row's city; on arrivals they swap. Both must be
// set before the request, which sends them, and stay for searchByCodeSuccess to match against.
void PickUpScreenController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) {
    indexPath_ = ip;
    const ns::Value& row = searchResults_[std::size_t(ip.row)];
    searchStartCode_.reset();
    searchArriveCode_.reset();
    const auto other = LocalDataManager::getAirportCodeByName(airport::text(row["city"]));
    if (aiportType_) {
        searchStartCode_ = airportCode_;
        searchArriveCode_ = other;
    } else {
        searchStartCode_ = other;
        searchArriveCode_ = airportCode_;
    }
    requestFlyStatus(airport::text(row["flyNo"]), airport::text(row["schDate"]));
    tableView.deselectRowAtIndexPath(ip, true);
}

// A negative offset means the table is pulled below its top, which concerns the header; zero and
// above go to the footer.
void PickUpScreenController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (scrollView.contentOffset().y < 0)
        refreshHeaderView_->refreshScrollViewDidScroll(scrollView);
    else
        refreshFooterView_->refreshScrollViewDidScroll(scrollView);
}

void PickUpScreenController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (scrollView.contentOffset().y < 0)
        refreshHeaderView_->refreshScrollViewDidEndDragging(scrollView);
    else
        refreshFooterView_->refreshScrollViewDidEndDragging(scrollView);
}

// Both pull views share this delegate, so the sender's identity decides: the header loads earlier
// flights, the footer later ones.
void PickUpScreenController::customPullRefreshDidTriggerRefresh(CustomPullRefreshView& view) {
    if (&view == refreshHeaderView_.get())
        getEarlierData();
    else
        getLaterData();
}
