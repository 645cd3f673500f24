/*
 * Shows one day's fares and keeps two lists: every fare received, in order of arrival, and the
 * shown list derived from it by sorting and then filtering. A change of sort order or of the stop
 * switch only rebuilds the shown list; a further page or another day goes through searchTicket,
 * which lets one request run at a time, and comes back in replied. Domestic replies add to the
 * received fares, international ones replace them. After any change to the shown list, reloadList
 * must follow, since the table's rows are read straight from it.
 */
#include "app/ticket/SearchTicketResultListViewController.h"

#include "ZelCore/Categories/NSString+private.h"
#include "ZelCore/Models/SearchTicketForInternationalResponse.h"
#include "ZelCore/Models/SearchTicketResponse.h"
#include "ZelCore/Models/TicketInfoForInternationalModel.h"
#include "ZelCore/Models/TicketInfoModel.h"
#include "app/storage/City.h"
#include "app/ticket/SearchTicketListCell.h"
#include "app/ticket/SearchTicketListSignsCell.h"
#include "app/ticket/TicketCalls.h"
#include "app/ticket/TicketDetailInfoViewController.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Dispatch.h"
#include "ns/UserDefaults.h"
#include "ui/BarButtonItem.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(SearchTicketResultListViewController)

namespace ticket_result_list {
double s(double v) { return ZelScreenMetrics::length375(v); }
ui::FontPtr font(double size) { return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(size)); }
ui::FontPtr rowFont(double size) { return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(size)); }
// Turns a date into a number such as 0131 or 0201 with the year in front, so that two dates
// compare by calendar day whatever their time of day.
long long dayNumber(ns::Date d) { return ns::Value(private_::stringWithDate(d, "yyyyMMdd")).longLongValue(); }
// Indexed by sortIndex, so the entries must stay in step with sortTitles(): index 3 is the title
// "价格降序" and the pair {"价格", 2}. The chosen index is also saved in the user defaults, so
// reordering the entries would change the meaning of a saved choice.
const std::pair<const char*, long> kConditions[] = {{"时间", 1}, {"时间", 2}, {"价格", 1}, {"价格", 2}, {"航空公司", 0}};
}  // namespace ticket_result_list


const std::vector<std::string>& SearchTicketResultListViewController::sortTitles() {
    static const std::vector<std::string> titles = {"时间升序", "时间降序", "价格升序", "价格降序", "航空公司"};
    return titles;
}

// Null when the navigation item has no right button, as in an international list, where
// viewDidLoad adds none; callers must check.
ui::ButtonPtr SearchTicketResultListViewController::sortButton() {
    auto item = navigationItem()->rightBarButtonItem();
    return item ? std::dynamic_pointer_cast<ui::Button>(item->customView()) : nullptr;
}

void SearchTicketResultListViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    auto me = self<SearchTicketResultListViewController>();
    reloading = false;
    // The fares handed over in ticketArray become the received list. This has to come before
    // showHeldFares, which overwrites ticketArray from that list.
    ticketInfoWithStopArray_ = ticketArray;
    setTitle((deptCity ? deptCity->cityName.value_or("") : "") + "-" + (destCity ? destCity->cityName.value_or("") : ""));
    dataSource_ = SearchTicketResultListDataSource::create();
    if (isInternational == 0) {
        // The button must be in place before the saved index is read, since sortButton() looks it
        // up in the navigation item to set its title.
        navigationItem()->setRightBarButtonItem(
            qorinBarButton::defaultBarButtonItem("时间升序", zelAction(me, &SearchTicketResultListViewController::sort)));
        // With nothing saved, sortIndex stays as the caller left it, 0 by default, which is the
        // title the button starts with.
        auto stored = ns::UserDefaults::standardUserDefaults()->objectForKey(kSortIndexKey);
        if (!stored.isNil()) {
            sortIndex = stored.intValue();
            if (sortIndex >= 0 && sortIndex < 5) {
                if (auto b = sortButton()) b->setTitle(sortTitles()[static_cast<std::size_t>(sortIndex)], ui::ControlStateNormal);
            }
        }
    }
    // The first page comes in the server's order: bring it into the one the button names.
    showHeldFares();
    const auto c = ZelExtend::clientRect(*this);
    const double W = ZelScreenMetrics::screenWidth();
    contentTable_ = ui::TableView::create();
    // The table gives up 63 units of height to the day bar below it.
    contentTable_->initWithFrame({c.origin.x, c.origin.y, c.size.width, c.size.height - ticket_result_list::s(63)},
                                 ui::TableViewStyle::Plain);
    contentTable_->setBackgroundColor(ui::Color::clearColor());
    contentTable_->setSeparatorColor(ui::Color::clearColor());
    contentTable_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    contentTable_->setDelegate(me);
    contentTable_->setDataSource(me);
    view()->addSubview(contentTable_);
    // Comes before the footer is made, because the footer's position is taken from the table's
    // content height.
    reloadList();
    if (isInternational == 0) {
        auto bg = ui::Image::imageNamed("pulldown_bg.png");
        const auto t = contentTable_->frame();
        // The footer starts below the last row, or below the visible table when the rows do not
        // fill it: content of 300 in a table of 500 puts it at 500, content of 1200 at 1200.
        refreshFooterView_ = CustomPullRefreshView::createWithFrame(
            {0, std::max(contentTable_->contentSize().height, t.size.height), t.size.width, t.size.height},
            CustomPullRefreshView::kFooter, bg ? bg->stretchableImageWithLeftCapWidth(20, 10) : nullptr);
        refreshFooterView_->setDelegate(me);
        contentTable_->addSubview(refreshFooterView_);
    }
    auto bar = ui::View::create();
    bar->setFrame({0, c.size.height - ticket_result_list::s(63), W, ticket_result_list::s(63)});
    bar->setBackgroundColor(qorinColor::hexColor("f9f9f9"));
    view()->addSubview(bar);
    auto label = [&](double y, double h, double size) {
        auto l = ui::Label::create();
        l->setFrame({0, y, W, h});
        l->setTextColor(qorinColor::hexColor("5e5e5e"));
        l->setTextAlignment(ui::TextAlignment::Center);
        l->setFont(ticket_result_list::font(size));
        bar->addSubview(l);
        return l;
    };
    weekLabel_ = label(ticket_result_list::s(13), ticket_result_list::s(15), 15);
    dateLabel_ = label(ticket_result_list::s(13) + ticket_result_list::s(15) + ticket_result_list::s(9), ticket_result_list::s(13), 13);
    auto dayButton = [&](double x, const char* image, void (SearchTicketResultListViewController::*action)()) {
        auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
        b->setFrame({x, 0, ticket_result_list::s(65), bar->frame().size.height});
        b->setImage(ui::Image::imageNamed(image), ui::ControlStateNormal);
        zelAddAction(*b, zelAction(me, action));
        bar->addSubview(b);
        return b;
    };
    lastDayButton_ = dayButton(ticket_result_list::s(41), "searchticket_lastday_enable",
                               &SearchTicketResultListViewController::requestLastDayTicket);
    nextDayButton_ = dayButton(W - ticket_result_list::s(106), "searchticket_nextday_enable",
                               &SearchTicketResultListViewController::requestNextDayTicket);
    // Added after the day buttons, which also start at the top of the bar, so that the line is
    // drawn over them.
    auto line = ui::View::create();
    line->setFrame({0, 0, W, 1});
    line->setBackgroundColor(qorinColor::hexColor("d1d1d1"));
    bar->addSubview(line);
    setBottomViewUI();
    if (isInternational == 0) {
        resetFooterViewFrame();
        // The first page may be all there is.
        updatePagingEnd(ticketInfoWithStopArray_.size(), static_cast<long>(ticketInfoWithStopArray_.size()) < size
                                                             ? static_cast<long>(ticketInfoWithStopArray_.size())
                                                             : 0);
    }
}

