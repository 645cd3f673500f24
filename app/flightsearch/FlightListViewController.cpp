/*
 * Shows the flights of one route and day in a table that grows at both ends by pulling, and offers
 * a peek card with three actions for a row. Requests name the page as their delegate, and
 * serviceDidFinishLoad hands each reply to its handler by service type. refreshType_ tells how the
 * reply of the running area request is merged, so areaRequestRunning_ bars a second one until the
 * first has ended. Rows and page numbers have to be supplied before the view loads. A peek leaves
 * its row in flightData, which the card and the actions read.
 */
#include "app/flightsearch/FlightListViewController.h"

#include <algorithm>
#include <cmath>

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/flightsearch/FlightFollowHelper.h"
#include "app/flightsearch/FlightListCell.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/journey/Activity.h"
#include "app/services/ZelUtil.h"
#include "app/storage/ActivityHelper.h"
#include "app/storage/LocalDataManager.h"
#include "app/storage/SubFlightStatusHelper.h"
#include "app/storage/UserOperationRecorder.h"
#include "app/subscription/SubscriptionCalls.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/Device.h"
#include "ns/Dispatch.h"
#include "ns/KeyedArchiver.h"
#include "ns/String.h"
#include "ns/UserDefaults.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(PreviewViewController)
ZEL_DEFINE_CLASS(FlightListViewController)

using flightsearch::str;

namespace flight_list {
// A length of the 320-point design on a tall screen.
double tallScaled(double v) { return v * ZelScreenMetrics::scaleY(); }
}  // namespace flight_list

using flight_list::tallScaled;

std::vector<ui::PreviewAction> PreviewViewController::previewActionItems() {
    std::vector<ui::PreviewAction> actions;
    const char* titles[] = {"关注航班", "延误预测", "准点分析"};
    // The index is all the delegate receives, so the order of the titles must match the branches
    // of previewActionSelectedAtItem: 0 follows, 1 predicts, 2 opens the punctuality analysis.
    for (long item = 0; item < 3; ++item) {
        // The handler holds the delegate weakly, so an action that outlives the list does nothing
        // instead of keeping the list alive.
        std::weak_ptr<PreviewViewDelegate> weak = delegate;
        actions.push_back(ui::PreviewAction::actionWithTitle(titles[item], [weak, item](const auto&, auto&) {
            if (auto d = weak.lock()) d->previewActionSelectedAtItem(item, ns::Value());
        }));
    }
    return actions;
}

// The rows must be in place before the view loads, as viewDidLoad takes the title from the first
// one. They are shown until the refresh of the first appearance replaces them.
std::shared_ptr<FlightListViewController> FlightListViewController::createWithResult(const ns::Array& rows) {
    auto s = create();
    s->searchResults = rows;
    return s;
}

// pageSize is used as the number of the last page, not as rows per page. setPage(2, 5) gives
// previous 1, next 3 and last 5. Call it before the view loads, because viewDidLoad decides from
// these numbers which ends can still be pulled.
void FlightListViewController::setPage(long page, long pageSize) {
    previousPage_ = page - 1;
    nextPage_ = page + 1;
    pageSize_ = pageSize;
}

ui::InterfaceOrientationMask FlightListViewController::supportedInterfaceOrientations() const {
    return ui::InterfaceOrientationMaskPortrait | ui::InterfaceOrientationMaskPortraitUpsideDown;
}

void FlightListViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    // 0 asks for a fresh list, 1 for the next page to append, 2 for the previous page to put in
    // front.
    refreshType_ = 0;
    auto me = self<FlightListViewController>();
    view()->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &FlightListViewController::backButtonClicked)));
    navigationItem()->setRightBarButtonItem(
        qorinBarButton::longBarButtonWithTitle(std::nullopt, "status_detail_refresh.png", "status_detail_refresh.png",
                                               zelAction(me, &FlightListViewController::refreshButtonClicked),
                                               ui::ControlEventTouchUpInside, AdaptiveRectMake(0, 0, 24, 24)));
    const auto& first = searchResults.empty() ? ns::Value() : searchResults[0];
    setTitle(str(first["pcity1"]) + "-" + str(first["pcity2"]));

    const double w = ZelScreenMetrics::screenWidth();
    tableView_ = ui::TableView::create();
    // Below the bars when the view extends under them.
    const double top = ZelExtend::clientRect(*this).origin.y;
    tableView_->initWithFrame({0, top, w, ZelScreenMetrics::screenHeight() - 64}, ui::TableViewStyle::Plain);
    tableView_->setDelegate(me);
    tableView_->setDataSource(me);
    tableView_->setSeparatorColor(ui::Color::clearColor());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setBackgroundColor(qorinColor::hexColor("#131315"));
    // Without clipping, content that reaches beyond the table's frame stays visible.
    tableView_->setClipsToBounds(false);
    view()->addSubview(tableView_);
    tableView_->reloadData();

    auto background = ui::Image::imageNamed("pulldown_bg.png");
    if (background) background = background->stretchableImageWithLeftCapWidth(20, 10);
    // The header lies wholly above the first row, at a negative y, so it comes into sight when the
    // table is pulled down past its top.
    header_ = CustomPullRefreshView::createWithFrame(
        {0, -tallScaled(160), tableView_->frame().size.width, tallScaled(160)}, 0, background);
    header_->setDelegate(me);
    tableView_->addSubview(header_);
    // The origin here is provisional; resetFooterViewFrame moves the footer below the content.
    footer_ = CustomPullRefreshView::createWithFrame(
        {0, 0, tableView_->frame().size.width, tableView_->frame().size.height}, 1, background);
    footer_->setDelegate(me);
    tableView_->addSubview(footer_);
    resetFooterViewFrame();

    // On page 3 of 3 the next page is 4, so the footer is switched off while the header stays on.
    // On page 1 the previous page is 0, so the header is switched off.
    if (pageSize_ < nextPage_) noMoreRefresh(*footer_);
    if (previousPage_ <= 0) noMoreRefresh(*header_);
}

void FlightListViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    // Only the first appearance refreshes: coming back from a pushed page
    // keeps the pages already loaded.
    if (!appearedOnce_) {
        appearedOnce_ = true;
        requestFlightStatusByArea();
    }
    // Draws the rows already held without waiting for the reply of the refresh just sent.
    tableView_->reloadData();
}

void FlightListViewController::backButtonClicked() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

// A tap during a running request is dropped before refreshType_ changes; otherwise the reply under
// way would be merged as something it was not asked for.
void FlightListViewController::refreshButtonClicked() {
    if (areaRequestRunning_) return;
    refreshType_ = 0;
    requestFlightStatusByArea();
}

void FlightListViewController::getLaterData() {
    // The pull is ended straight away, since no request of its own will follow to end it.
    // refreshType_ stays as the running request needs it.
    if (areaRequestRunning_) return finishPullOfKind(1);
    refreshType_ = 1;
    requestFlightStatusByArea();
}

void FlightListViewController::getEarlierData() {
    if (areaRequestRunning_) return finishPullOfKind(2);
    refreshType_ = 2;
    requestFlightStatusByArea();
}

// Sends the area search for the route of the first row on searchTimeStr. The page asked for
// depends on refreshType_, so callers set that first.
void FlightListViewController::requestFlightStatusByArea() {
    if (areaRequestRunning_) return;
    const auto& first = searchResults.empty() ? ns::Value() : searchResults[0];
    // A fresh list asks for page 0 and lets the reply say which page it holds; searchByAreaSuccess
    // takes both counters from that.
    long page = 0;
    if (refreshType_ == 2)
        page = previousPage_;
    else if (refreshType_ == 1)
        page = nextPage_;
    auto params = ns::Value::dictionary({{"rstartcity", str(first["pairport1"])},
                                         {"rendcity", str(first["pairport2"])},
                                         {"rdate", searchTimeStr},
                                         {"page", page}});
    // Raised before the send, so that the flag is already up whenever an ending arrives.
    areaRequestRunning_ = true;
    if (flightsearch::invoke(flightsearch::byAreaApi(), params, self<FlightListViewController>(),
                             refreshType_ == 0 ? 2 : 0))
        return;
    // Refused unsent (no network): no ending will come, so the list is free again at once.
    areaRequestRunning_ = false;
    finishPullOfKind(refreshType_);
}

// Looks up one flight by number, which a tap on a row and the commit of a peek both lead to. The
// airports of the list's first row narrow the search when present; searchByCodeSuccess checks the
// route again on the reply.
void FlightListViewController::requestFlightStatusByCode(const std::string& flightNo, const std::string& date) {
    const auto& first = searchResults.empty() ? ns::Value() : searchResults[0];
    auto params = ns::Value::dictionary({{"flightNo", flightsearch::upper(flightNo)}, {"deptFlightDate", date}});
    if (first["pairport1"].exists()) params.set("deptAirportCode", str(first["pairport1"]));
    if (first["pairport2"].exists()) params.set("destAirportCode", str(first["pairport2"]));
    flightsearch::invoke(flightsearch::byNumberApi(), params, self<FlightListViewController>(), 2);
}

