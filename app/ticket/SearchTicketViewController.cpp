/*
 * Runs a five-row form in which the public fields for cities, airline and date are the shared
 * state. They are filled through the properties or initWithAutoSearch, or by defaults in
 * viewDidLoad, and the pickers change them through delegate callbacks that reload the table, so
 * the rows are redrawn from the fields. The chosen hours live in the time cell's slider instead.
 * searchTicket collects both, and searchResult turns the reply into a pushed result list. Inputs
 * for an automatic search must be set before viewDidLoad, which starts that search itself.
 */
#include "app/ticket/SearchTicketViewController.h"

#include "ZelCore/Categories/NSDate+private.h"
#include "ZelCore/Categories/NSString+private.h"
#include "ZelCore/Models/SearchTicketForInternationalResponse.h"
#include "ZelCore/Models/SearchTicketResponse.h"
#include "ZelCore/Models/TicketInfoForInternationalModel.h"
#include "ZelCore/Models/TicketInfoModel.h"
#include "app/flightsearch/SearchControls.h"
#include "app/storage/AirLine.h"
#include "app/storage/City.h"
#include "app/ticket/SearchTicketDataSource.h"
#include "app/ticket/SearchTicketResultListViewController.h"
#include "app/ticket/SearchTicketTimeCell.h"
#include "app/ticket/TicketCalls.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/ZelTitleContentCell.h"
#include "app/widgets/CalendarViewController.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "app/widgets/SelectCityTableViewCell.h"
#include "app/widgets/SelectCityViewController.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"

// The URL entry fills these by key, "autoSearch" first; the search itself
// waits for the view.
ZEL_DEFINE_CLASS(SearchTicketViewController, [](auto& c) {
    using S = SearchTicketViewController;
    c.property(
         "autoSearch", [](const S& s) { return s.autoSearch; }, [](S& s, bool on) { s.autoSearch = on; })
        .input();
    // A value that is not an object clears the city instead of leaving the earlier one in place.
    c.property(
         "deptCity", [](const S& s) { return ns::Value(s.deptCity); },
         [](S& s, ns::Value v) { s.deptCity = v.isObject() ? v.objectAs<City>() : nullptr; })
        .input();
    c.property(
         "destCity", [](const S& s) { return ns::Value(s.destCity); },
         [](S& s, ns::Value v) { s.destCity = v.isObject() ? v.objectAs<City>() : nullptr; })
        .input();
    c.property(
         "airline", [](const S& s) { return ns::Value(s.airline); },
         [](S& s, ns::Value v) { s.airline = v.isObject() ? v.objectAs<AirLine>() : nullptr; })
        .input();
    // Reading gives the dashed form whichever form was written: "20240506" comes back as
    // "2024-05-06", and a missing date comes back as empty text.
    c.property(
         "flightDate",
         [](const S& s) { return s.flightDate ? private_::stringWithDate(*s.flightDate, "yyyy-MM-dd") : std::string(); },
         [](S& s, const std::string& v) { s.flightDate = S::parseDate(v); })
        .input();
})

namespace ticket_form {
double s(double v) { return ZelScreenMetrics::length375(v); }
ui::FontPtr font(double size) { return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(size)); }
}  // namespace ticket_form


std::shared_ptr<SearchTicketViewController> SearchTicketViewController::createWithAutoSearch(
    bool autoSearch, std::shared_ptr<City> dept, std::shared_ptr<City> dest, std::shared_ptr<AirLine> airline,
    const std::string& flightDate) {
    auto screen = std::make_shared<SearchTicketViewController>();
    screen->init();
    screen->initWithAutoSearch(autoSearch, std::move(dept), std::move(dest), std::move(airline), flightDate);
    return screen;
}

// Only stores the inputs. They have to be in place before the view loads, because viewDidLoad
// looks at autoSearch once to choose between filling in defaults and searching.
void SearchTicketViewController::initWithAutoSearch(bool on, std::shared_ptr<City> dept, std::shared_ptr<City> dest,
                                                    std::shared_ptr<AirLine> chosen, const std::string& date) {
    autoSearch = on;
    deptCity = std::move(dept);
    destCity = std::move(dest);
    airline = std::move(chosen);
    flightDate = parseDate(date);
}