// Paging ends when the fares held reach the total, or when a page comes back shorter than a full
// one: with 45 fares in pages of 20, the third page brings 5 and meets both tests. This only ever
// closes paging; switchDay opens it again. The new page and the new total must be stored before
// the call.
void SearchTicketResultListViewController::updatePagingEnd(std::size_t pageCount, long pageSize) {
    if (!refreshFooterView_) return;
    const bool allLoaded = static_cast<long>(ticketInfoWithStopArray_.size()) >= size;
    // When viewDidLoad calls this, its arguments make the second test fail on purpose: 20 fares
    // held of 45 arrive as 20 and 20, and 45 of 45 as 45 and 0. The total alone decides there.
    if (allLoaded || static_cast<long>(pageCount) < pageSize) noMoreRefresh(*refreshFooterView_);
}

void SearchTicketResultListViewController::noMoreRefresh(CustomPullRefreshView& v) {
    v.setHasMore(false);
    v.setNoMoreStr(kNoMoreText);
}

// ---- sort and stop switch ----

void SearchTicketResultListViewController::sort() {
    auto sheet = ui::ActionSheet::createWithTitle("排序", self<SearchTicketResultListViewController>(), "取消",
                                                  std::nullopt, sortTitles());
    sheet->showInView(view()->superview() ? view()->superview() : view().get());
}

void SearchTicketResultListViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long index) {
    if (index == sheet.cancelButtonIndex()) return;
    // The sheet counts its cancel button among the indexes, so the offset is taken off: if the
    // first title has index 1, a tap on index 3 gives 2, "价格升序".
    const long n = index - sheet.firstOtherButtonIndex();
    if (n >= 0 && n < 5) actionSheetClickListenerWithIndex(n);
}

// An index outside 0 to 4 is kept in sortIndex but is neither saved nor shown, and sortedAsChosen
// treats it as no chosen order.
void SearchTicketResultListViewController::actionSheetClickListenerWithIndex(long index) {
    sortIndex = index;
    if (index < 0 || index > 4) return;
    auto defaults = ns::UserDefaults::standardUserDefaults();
    defaults->setObject(ns::Value(index), kSortIndexKey);
    defaults->synchronize();
    if (auto b = sortButton()) b->setTitle(sortTitles()[static_cast<std::size_t>(index)], ui::ControlStateNormal);
    // The fares already held are sorted again without a new request; later requests send the new
    // sortIndex along.
    showHeldFares();
    reloadList();
}

// The hidden fares are still in the received list, so switching back needs no request. The footer
// is moved last, once the reloaded table has its new content height.
void SearchTicketResultListViewController::changeStop(ui::Switch&) {
    showHeldFares();
    reloadList();
    resetFooterViewFrame();
}

void SearchTicketResultListViewController::showHeldFares() {
    // The list stays in the order its sort button names, whatever order the
    // server's pages come in and whichever way the switch goes.
    const FareList all = isInternational == 0 ? sortedAsChosen(ticketInfoWithStopArray_) : ticketInfoWithStopArray_;
    // The switch is created together with the count row, so it can still be null at this point, as
    // when viewDidLoad first calls this; it then counts as on, the state it is created with.
    const bool stopsShown = !switchView || switchView->isOn();
    ticketArray = stopsShown ? all : SearchTicketResultListDataSource::filterNoStopArray(all);
}

void SearchTicketResultListViewController::reloadList() {
    // An empty list during a request only means that the reply is still to come, so the note waits
    // for it.
    const bool empty = ticketArray.empty() && !requesting_;
    // The table's footer view itself records whether the note is up, so it is built or removed
    // only when that changes. When fares arrive, note stays null and setting it takes the old one
    // away.
    if (empty != static_cast<bool>(contentTable_->tableFooterView())) {
        ui::ViewPtr note;
        if (empty) {
            const double W = ZelScreenMetrics::screenWidth();
            note = ui::View::create();
            note->setFrame({0, 0, W, ticket_result_list::s(80)});
            auto label = ui::Label::create();
            label->setFrame(note->bounds());
            label->setText(kNoFaresText);
            label->setTextColor(qorinColor::hexColor("969696"));
            label->setTextAlignment(ui::TextAlignment::Center);
            label->setFont(ticket_result_list::font(15));
            note->addSubview(label);
        }
        contentTable_->setTableFooterView(note);
    }
    contentTable_->reloadData();
}