void FlightListViewController::finishPullOfKind(int kind) {
    // Kind 0 is a plain refresh, which no pull view is waiting on.
    if (kind != 1 && kind != 2) return;
    reloadTableViewDataSource();
    std::weak_ptr<FlightListViewController> weak = self<FlightListViewController>();
    // Queued rather than called directly, so the pull view is closed after the current main-queue
    // work, including the table reload and the new footer position in searchByAreaSuccess.
    ns::dispatchAsync(ns::mainQueue(), [weak] {
        if (auto s = weak.lock()) s->doneLoadingTableViewData();
    });
}

// Merges one page of the area search into searchResults. Counters and rows change only once the
// reply is known to hold rows, so a refused or empty one leaves the list as it was.
void FlightListViewController::searchByAreaSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    // A pull that brought nothing also switches off its own end. A later fresh list can switch it
    // on again.
    auto giveUp = [this](const std::string& message) {
        flightsearch::alert("航班动态", message, "确定");
        if (refreshType_ == 2) noMoreRefresh(*header_);
        if (refreshType_ == 1) noMoreRefresh(*footer_);
        finishPullOfKind(refreshType_);
    };
    if (!r.succeeded()) return giveUp(r.message(kNoFlightText));
    const auto& pdata = r.success();
    // A successful reply without rows is told in the same way as a failed one.
    if (!pdata["pcont"].isArray() || pdata["pcont"].asArray().empty()) return giveUp(kNoFlightText);
    const auto& rows = pdata["pcont"].asArray();
    // p is the page this reply holds and n is compared with it as the last page, just as setPage's
    // pageSize is.
    const long p = pdata["page"].integerValue();
    const long n = pdata["pageSize"].integerValue();
    if (p == 1) noMoreRefresh(*header_);
    if (p == n) noMoreRefresh(*footer_);
    if (refreshType_ == 2) {
        // Each pull moves only the counter of its own end. With page 3 loaded first, an earlier
        // pull puts page 2 in front and leaves previousPage_ at 1, while nextPage_ stays 4.
        --previousPage_;
        searchResults.insert(searchResults.begin(), rows.begin(), rows.end());
        finishPullOfKind(2);
    } else if (refreshType_ == 1) {
        ++nextPage_;
        searchResults.insert(searchResults.end(), rows.begin(), rows.end());
        finishPullOfKind(1);
    } else {
        // A fresh list starts the paging over from the reply: page 2 of 3 gives next 3 and
        // previous 1, and both ends can be pulled again, even if an earlier reply had switched
        // them off.
        nextPage_ = p + 1;
        previousPage_ = p - 1;
        searchResults = rows;
        if (p != 1) hasMoreRefresh(*header_);
        if (p < n) hasMoreRefresh(*footer_);
    }
    // Reload first: the footer is placed by the table's content height, which changes with the new
    // rows.
    tableView_->reloadData();
    resetFooterViewFrame();
}

std::string FlightListViewController::searchDateWithHyphens() const {
    return flightsearch::hyphenatedDate(searchTimeStr);
}

// Opens the status page for the first leg that flies this list's route. The reply has to succeed
// as a whole and also carry a true isSuccess in its data.
void FlightListViewController::searchByCodeSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    const auto& pdata = r.success();
    if (!r.succeeded() || !pdata["isSuccess"].boolValue())
        return flightsearch::alert("航班动态", r.message("未查询到该航班"), "确定");
    const auto& first = searchResults.empty() ? ns::Value() : searchResults[0];
    if (pdata["flightStatusList"].isArray())
        for (const auto& leg : pdata["flightStatusList"].asArray()) {
            auto model = FlightStatusInfoModel::createWithData(leg);
            // One flight number can cover several legs. For a flight A-B-C seen in the list of
            // B-C, the legs A-B and A-C are passed over and B-C is opened.
            if (str(model->deptCityCode()) != str(first["pairport1"]) ||
                str(model->destCityCode()) != str(first["pairport2"]))
                continue;
            auto defaults = ns::UserDefaults::standardUserDefaults();
            // A key that was never stored gives nullopt, which keeps it distinct from a stored
            // empty string.
            auto code = [&](const char* key) -> std::optional<std::string> {
                auto v = defaults->objectForKey(key);
                if (v.isNil()) return std::nullopt;
                return v.stringValue();
            };
            // The flight is recorded as the last search only once a matching leg is found, just
            // before its page is pushed.
            UserOperationRecorder::sharedInstance()->updateLastSearchFlight(
                model, searchDateWithHyphens(), code("searchStartPlace"), code("searchEndPlace"));
            flightsearch::pushStatusPage(navigationController(), model);
            return;
        }
    // No leg of this route: say so rather than open an empty status page.
    flightsearch::alert("航班动态", "未查询到该航班", "确定");
}