// The length alone picks the format: 8 characters are read as "yyyyMMdd" and 10 as "yyyy-MM-dd".
// Any other length, such as the 9 of "2024-05-6", gives no date without trying to parse.
std::optional<ns::Date> SearchTicketViewController::parseDate(const std::string& text) {
    if (text.size() == 8) return private_::dateWithString(text, "yyyyMMdd");
    if (text.size() == 10) return private_::dateWithString(text, "yyyy-MM-dd");
    return std::nullopt;
}

void SearchTicketViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("机票搜索");
    view()->setBackgroundColor(ui::Color::whiteColor());
    // Created first, since the default cities come from it and searchTicket returns at once
    // without it.
    dataSource_ = SearchTicketDataSource::create();
    // Without autoSearch, cities and a date given earlier are replaced by the defaults, while the
    // airline is left as it was.
    if (!autoSearch) {
        deptCity = dataSource_->getDefaultDeptCity();
        destCity = dataSource_->getDefaultDestCity();
        flightDate = ns::Date::now();
    }
    auto me = self<SearchTicketViewController>();
    contentTable_ = ui::TableView::create();
    contentTable_->initWithFrame(view()->bounds(), ui::TableViewStyle::Plain);
    contentTable_->setDelegate(me);
    contentTable_->setDataSource(me);
    contentTable_->setBackgroundColor(ui::Color::clearColor());
    contentTable_->setScrollEnabled(false);
    contentTable_->setSeparatorColor(ui::Color::clearColor());
    contentTable_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(contentTable_);
    // Comes last because the search needs the data source and the fields. If the table has not yet
    // built the time row, the search covers hours 0 to 24.
    if (autoSearch) searchTicket();
}

void SearchTicketViewController::viewDidAppear(bool animated) {
    ZelUIViewController::viewDidAppear(animated);
    // The gesture belongs to the navigation controller and not to this screen, so it stays off for
    // screens pushed later until something enables it again.
    if (auto nav = navigationController())
        if (auto swipe = nav->interactivePopGestureRecognizer()) swipe->setEnabled(false);
}

std::string SearchTicketViewController::dateText() const {
    if (!flightDate) return "";
    const std::string day = private_::stringWithDate(*flightDate, "yyyy-MM-dd");
    // The weekday is worked out from the day text just made, so both halves of the row name the
    // same day.
    return day + " " + qorinUIViewController::weekFromDate(day).value_or("");
}

std::string SearchTicketViewController::airlineText() const {
    if (!airline) return "不限制";
    // A name that is present but empty counts as missing and falls through to the English name. An
    // airline with neither gives empty text, not the "不限制" shown when no airline is chosen.
    if (airline->name && !airline->name->empty()) return *airline->name;
    return airline->nameEn.value_or("");
}

void SearchTicketViewController::searchTicket() {
    if (!dataSource_) return;
    // The whole day stands in for the slider as long as the time row has not been built.
    std::pair<long, long> range{0, 24};
    if (timeCell_) {
        const auto r = timeCell_->timeRangeControl()->range();
        range = {long(r.first), long(r.second)};
    }
    std::optional<std::string> code;
    // An airline without a code is passed on as no code, just as if none had been chosen.
    if (airline && airline->code) code = airline->code;
    // The callback holds the screen weakly, so a pending request does not keep it alive, and a
    // reply that arrives after it is gone is dropped.
    std::weak_ptr<SearchTicketViewController> weak = self<SearchTicketViewController>();
    // The range is captured by value, so the result list gets the hours that were searched even if
    // the slider moves before the reply. The 1 and 0 passed here match the pageIndex and sortIndex
    // that searchResult sets on the list.
    dataSource_->searchTicket(deptCity, destCity, flightDate, code, range, 1, 0,
                              [weak, range](const auto& reply, const auto& error) {
                                  if (auto me = weak.lock()) me->searchResult(reply, error, range);
                              });
}