SearchTicketResultListViewController::FareList SearchTicketResultListViewController::sortedAsChosen(FareList fares) const {
    // Guards the array access below; any other index returns the fares in the order they came.
    if (sortIndex < 0 || sortIndex > 4) return fares;
    const auto& [one, two] = ticket_result_list::kConditions[sortIndex];
    if (auto sorted = SearchTicketResultListDataSource::sortWithConditionOne(one, two, fares)) return *sorted;
    return fares;
}

// ---- requests ----

void SearchTicketResultListViewController::searchTicket() {
    // dataSource_ is created in viewDidLoad, so a call before the view has loaded does nothing.
    if (requesting_ || !dataSource_) return;
    // Set before the call because an input refused at once runs replied, which clears the flag,
    // inside searchTicket. Set afterwards, the flag would stay on with no reply to come, and every
    // later request would be turned away.
    requesting_ = true;
    // The block holds the controller weakly: a pending request does not keep a closed screen
    // alive, and a reply that arrives after it is gone is ignored.
    std::weak_ptr<SearchTicketResultListViewController> weak = self<SearchTicketResultListViewController>();
    // Fixed when the request is sent and handed to replied, which steps pageIndex back if a
    // further page fails.
    const bool further = pageIndex > 1;
    dataSource_->searchTicket(deptCity, destCity, flightDate, airlineCode, timeRange, pageIndex, sortIndex,
                              [weak, further](const auto& reply, const auto& error) {
                                  if (auto me = weak.lock()) me->replied(reply, error, further);
                              });
    // A refused input answers at once; a call refused unsent (no network) never does.
    if (dataSource_->current()->refusedUnsent()) requesting_ = false;
}

void SearchTicketResultListViewController::getLaterData() {
    // Checked here as well as in searchTicket, because the page number is raised first: a second
    // pull during a request would otherwise raise it again and skip a page.
    if (requesting_) return;
    ++pageIndex;
    searchTicket();
}

void SearchTicketResultListViewController::switchDay(double seconds) {
    // No change of day while a request runs, so a reply for the old day cannot land in the new
    // day's list.
    if (requesting_ || !flightDate) return;
    flightDate = flightDate->dateByAddingTimeInterval(seconds);
    pageIndex = 1;
    // Both lists are emptied, since domestic replies are appended and would otherwise mix two
    // days.
    ticketArray.clear();
    ticketInfoWithStopArray_.clear();
    // The previous day may have reached its last page and closed the footer.
    if (refreshFooterView_) refreshFooterView_->setHasMore(true);
    // Comes before reloadList so that the request flag is already set and the "no fares" note does
    // not flash up over the emptied list. If the request could not be sent, the flag is off again
    // and the note does appear.
    searchTicket();
    reloadList();
}

void SearchTicketResultListViewController::requestLastDayTicket() { switchDay(-86400); }
void SearchTicketResultListViewController::requestNextDayTicket() { switchDay(86400); }

void SearchTicketResultListViewController::replied(const std::shared_ptr<BaseResponse>& reply,
                                                   const std::optional<ns::Error>& error, bool furtherPage) {
    // Cleared before anything else, so that reloadList below can show the note when the reply
    // leaves the list empty.
    requesting_ = false;
    // At most one of the two casts is expected to succeed; a null reply or one of another type
    // leaves both null, and the lists stay as they were.
    auto domestic = std::dynamic_pointer_cast<SearchTicketResponse>(reply);
    auto international = std::dynamic_pointer_cast<SearchTicketForInternationalResponse>(reply);
    if (error) {
        ticket::alert("查询失败", error->localizedDescription(), "确定");
    } else if (domestic) {
        const auto& page = domestic->ticketArray();
        // Pages are added in the order they arrive; the chosen order is applied to the shown copy
        // by showHeldFares, over all pages together.
        ticketInfoWithStopArray_.insert(ticketInfoWithStopArray_.end(), page.begin(), page.end());
        showHeldFares();
        // Stored before updatePagingEnd, which compares the number of fares held with it.
        size = domestic->size();
        updatePagingEnd(page.size(), domestic->pageSize());
    } else if (international) {
        // Replaces the list, since an international search has no footer to load further pages
        // with.
        ticketInfoWithStopArray_.assign(international->ticketInfoArray().begin(), international->ticketInfoArray().end());
        showHeldFares();
    }
    // A further page that did not come is asked for again at the next pull.
    if (furtherPage && (error || (!domestic && !international)) && pageIndex > 1) --pageIndex;
    reloadList();
    // Follows the reload because the footer is placed by the new content height.
    resetFooterViewFrame();
    // Sets reloading to true only until the block below runs on a later turn of the main queue.
    // That block clears it and tells the footer that loading has finished, after the work here is
    // done.
    reloadTableViewDataSource();
    std::weak_ptr<SearchTicketResultListViewController> weak = self<SearchTicketResultListViewController>();
    ns::dispatchAfter(0, ns::mainQueue(), [weak] {
        if (auto me = weak.lock()) me->doneLoadingTableViewData();
    });
    setBottomViewUI();
}