// Switches off one end of the list and sets the text that says so. hasMoreRefresh only raises the
// flag again and leaves the text in place.
void FlightListViewController::noMoreRefresh(CustomPullRefreshView& v) {
    v.setHasMore(false);
    v.setNoMoreStr(kNoMoreText);
}

void FlightListViewController::hasMoreRefresh(CustomPullRefreshView& v) { v.setHasMore(true); }

// A negative offset means the table is pulled down past its top, which concerns the header; from 0
// upwards events go to the footer. The scroll callbacks and the end of a load all choose by this
// test.
bool FlightListViewController::isRefreshHeaderView() const { return tableView_->contentOffset().y < 0; }

void FlightListViewController::resetFooterViewFrame() {
    const auto t = tableView_->frame();
    // The footer goes below the rows, or below the visible area when the rows do not fill it. At
    // scale 1, three rows under the title row make 41 + 3 * 31 = 134 points, so in a table 504
    // high the footer starts at 504; forty rows make 1281, and it starts there.
    footer_->setFrame({0, std::max(tableView_->contentSize().height, t.size.height), t.size.width, t.size.height});
}

// reloading_ stays up from here until doneLoadingTableViewData runs from the main queue.
void FlightListViewController::reloadTableViewDataSource() { reloading_ = true; }

void FlightListViewController::doneLoadingTableViewData() {
    reloading_ = false;
    (isRefreshHeaderView() ? header_ : footer_)->refreshScrollViewDataSourceDidFinishedLoading(*tableView_);
}

long FlightListViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(searchResults.size());
}

ui::TableViewCellPtr FlightListViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                              const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<FlightListCell>(table.dequeueReusableCellWithIdentifier("Cell"));
    // What is set here stays with the cell when it is reused; whatever depends on the row is set
    // below on every call.
    if (!cell) {
        cell = ui::TableViewCell::createWithStyle<FlightListCell>(ui::TableViewCellStyle::Default, "Cell");
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(ui::Color::clearColor());
    }
    // Peeking exists from iOS 9 on. The cell is registered as the source view, and the preview
    // callback finds the row through it.
    if (ns::Device::current()->systemVersionFloat() >= 9)
        ui::registerForPreviewingWithDelegate(*this, self<FlightListViewController>(), cell);
    // Chosen anew on every call, because a reused cell may move from an even row to an odd one.
    auto bg = ip.row % 2 == 0 ? ui::Image::imageNamed("flightStatus_tableCell_background1")
                              : ui::Image::imageNamed("flightStatus_tableCell_background2");
    if (bg)
        cell->contentView()->setBackgroundColor(
            ui::Color::colorWithPatternImage(bg->resizableImageWithCapInsets({10, 0, 10, 0})));
    const auto& row = searchResults[static_cast<std::size_t>(ip.row)];
    // The mere presence of "subId" marks a followed flight, whatever its value. It comes with the
    // server's row or is added by subscribeSuccess.
    cell->isSub = row.isDictionary() && row.contains("subId");
    cell->fillFlightData(row);
    return cell;
}

std::optional<double> FlightListViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // The same 31 as the height of the labels in FlightListCell.
    return tallScaled(31);
}

std::optional<double> FlightListViewController::tableViewHeightForHeaderInSection(ui::TableView&, long) {
    return tallScaled(41);
}