void SearchTicketViewController::searchResult(const std::shared_ptr<BaseResponse>& reply,
                                              const std::optional<ns::Error>& error, std::pair<long, long> range) {
    // An error is handled before the reply is looked at, and no list opens after it.
    if (error) return ticket::alert("查询失败", error->localizedDescription(), "确定");
    // The runtime type of the reply decides between domestic and international. Casting a null
    // reply gives null twice, so a missing or unknown reply ends below without a message.
    auto domestic = std::dynamic_pointer_cast<SearchTicketResponse>(reply);
    auto international = std::dynamic_pointer_cast<SearchTicketForInternationalResponse>(reply);
    if (!domestic && !international) return;
    auto list = SearchTicketResultListViewController::create();
    list->deptCity = deptCity;
    list->destCity = destCity;
    list->flightDate = flightDate;
    if (airline && airline->code) list->airlineCode = airline->code;
    list->timeRange = range;
    list->pageIndex = 1;
    list->sortIndex = 0;
    if (domestic) {
        // Only the domestic reply supplies a size; the other branch leaves the list's own initial
        // value.
        list->size = domestic->size();
        list->isInternational = 0;
        list->ticketArray.assign(domestic->ticketArray().begin(), domestic->ticketArray().end());
    } else {
        // The same ticketArray receives entries of either kind, so this flag has to agree with the
        // branch that fills it.
        list->isInternational = 1;
        list->ticketArray.assign(international->ticketInfoArray().begin(), international->ticketInfoArray().end());
    }
    openScreen(list);
}

// Remembers which button was pressed, 1 for departure and 2 for destination, because getCity is
// handed only the city and not the side it is meant for.
void SearchTicketViewController::cityClicked(long tag) {
    selectedCityButtonIndex = tag;
    openScreen(SelectCityViewController::createWithCityType(1, self<SearchTicketViewController>()));
}

void SearchTicketViewController::changeCityClicked() {
    // Swapping the pointers is enough, as the reload makes row 0 read both fields again.
    std::swap(deptCity, destCity);
    contentTable_->reloadData();
}

void SearchTicketViewController::getCity(const std::shared_ptr<City>& city) {
    // The initial index 0 matches neither test, so a city that arrives before any button was
    // pressed changes nothing.
    if (selectedCityButtonIndex == 1) deptCity = city;
    if (selectedCityButtonIndex == 2) destCity = city;
    contentTable_->reloadData();
}

void SearchTicketViewController::getAirLine(const std::shared_ptr<AirLine>& chosen) {
    // A null choice removes the airline; the row then shows "不限制" and the next search sends no
    // code.
    airline = chosen;
    contentTable_->reloadData();
}

void SearchTicketViewController::calendarViewControllerDateDidChange(CalendarViewController&, ns::Date date) {
    flightDate = date;
    contentTable_->reloadData();
}

void SearchTicketViewController::openScreen(const ui::ViewControllerPtr& screen) {
    // Without a navigation controller, or with a null screen, nothing is opened.
    if (auto nav = navigationController(); nav && screen) nav->pushViewController(screen, true);
}

// ---- table ----

long SearchTicketViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) { return 5; }

std::optional<double> SearchTicketViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                   const ui::IndexPath& ip) {
    // One height per row, in the order cities, date, airline, hours, button. The frames built for
    // the cells rely on these numbers: the labels of rows 1 and 2 are 54 high, and the time cell
    // draws its line at 108 of 109. A new row needs an entry here as well as in the row count, and
    // the clamp keeps the index inside the array.
    const double heights[] = {93, 54, 54, 109, 89};
    return ticket_form::s(heights[std::clamp<long>(ip.row, 0, 4)]);
}