void SearchTicketResultListViewController::doneLoadingTableViewData() {
    reloading = false;
    if (refreshFooterView_) refreshFooterView_->refreshScrollViewDataSourceDidFinishedLoading(*contentTable_);
}

void SearchTicketResultListViewController::resetFooterViewFrame() {
    if (!refreshFooterView_ || !contentTable_) return;
    const auto t = contentTable_->frame();
    refreshFooterView_->setFrame(
        {0, std::max(contentTable_->contentSize().height, t.size.height), t.size.width, t.size.height});
}

void SearchTicketResultListViewController::setBottomViewUI() {
    // Without a date the labels and buttons stay as they are.
    if (!flightDate) return;
    const std::string day = private_::stringWithDate(*flightDate, "yyyy-MM-dd");
    weekLabel_->setText(qorinUIViewController::weekFromDate(day).value_or(""));
    dateLabel_->setText(day);
    // True when the day before the shown one is already past. With today shown, yesterday is less
    // than today and the button goes off; with tomorrow shown, today is not less than itself and
    // the button stays on.
    const bool earlier = ticket_result_list::dayNumber(flightDate->dateByAddingTimeInterval(-86400)) <
                         ticket_result_list::dayNumber(ns::Date::now());
    lastDayButton_->setEnabled(!earlier);
    lastDayButton_->setImage(
        ui::Image::imageNamed(earlier ? "searchticket_lastday_unable" : "searchticket_lastday_enable"),
        ui::ControlStateNormal);
    nextDayButton_->setEnabled(true);
}

// ---- pull to load ----

void SearchTicketResultListViewController::customPullRefreshDidTriggerRefresh(CustomPullRefreshView&) {
    getLaterData();
}

std::optional<bool> SearchTicketResultListViewController::customPullRefreshDataSourceIsLoading(CustomPullRefreshView&) {
    // Covers the short time after a reply as well: requesting_ is already false then, while
    // reloading stays true until doneLoadingTableViewData has run.
    return reloading || requesting_;
}

void SearchTicketResultListViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // The controller gets the table's scroll events as its delegate and hands them on, so that the
    // footer can follow a pull. An international list has no footer.
    if (refreshFooterView_) refreshFooterView_->refreshScrollViewDidScroll(scrollView);
}

void SearchTicketResultListViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (refreshFooterView_) refreshFooterView_->refreshScrollViewDidEndDragging(scrollView);
}

// ---- table ----

long SearchTicketResultListViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    // Two fixed rows come first, the legend and the count row, so fare i is in row i + 2. The
    // height, cell and tap methods all rely on this offset: row 5 is fare 3.
    return static_cast<long>(ticketArray.size()) + 2;
}

std::optional<double> SearchTicketResultListViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                             const ui::IndexPath& ip) {
    if (ip.row == 0) return ticket_result_list::s(37);
    if (ip.row == 1) return ticket_result_list::s(62);
    const auto i = static_cast<std::size_t>(ip.row - 2);
    // A row beyond the list gets no height instead of reading past its end.
    return i < ticketArray.size() ? SearchTicketListCell::getCellHeight(ticketArray[i]) : 0;
}