ui::ViewPtr FlightListViewController::tableViewViewForHeaderInSection(ui::TableView&, long) {
    auto header = ui::View::create();
    header->setFrame(AdaptiveRectMake(0, 0, 320, 41));
    header->setBackgroundColor(qorinColor::hexColor("#131315"));
    // The font grows with the width and does not go below 12: 320 points give 12, 375 give about
    // 14.06.
    const double size = ZelScreenMetrics::screenWidth() > 320 ? 12 * ZelScreenMetrics::screenWidth() / 320 : 12;
    // The x values are those of the columns in FlightListCell and have to change together with
    // them.
    const std::pair<double, const char*> titles[] = {{25, "航班"},    {80, "计划出发"},  {120, "实际出发"},
                                                     {160, "乘机楼"}, {190, "计划到达"}, {230, "实际到达"},
                                                     {270, "状态"}};
    for (const auto& [x, t] : titles) {
        auto label = UIUtils::getLabel(AdaptiveRectMake(x, 0, 30, 40), ui::Font::systemFontOfSize(size),
                                       qorinColor::hexColor("#ffffff"), ui::TextAlignment::Left, t);
        // Four characters wrap as two pairs; three (乘机楼) would break as 乘机/楼,
        // so they stay on one line, a little smaller.
        if (ns::utf16Length(t) == 3) {
            label->setNumberOfLines(1);
            label->setAdjustsFontSizeToFitWidth(true);
            label->setMinimumScaleFactor(0.75);
        }
        header->addSubview(label);
    }
    return header;
}

void FlightListViewController::tableViewWillDisplayCell(ui::TableView&, ui::TableViewCell& cell,
                                                        const ui::IndexPath& ip) {
    // Odd rows get an image view without a picture, which replaces the striped one a reused cell
    // may still carry from an even row.
    auto bg = ui::ImageView::create();
    if (ip.row % 2 == 0) {
        bg->setImage(ui::Image::imageNamed("status_list_cell.png"));
        bg->setAlpha(0.2);
    }
    cell.setBackgroundView(bg);
}

void FlightListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // The range is checked because the commit of a peek also comes through here, with an index
    // stored when the peek began; the list may have been replaced by a shorter one since.
    if (ip.row >= 0 && ip.row < static_cast<long>(searchResults.size()))
        requestFlightStatusByCode(str(searchResults[static_cast<std::size_t>(ip.row)]["pflycode"]), searchTimeStr);
    table.deselectRowAtIndexPath(ip, true);
}

void FlightListViewController::scrollViewDidScroll(ui::ScrollView& s) {
    (isRefreshHeaderView() ? header_ : footer_)->refreshScrollViewDidScroll(s);
}

void FlightListViewController::scrollViewDidEndDragging(ui::ScrollView& s, bool) {
    (isRefreshHeaderView() ? header_ : footer_)->refreshScrollViewDidEndDragging(s);
}

void FlightListViewController::customPullRefreshDidTriggerRefresh(CustomPullRefreshView& v) {
    // Both ends use the same view class, so the sender is told apart by its address.
    if (&v == header_.get())
        getEarlierData();
    else if (&v == footer_.get())
        getLaterData();
}

void FlightListViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->showLoadingWithService(service);
}

void FlightListViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // The numbers are the service types of this page's requests: 64 the area search, 59 the search
    // by number, 72 punctuality, 66 the follow.
    switch (service->serviceType()) {
        case 64:
            // Lowered before the reply is handled, so the list can send again whichever way the
            // handler returns.
            areaRequestRunning_ = false;
            searchByAreaSuccess(service->data());
            break;
        case 59:
            searchByCodeSuccess(service->data());
            break;
        case 72:
            getNewPunctualitySuccess(service->data());
            break;
        case 66:
            subscribeSuccess(service->data());
            break;
        default:
            break;
    }
    LoadingView::getInstance()->hiddenLoading();
}

void FlightListViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                           const ns::ErrorPtr&) {
    // A failure ends just like a cancelled request: the loading view goes away and no alert is
    // shown here.
    serviceDidCancelLoad(service);
}

void FlightListViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->hiddenLoading();
    // Only the area search holds state that has to be released. The page counters are untouched,
    // so the next pull at that end asks for the same page again.
    if (service->serviceType() == 64) {
        areaRequestRunning_ = false;
        // A page that did not come still ends its pull.
        finishPullOfKind(refreshType_);
    }
}

// ---- preview ----