ui::TableViewCellPtr SearchTicketViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                const ui::IndexPath& ip) {
    const double W = ZelScreenMetrics::screenWidth();
    auto me = self<SearchTicketViewController>();
    if (ip.row == 0) {
        auto cell = std::dynamic_pointer_cast<SelectCityTableViewCell>(
            table.dequeueReusableCellWithIdentifier("cityCellIndetifier"));
        // Targets and tags are set only when the cell is created. Adding them on each reload would
        // pile up handlers on a reused cell.
        if (!cell) {
            cell = SelectCityTableViewCell::createWithStyle<SelectCityTableViewCell>(ui::TableViewCellStyle::Value1,
                                                                                      "cityCellIndetifier");
            // These tags are the values that cityClicked stores and getCity compares with.
            cell->deptCityButton()->setTag(1);
            cell->destCityButton()->setTag(2);
            for (const auto& b : {cell->deptCityButton(), cell->destCityButton()})
                b->addTarget(
                    [weak = std::weak_ptr(me)](ui::Control& sender) {
                        if (auto sc = weak.lock()) sc->cityClicked(sender.tag());
                    },
                    ui::ControlEventTouchUpInside);
            cell->changeCityButton()->addTarget(me, &SearchTicketViewController::changeCityClicked,
                                                ui::ControlEventTouchUpInside);
        }
        // Set on new and reused cells alike, which is how a reload shows changed or swapped
        // cities.
        cell->setDeptCity(deptCity);
        cell->setDestCity(destCity);
        return cell;
    }
    if (ip.row == 1 || ip.row == 2) {
        auto cell = std::dynamic_pointer_cast<ZelTitleContentCell>(
            table.dequeueReusableCellWithIdentifier("TitleCellIndetifier"));
        if (!cell) {
            cell = ZelTitleContentCell::createWithStyle<ZelTitleContentCell>(ui::TableViewCellStyle::Value1,
                                                                             "TitleCellIndetifier");
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            cell->titleLabel()->setFrame({ticket_form::s(20), 0, ticket_form::s(150), ticket_form::s(54)});
            cell->titleLabel()->setFont(ticket_form::font(17));
            cell->titleLabel()->setTextColor(qorinColor::hexColor("5e5e5e"));
            // The text ends at W - s(39) and the arrow begins at W - s(30). With W = 375 and s(v)
            // = v that is 136 to 336 for the text and 345 for the arrow, a space of 9.
            cell->contLabel()->setFrame({W - ticket_form::s(239), 0, ticket_form::s(200), ticket_form::s(54)});
            cell->contLabel()->setFont(ticket_form::font(15));
            cell->contLabel()->setTextColor(qorinColor::hexColor("5e5e5e"));
            cell->contLabel()->setTextAlignment(ui::TextAlignment::Right);
            cell->setIsConfig(true);
            cell->arrowImg()->setFrame({W - ticket_form::s(30), 0, ticket_form::s(10), ticket_form::s(54)});
            cell->arrowImg()->setContentMode(ui::ViewContentMode::Center);
            // The cell's own line gives way to the one added below, which is inset by s(20) on
            // both sides. It is added on creation only, so reuse does not stack lines.
            if (cell->line()) cell->line()->setHidden(true);
            auto line = ui::View::create();
            line->setFrame({ticket_form::s(20), ticket_form::s(53), W - ticket_form::s(40), 0.5});
            line->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
            cell->contentView()->addSubview(line);
        }
        // Rows 1 and 2 share a reuse identifier, so a cell may come back for the other row, and
        // both texts must be set each time.
        cell->titleLabel()->setText(ip.row == 1 ? "航班日期" : "航空公司");
        cell->contLabel()->setText(ip.row == 1 ? dateText() : airlineText());
        return cell;
    }
    if (ip.row == 3) {
        // Kept in a member and not dequeued, because its slider is where the chosen hours are
        // stored and searchTicket reads them from it. A new cell would start again at 0 to 24.
        if (!timeCell_)
            timeCell_ = SearchTicketTimeCell::createWithStyle<SearchTicketTimeCell>(ui::TableViewCellStyle::Default,
                                                                                    "TimeCellIndetifier");
        return timeCell_;
    }
    // The last row holds no state, so a new cell and button are made on each request.
    auto cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "ButtonCellIndetifier");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto button = RoundRectTitleButton::createWithFrame({ticket_form::s(20), ticket_form::s(24), W - ticket_form::s(40), ticket_form::s(41)});
    button->setTitle("查询", ui::ControlStateNormal);
    button->addTarget(me, &SearchTicketViewController::searchTicket, ui::ControlEventTouchUpInside);
    cell->contentView()->addSubview(button);
    return cell;
}

void SearchTicketViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // The transition is put on the navigation controller before openScreen pushes onto it.
    flightsearch::addPushTransition(navigationController());
    if (ip.row == 2) {
        auto picker = ChooseAirLineViewController::create();
        picker->setDelegate(self<SearchTicketViewController>());
        // Passes the current choice by the same name rule as airlineText, but passes nothing when
        // no airline is chosen, so "不限制" is never sent as a name.
        if (airline) picker->setSelectIndexpath(airline->name && !airline->name->empty() ? *airline->name
                                                                                        : airline->nameEn.value_or(""));
        return openScreen(picker);
    }
    if (ip.row == 1) {
        auto calendar = CalendarViewController::create();
        // The picked day returns through calendarViewControllerDateDidChange, which stores it and
        // reloads the table.
        calendar->setCalendarViewControllerDelegate(self<SearchTicketViewController>());
        calendar->setSelectedDate(flightDate);
        calendar->setIsFromTicket(true);
        openScreen(calendar);
    }
}