ui::TableViewCellPtr SearchTicketResultListViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                         const ui::IndexPath& ip) {
    const double W = ZelScreenMetrics::screenWidth();
    if (ip.row == 0) {
        auto cell = table.dequeueReusableCellWithIdentifier("HeaderIdentifier");
        if (!cell)
            cell = SearchTicketListSignsCell::createWithStyle<SearchTicketListSignsCell>(ui::TableViewCellStyle::Default,
                                                                                          "HeaderIdentifier");
        return cell;
    }
    if (ip.row == 1) {
        // Built once and held by the controller rather than dequeued, so the switch keeps its
        // setting through every reload.
        if (!functionCell_) {
            auto me = self<SearchTicketResultListViewController>();
            functionCell_ = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "FunctionIdentifier");
            functionCell_->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            functionCell_->contentView()->setBackgroundColor(qorinColor::hexColor("f3f3f3"));
            auto label = [&](const cg::Rect& r, const std::string& text) {
                auto l = ui::Label::create();
                l->setFrame(r);
                l->setText(text);
                l->setTextColor(qorinColor::hexColor("969696"));
                l->setFont(ticket_result_list::rowFont(13));
                functionCell_->contentView()->addSubview(l);
                return l;
            };
            // Tag 100 is how the count label is found again below, where its text is set each time
            // the row is asked for.
            label({ticket_result_list::s(19), 0, ticket_result_list::s(150), ticket_result_list::s(62)}, "")->setTag(100);
            auto stopsLabel = label({ticket_result_list::s(231), 0, ticket_result_list::s(65), ticket_result_list::s(62)}, "查看经停");
            switchView = ui::Switch::create();
            switchView->setFrame({W - ticket_result_list::s(70), ticket_result_list::s(19), ticket_result_list::s(50), ticket_result_list::s(25)});
            auto f = switchView->frame();
            // Centres the switch on the label beside it, using the height the switch reports after
            // its frame was set: with 25 in a row of 62, y becomes 31 - 12.5 = 18.5 in unscaled
            // units.
            f.origin.y = stopsLabel->frame().origin.y + stopsLabel->frame().size.height / 2 - f.size.height / 2;
            switchView->setFrame(f);
            switchView->setOn(true);
            zelAddAction(*switchView, zelAction(me, &SearchTicketResultListViewController::changeStop),
                         ui::ControlEventValueChanged);
            functionCell_->contentView()->addSubview(switchView);
        }
        // A domestic list shows the total given with the search, so 20 fares loaded of 45 read as
        // 45 and the stop switch does not change the number. An international list counts the rows
        // shown, so there it does.
        if (auto count = std::dynamic_pointer_cast<ui::Label>(functionCell_->contentView()->viewWithTag(100)))
            count->setText("共" + std::to_string(isInternational == 0 ? size : static_cast<long>(ticketArray.size())) +
                           "个结果");
        return functionCell_;
    }
    // Each fare row gets a new cell, with none dequeued, so nothing from another fare can be left
    // in it.
    auto cell = SearchTicketListCell::createWithStyle<SearchTicketListCell>(ui::TableViewCellStyle::Default, "");
    const auto i = static_cast<std::size_t>(ip.row - 2);
    if (i < ticketArray.size()) cell->updateCellUIWith(ticketArray[i]);
    return cell;
}

void SearchTicketResultListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // The legend and count rows open nothing.
    if (ip.row < 2) return;
    const auto i = static_cast<std::size_t>(ip.row - 2);
    if (i >= ticketArray.size()) return;
    auto detail = TicketDetailInfoViewController::create();
    detail->setIsInternational(isInternational != 0);
    // The flag picks which model the detail screen receives. Each cast gives null for a fare of
    // the other kind, so isInternational has to match the fares in the list.
    if (isInternational != 0)
        detail->setTicketInfoForInternationalModel(
            std::dynamic_pointer_cast<TicketInfoForInternationalModel>(ticketArray[i]));
    else
        detail->setTicketInfoModel(std::dynamic_pointer_cast<TicketInfoModel>(ticketArray[i]));
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}