ui::ViewControllerPtr FlightListViewController::previewingContextViewControllerForLocation(
    ui::PreviewingContext& context, cg::Point) {
    // Starts a peek. Returning null at any step refuses it, as for a source that is not a cell or
    // a cell that is no longer in the table.
    auto source = context.sourceView();
    auto cell = std::dynamic_pointer_cast<ui::TableViewCell>(source);
    if (!cell) return nullptr;
    auto ip = tableView_->indexPathForCell(*cell);
    if (!ip) return nullptr;
    previewSelectedIndex = ip->row;
    const bool inList = ip->row >= 0 && ip->row < static_cast<long>(searchResults.size());
    // Kept beyond this call, since the follow, prediction and punctuality actions run after the
    // card is shown and work on this row.
    if (inList) flightData = searchResults[static_cast<std::size_t>(ip->row)];
    auto preview = PreviewViewController::create();
    preview->data = flightData;
    preview->delegate = self<FlightListViewController>();
    // This call also stores sourceRect and indexPath, so it has to come before sourceRect is
    // handed to the context.
    if (!getShouldShowRectAndIndexPathWithLocation(ip->row, *cell)) return nullptr;
    context.setSourceRect(sourceRect);
    buildCard(*preview->view());
    return preview;
}

// Stores the row's position for a later commit and its highlight area, then tells whether the row
// is in the list. The rectangle is in the cell's own coordinates, which fits because the cell is
// the source view.
bool FlightListViewController::getShouldShowRectAndIndexPathWithLocation(long row, const ui::View& cell) {
    indexPath = ui::IndexPath(0, row);
    sourceRect = cell.bounds();
    return row >= 0 && row < static_cast<long>(searchResults.size());
}

void FlightListViewController::previewingContextCommitViewController(ui::PreviewingContext&,
                                                                     const ui::ViewControllerPtr&) {
    // Pressing through acts as a tap on the row: the flight is searched and its status page
    // pushed. The card itself is not pushed.
    tableViewDidSelectRowAtIndexPath(*tableView_, indexPath);
}

// Colours the badge on the peek card, with a palette apart from FlightListCell::statusColor. A
// status not listed, such as 备降, gives nullopt, and buildCard then sets no background.
std::optional<ui::Color> FlightListViewController::colorByStateString(const std::string& s) {
    if (s == "到达" || s == "取消" || s == "暂无") return qorinColor::hexColor("#cdcdcd");
    if (s == "延误") return qorinColor::hexColor("#fc6120");
    if (s == "计划" || s == "起飞") return qorinColor::hexColor("#54ab2a");
    return std::nullopt;
}

// Draws the card from flightData, which must already hold the peeked row. The helpers below add to
// body, so their coordinates count from its top left corner and not from the view's.
void FlightListViewController::buildCard(ui::View& view) {
    const double W = ZelScreenMetrics::screenWidth(), H = ZelScreenMetrics::screenHeight();
    // The card is drawn for a 375-point screen and scaled to this one, and
    // is never shorter than its last row, so that it fits every screen.
    const double k = W / 375;
    auto at = [k](double x, double y, double w, double h) { return cg::Rect(x * k, y * k, w * k, h * k); };
    const auto& r = flightData;
    auto strip = ui::View::create();
    // Lies behind the translucent body at the same top edge, so the title row looks denser than
    // the rest of the card.
    strip->setFrame({0, 140, W, 40 * k});
    strip->setBackgroundColor(qorinColor::hexColor("#e6e6e6", 0.8f));
    strip->setClipsToBounds(true);
    strip->layer()->setCornerRadius(10);
    view.addSubview(strip);
    auto body = ui::View::create();
    // On a 375 by 667 screen both terms are 283. On 320 by 568 the first is 184 and the second
    // about 241, so the second keeps the gate row, which ends at 272 in design units, inside the
    // card.
    body->setFrame({0, 140, W, std::max(H - 384, 283 * k)});
    body->setBackgroundColor(qorinColor::hexColor("#e6e6e6", 0.66f));
    body->layer()->setCornerRadius(10);
    body->setClipsToBounds(true);
    view.addSubview(body);
    auto image = [&](const cg::Rect& f, ui::ImagePtr img) {
        auto v = ui::ImageView::create();
        v->setFrame(f);
        v->setImage(std::move(img));
        body->addSubview(v);
    };
    auto label = [&](const cg::Rect& f, const std::string& t, ui::FontPtr font, const char* colour,
                     ui::TextAlignment align = ui::TextAlignment::Left) {
        auto l = UIUtils::getLabel(f, std::move(font), colour ? qorinColor::hexColor(colour) : ui::Color::blackColor(),
                                   align, t);
        l->setAdjustsFontSizeToFitWidth(true);
        body->addSubview(l);
    };
    auto line = [&](double y) {
        auto v = ui::View::create();
        v->setFrame(at(28, y, 318, 0.8));
        v->setBackgroundColor(ui::Color::grayColor());
        body->addSubview(v);
    };
    // Sizes are rounded down to whole points: 14 on a 320-point screen is 11.9 and becomes 11.
    auto sys = [k](double s) { return ui::Font::systemFontOfSize(std::floor(s * k)); };
    auto thin = [k](double s) { return ui::Font::systemFontOfSize(std::floor(s * k), ui::FontWeight::Thin); };
    image(at(10, 8, 22, 22), ui::Image::imageNamed("icons@2x"));
    label(at(42, 14, 90, 10), "云翼行记", sys(14), "#545555");
    // The bundled logo is looked up by the row's pname; without such an image the default picture
    // is used.
    auto logo = ui::Image::imageNamed(str(r["pname"]) + ".png");
    image(at(28, 60, 22, 22), logo ? logo : ui::Image::imageNamed("morenairline.png"));
    label(at(55, 60, 100, 25), str(r["pflycode"]), sys(14), "#586161");
    label(at(245, 60, 100, 25), searchDateWithHyphens(), sys(14), "#586161", ui::TextAlignment::Right);
    line(97);
    label(at(52, 120, 150, 25), str(r["pcity1"]) + str(r["pterminal1"]), sys(19), "#586161");
    label(at(180, 120, 150, 25), str(r["pcity2"]) + str(r["pterminal2"]), sys(19), "#586161",
          ui::TextAlignment::Right);
    label(at(60, 158, 100, 35), str(r["pplantime1"]), thin(32), nullptr);
    label(at(240, 158, 100, 35), str(r["pplantime2"]), thin(32), nullptr);
    line(212);
    label(at(52, 223, 150, 25), "登机口", sys(14), "#586161");
    label(at(50, 247, 50, 25), str(r["pgate1"]), thin(19), nullptr, ui::TextAlignment::Center);
    // A button serves as a rounded, coloured label here; no action is attached to it.
    auto badge = ui::Button::buttonWithType(ui::ButtonType::Custom);
    badge->setFrame(at(275, 233, 60, 33));
    badge->layer()->setCornerRadius(3);
    if (auto c = colorByStateString(str(r["pstatus"]))) badge->setBackgroundColor(*c);
    badge->setTitle(str(r["pstatus"]), ui::ControlStateNormal);
    badge->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    body->addSubview(badge);
}

void FlightListViewController::previewActionSelectedAtItem(long item, const ns::Value&) {
    if (item == 0)
        attention();
    else if (item == 1)
        predict();
    else if (item == 2)
        getPunctuality();
}

// Follows the peeked flight for oneself. Two local checks come before the request: a flight
// already among the trips of a logged-in user, and one already stored as followed with type "1".
// Either ends in an alert and nothing is sent.
void FlightListViewController::attention() {
    const auto& r = flightData;
    const std::string flightNo = str(r["pflycode"]);
    const std::string dep = str(r["pairport1"]), arr = str(r["pairport2"]);
    // Trips and followed-flight rows keep airport codes and "yyyy-MM-dd" dates; the search date may have no hyphens.
    const std::string day = searchDateWithHyphens();
    if (ZelUtil::checkUserLogin() && subscription::isAmongTrips(flightNo, day, dep, arr)) {
        flightsearch::alert("", "您的行程中已经存在该航班，系统会自动给您发消息!", "确定");
        return;
    }
    if (SubFlightStatusHelper().getNumberBySubType("1", flightNo, day, dep, arr) > 0) {
        flightsearch::alert("航班动态", FlightFollowHelper::messageFor(FlightFollowHelper::Result::Duplicate), "确定");
        return;
    }
    // The airline is the first two characters of the number; a shorter number gives an empty
    // string. The request takes city names and the date as searched, while the stored record takes
    // airport codes and the hyphenated day, so the two sets are not interchangeable.
    auto params = ns::Value::dictionary({{"rairline", flightNo.size() >= 2 ? flightNo.substr(0, 2) : ""},
                                         {"rflightno", flightNo},
                                         {"rflightdate", searchTimeStr},
                                         {"rfromcity", str(r["pcity1"])},
                                         {"rtocity", str(r["pcity2"])}});
    if (auto sid = LocalDataManager::getSID(); sid && !sid->empty()) params.set("rsenduserid", *sid);
    params.set("rsubtype", "1");
    params.set("rentrance", "1");
    if (r["pplantime1"].exists()) params.set("rdeptime", str(r["pplantime1"]));
    if (r["pplantime2"].exists()) params.set("rarrtime", str(r["pplantime2"]));
    params.set("rrecvrole", "0");
    // Built now from the peeked row, because another peek may replace flightData before the reply
    // comes. subscribeSuccess picks it up.
    pendingFollow_ = FlightFollowHelper::recordFor(flightNo, day, str(r["pplantime1"]), str(r["pplantime2"]), dep, arr,
                                                   str(r["pterminal1"]), str(r["pterminal2"]), str(r["pstatus"]));
    flightsearch::invoke(flightsearch::subscribeApi(), params, self<FlightListViewController>(), 2);
}

void FlightListViewController::subscribeSuccess(const ns::Value& reply) {
    // Taking the record out leaves pendingFollow_ empty, so one record serves one reply.
    auto record = std::move(pendingFollow_);
    auto result = FlightFollowHelper::recordFollowReply(record, reply);
    // No result means that the reply itself failed, and the server's message may be shown. A
    // duplicate or the daily limit is a result and is told with the fixed texts below.
    if (!result) return flightsearch::alert("航班动态", FlightFollowHelper::failureText(reply), "确定");
    if (*result == FlightFollowHelper::Result::Followed) {
        CustomAlertView::getInstance()->show(FlightFollowHelper::messageFor(*result));
        // The row shows in the followed colours from now on.
        for (auto& row : searchResults)
            if (str(row["pflycode"]) == record->flightNo.value_or("")) row.set("subId", record->subId);
        // The reload makes the cells look for "subId" again. The mark lives in the rows held here,
        // and a fresh list replaces them with the server's.
        tableView_->reloadData();
    } else {
        flightsearch::alert("航班动态", FlightFollowHelper::messageFor(*result), "确定");
    }
}

void FlightListViewController::predict() {
    const auto& r = flightData;
    ns::Value model;
    // The model class is found by name at run time and filled by key, so the left-hand names must
    // be its property names. If the class or an instance is missing, the page is still opened,
    // without "flightModel".
    if (const auto* cls = ns::Class::named("FlightInfoModel")) {
        auto m = cls->createInstance();
        if (m) {
            const std::pair<const char*, const char*> fields[] = {{"flightNo", "pflycode"},
                                                                  {"deptCity", "pcity1"},
                                                                  {"destCity", "pcity2"},
                                                                  {"deptAirportCode", "pairport1"},
                                                                  {"destAirportCode", "pairport2"},
                                                                  {"std", "pplantime1"},
                                                                  {"sta", "pplantime2"}};
            for (const auto& [key, from] : fields) m->setValueForKey(key, str(r[from]));
            m->setValueForKey("deptFlightDate", searchTimeStr);
            model = ns::Value(m);
        }
    }
    ns::Value inputs = ns::Value::emptyDictionary();
    if (model.exists()) inputs.set("flightModel", model);
    if (auto nav = navigationController())
        nav->pushViewController(flightsearch::makeScreen("PredictViewController", inputs, "延误预测"), true);
}

void FlightListViewController::getPunctuality() {
    const auto& r = flightData;
    ns::Value params = ns::Value::emptyDictionary();
    const std::pair<const char*, const char*> fields[] = {
        {"flightNo", "pflycode"}, {"deptAirportCode", "pairport1"}, {"destAirportCode", "pairport2"}};
    // Fields that are absent or null are left out of the request instead of being sent empty.
    for (const auto& [key, from] : fields)
        if (r[from].exists() && !r[from].isNull()) params.set(key, str(r[from]));
    if (!searchTimeStr.empty()) params.set("deptFlightDate", searchTimeStr);
    flightsearch::invoke(flightsearch::punctualityApi(), params, self<FlightListViewController>(), 2);
}

// Two failures are told apart: a reply that did not succeed, and a successful one whose data
// carries an error text. The analysis page opens only when that text is empty, and it receives the
// whole data as "dataDic".
void FlightListViewController::getNewPunctualitySuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) return flightsearch::alert("", r.message("准点率获取失败"), "确定");
    const auto& pdata = r.success();
    const std::string error = str(pdata["error"]);
    if (error.empty()) {
        auto inputs = ns::Value::dictionary({{"dataDic", pdata}});
        if (auto nav = navigationController())
            nav->pushViewController(flightsearch::makeScreen("PunctualViewController", inputs, "准点分析"), true);
        return;
    }
    UIAlertViewUtil::showAlertViewWithTitle("", error, {}, "取消", {"好的"});
}
