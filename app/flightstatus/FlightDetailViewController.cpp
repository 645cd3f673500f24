/*
 * Builds a flight page from one ticket record: flight cards on top, cabin fares below, tool bar at
 * the bottom. viewDidLoad lays everything out from the record at once, then asks for stop-over
 * details, and a usable reply runs the same layout method again with the stop data added. A
 * rebuild replaces the scroll view and the cards, while the tool bar stays. The cabin tables all
 * use the page as their data source and get their rows from the record, by the domestic flag and
 * the index of the leg shown. That index, the list of cabin views and the leg switch therefore
 * have to change together.
 */
#include "app/flightstatus/FlightDetailViewController.h"

#include <cstdio>

#include "ZelCore/Models/ServerReply.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/flightstatus/FlightDetailShared.h"
#include "app/storage/LocalDataManager.h"
#include "app/ticket/TicketCalls.h"
#include "app/ticket/TicketDetailCell.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UILabel+qorinLabel.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/ZelToolBar.h"
#include "ns/Log.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(FlightDetailViewController, [](auto& c) {
    using S = FlightDetailViewController;
    // Anything but a dictionary is stored as a nil value, so later lookups start from either a
    // dictionary or nil, never from a string or an array.
    c.property(
         "ticketInfo", [](const S& s) { return s.ticketInfo(); },
         [](S& s, const ns::Value& v) { s.setTicketInfo(v.isDictionary() ? v : ns::Value()); })
        .input();
    c.property(
         "isInternational", [](const S& s) { return s.isInternational(); },
         [](S& s, bool on) { s.setIsInternational(on); })
        .input();
    // A value that is not a string clears the number instead of being converted; flightDate below
    // follows the same rule.
    c.property(
         "delegateTel", [](const S& s) { return s.delegateTel(); },
         [](S& s, const ns::Value& v) { s.setDelegateTel(v.isString() ? v.asString() : std::string()); })
        .input();
    c.property(
         "isFromNeighbor", [](const S& s) { return s.isFromNeighbor(); },
         [](S& s, bool on) { s.setIsFromNeighbor(on); })
        .input();
    c.property(
         "flightDate", [](const S& s) { return s.flightDate(); },
         [](S& s, const ns::Value& v) { s.setFlightDate(v.isString() ? v.asString() : std::string()); })
        .input();
})

using flight_detail::str;

namespace flight_detail {

double sy() { return ZelScreenMetrics::scaleY(); }
double ws(double v) { return ZelScreenMetrics::length320(v); }
// By the rule in the shared header, a 375 by 667 screen gives a factor of 375 / 320 = 1.171875, so
// a 40-point row becomes 46.875 points; on a screen less than 667 high it stays 40.
double ts(double v) { return v * sy(); }

// A number of a cabin entry as text; "--" when missing, empty or zero.
std::string numberText(const ns::Value& v) {
    // The original text is returned rather than a reformatted number, so the digits appear just as
    // the record has them. Callers compare the result with "--" to detect a missing value.
    if (v.isNil()) return "--";
    const std::string t = v.stringValue();
    if (t.empty() || v.doubleValue() == 0) return "--";
    return t;
}

}  // namespace flight_detail

namespace fd = flight_detail;

std::shared_ptr<FlightDetailViewController> FlightDetailViewController::createWithTicketInfo(
    const ns::Value& ticketInfo) {
    // The remaining inputs, isInternational and isFromNeighbor above all, have to be set on the
    // returned page before its view loads, because viewDidLoad reads them once to choose the
    // layout, the requests and the search button.
    auto page = std::make_shared<FlightDetailViewController>();
    page->init();
    page->initWithTicketInfo(ticketInfo);
    return page;
}

// Only stores the record. Nothing is redrawn, so a record set after the view has loaded shows up
// only with the next rebuild or table reload.
void FlightDetailViewController::initWithTicketInfo(const ns::Value& ticketInfo) { ticketInfo_ = ticketInfo; }

bool FlightDetailViewController::send(const ns::Value& api, const ns::Value& params, long loadingType) {
    // The page passes itself along with the call, and the outcome comes back through the
    // serviceDid... methods below.
    return flightsearch::invoke(api, params, self<FlightDetailViewController>(), loadingType);
}

void FlightDetailViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    auto me = self<FlightDetailViewController>();
    std::string from, to;
    // The title names the ends of the whole route: with legs A to B and B to C it reads A-C. A
    // code without a city name leaves its side of the dash blank.
    if (isInternational_) {
        const ns::Value& l = legs();
        if (l.count() > 0) {
            from = str(l[0]["departureAirport"]);
            to = str(l[l.count() - 1]["arrivalAirport"]);
        }
    } else {
        from = str(ticketInfo_["pbegcode"]);
        to = str(ticketInfo_["pendcode"]);
    }
    setTitle(LocalDataManager::getCityNameByCode(from).value_or("") + "-" +
             LocalDataManager::getCityNameByCode(to).value_or(""));
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &FlightDetailViewController::back)));
    if (!isFromNeighbor_)
        navigationItem()->setRightBarButtonItem(
            qorinBarButton::defaultBarButtonItem("搜索", zelAction(me, &FlightDetailViewController::searchTicket)));

    if (isInternational_) {
        // The first build runs without stop data, so cards and fares are visible before any reply,
        // and remain so if none arrives.
        initInternationalUI(ns::Value());
        internationalStopData_ = ns::Value::emptyDictionary();
        // Only legs with at least one stop cause a request. Their replies are told apart later by
        // flight number, so the order in which they arrive does not matter.
        for (const auto& leg : legs().asArray())
            if (ticket::intOf(leg["stop"]) > 0)
                send(ticket::stopDetailApi(),
                     ns::Value::dictionary({{"flyno", str(leg["flightNo"])}, {"flydate", str(leg["flightDate"])}}), 0);
    } else {
        initNationalUI(ns::Value());
        // The domestic date goes through withoutDateMarks before it is sent, whereas a leg's
        // flightDate above is sent as it stands.
        if (ticket::intOf(ticketInfo_["stop"]) > 0)
            send(ticket::stopDetailApi(),
                 ns::Value::dictionary({{"flyno", str(ticketInfo_["pflynum"])},
                                        {"flydate", fd::withoutDateMarks(str(ticketInfo_["pflydate"]))}}),
                 0);
    }

    const double W = ZelScreenMetrics::screenWidth(), H = ZelScreenMetrics::screenHeight();
    toolBar_ = ZelToolBar::create();
    // On a 667-point screen the bar starts at 667 - 64 - 49 = 554.
    toolBar_->initWithFrame({0, H - 64 - 49, W, 49});
    // Titles, images and highlighted images belong together by position, so an entry added or
    // moved in one list must change in all three.
    toolBar_->setAryTitle({"电话预定", "航空公司", "分享"});
    toolBar_->setAryImage({"tab_phone.png", "tab_airline.png", "tab_share.png"});
    toolBar_->setAryHighlightImage({"tab_phone_h.png", "tab_airline_h.png", "tab_share_h.png"});
    toolBar_->setTarget(me, &FlightDetailViewController::toolBarClicked);
    view()->addSubview(toolBar_);
}

void FlightDetailViewController::back() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

ui::ScrollViewPtr FlightDetailViewController::freshContentView(double height) {
    // The old scroll view goes with everything inside it, so its scroll position is lost. Only
    // cards_ is emptied here; the two layout methods that call this must refill it and replace the
    // cabin views, the index and the leg switch themselves.
    if (contentView_) contentView_->removeFromSuperview();
    contentView_ = ui::ScrollView::create();
    contentView_->initWithFrame({0, 0, ZelScreenMetrics::screenWidth(), height});
    // Under the tool bar, which is added once, after the first build.
    if (toolBar_)
        view()->insertSubviewBelowSubview(contentView_, toolBar_.get());
    else
        view()->addSubview(contentView_);
    cards_.clear();
    return contentView_;
}

ui::ViewPtr FlightDetailViewController::cabinsView(const ns::Value& cabins, const cg::Rect& frame) {
    // The height in the frame is provisional for a table, since the row count callback resizes it
    // to fit its rows. The label for an empty list takes only origin and width from the frame and
    // sets its own height.
    if (cabins.count() > 0) {
        auto table = ui::TableView::create();
        table->initWithFrame(frame, ui::TableViewStyle::Plain);
        auto me = self<FlightDetailViewController>();
        table->setDelegate(me);
        table->setDataSource(me);
        // The surrounding scroll view moves the table together with the cards, so the table must
        // not scroll by itself.
        table->setScrollEnabled(false);
        return table;
    }
    auto label = qorinLabel::labelWithRect({frame.origin.x, frame.origin.y, frame.size.width, fd::ts(20)}, 0, 14);
    label->setText(kNoCabinText);
    label->setTextColor(qorinColor::hexColor("#454545"));
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

void FlightDetailViewController::initNationalUI(const ns::Value& stopData) {
    // The 114 points end the content one point above the tool bar: 553 against 554 on a 667-point
    // screen.
    auto content = freshContentView(ZelScreenMetrics::screenHeight() - 114);
    auto card = nationalCard(stopData);
    const double h = card->frame().size.height;
    const ns::Value& cabins = ticketInfo_["pcabinInfos"];
    ui::ViewPtr below;
    if (cabins.count() > 0) {
        const double top = h + fd::ts(15);
        below = cabinsView(cabins, {fd::ws(10), top, fd::ws(300), content->frame().size.height - top});
    } else {
        below = cabinsView(cabins, AdaptiveRectMake(10, h + 15, 300, 20));
    }
    // The card is added after the cabin view, so it lies on top where the two overlap.
    content->addSubview(below);
    content->addSubview(card);
    cards_ = {card};
    flightTypeInfoViewArray_ = {below};
    flightTypeInfoViewIndex_ = 0;
    // A domestic flight has a single cabin view and index 0, so there is no switch to keep.
    legSwitch_.reset();
}

void FlightDetailViewController::initInternationalUI(const ns::Value& stopData) {
    auto content = freshContentView(ZelScreenMetrics::screenHeight() - fd::ts(114));
    const auto& list = legs().asArray();
    // Starts as an empty rectangle for the first card; after that each card receives the frame of
    // the one before it, which stacks them in leg order.
    cg::Rect last;
    std::vector<ui::ImageViewPtr> made;
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto card = airLineView(list[i], last, stopData, static_cast<long>(i));
        content->addSubview(card);
        made.push_back(card);
        last = card->frame();
    }
    cards_ = made;
    flightTypeInfoViewArray_.clear();
    // Every rebuild returns to the first leg, also when a stop-over reply arrives after another
    // leg was chosen. The new switch is set to segment 0 to match.
    flightTypeInfoViewIndex_ = 0;
    legSwitch_.reset();
    const double bottom = last.origin.y + last.size.height;
    if (list.size() >= 2) {
        std::vector<ui::SegmentedControl::Item> items;
        for (std::size_t i = 0; i < list.size(); ++i) items.emplace_back("第" + std::to_string(i + 1) + "程");
        legSwitch_ = ui::SegmentedControl::createWithItems(items);
        const bool two = list.size() == 2;
        // Both widths are centred on the 320-point layout: 59 + 202 + 59 and 30 + 260 + 30.
        legSwitch_->setFrame({fd::ws(two ? 59 : 30), bottom + fd::ts(10), fd::ws(two ? 202 : 260), fd::ts(34)});
        legSwitch_->setSelectedSegmentIndex(0);
        legSwitch_->setTintColor(qorinColor::hexColor("#53ab3a"));
        zelAddAction(*legSwitch_, zelAction(self<FlightDetailViewController>(), &FlightDetailViewController::segmentAction),
                     ui::ControlEventValueChanged);
        content->addSubview(legSwitch_);
    }
    // With a switch, 54 is the gap of 10 above it, its height of 34 and another 10 below; without
    // one, only the gap of 10 remains.
    const double top = bottom + fd::ts(legSwitch_ ? 54 : 10);
    // One view per leg, in leg order, so that a segment index is also the index of the view and of
    // the leg. Only the first is put on the page; segmentAction swaps in the others.
    for (const auto& leg : list) {
        const ns::Value& cabins = leg["cabinInfos"];
        flightTypeInfoViewArray_.push_back(
            cabinsView(cabins, {fd::ws(10), top, fd::ws(300), cabins.count() > 0 ? fd::ts(200) : fd::ts(20)}));
    }
    if (!flightTypeInfoViewArray_.empty()) content->addSubview(flightTypeInfoViewArray_.front());
}

void FlightDetailViewController::segmentAction(ui::SegmentedControl& sender) {
    // The old view has to be removed before the index changes, as the index is the only record of
    // which view is showing. The range checks cover a control with no segment selected and an
    // empty list.
    if (flightTypeInfoViewIndex_ >= 0 && flightTypeInfoViewIndex_ < static_cast<long>(flightTypeInfoViewArray_.size()))
        flightTypeInfoViewArray_[static_cast<std::size_t>(flightTypeInfoViewIndex_)]->removeFromSuperview();
    flightTypeInfoViewIndex_ = sender.selectedSegmentIndex();
    if (flightTypeInfoViewIndex_ >= 0 && flightTypeInfoViewIndex_ < static_cast<long>(flightTypeInfoViewArray_.size())) {
        const auto& shown = flightTypeInfoViewArray_[static_cast<std::size_t>(flightTypeInfoViewIndex_)];
        contentView_->addSubview(shown);
        // The rows come from the leg at the current index, so the reload must follow the index
        // change; it makes the table ask again for its own leg's cabins and resize to them.
        if (auto table = std::dynamic_pointer_cast<ui::TableView>(shown)) table->reloadData();
    }
}

// ---- cabins ----

const ns::Value& FlightDetailViewController::shownCabins() const {
    // Returns a reference into ticketInfo_, so it must not be held across a change of the record.
    if (!isInternational_) return ticketInfo_["pcabinInfos"];
    return legs()[flightTypeInfoViewIndex_]["cabinInfos"];
}

long FlightDetailViewController::tableViewNumberOfRowsInSection(ui::TableView& table, long) {
    const long rows = static_cast<long>(shownCabins().count());
    auto f = table.frame();
    // Asking for the row count also sets the layout. With five cabins at an unscaled 40 points, a
    // table at y = 300 becomes 200 high and the scrollable content 300 + 200 + 10 = 510.
    table.setFrame({f.origin.x, f.origin.y, f.size.width, static_cast<double>(rows) * fd::ts(40)});
    if (contentView_)
        contentView_->setContentSize(
            {contentView_->contentSize().width, f.origin.y + static_cast<double>(rows) * fd::ts(40) + 10});
    return rows;
}

std::optional<double> FlightDetailViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                  const ui::IndexPath&) {
    return fd::ts(40);
}

ui::TableViewCellPtr FlightDetailViewController::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                               const ui::IndexPath& ip) {
    const ns::Value& cabin = shownCabins()[ip.row];
    auto cell = TicketDetailCell::createWithStyle<TicketDetailCell>(ui::TableViewCellStyle::Default, "ticketCabinsInfo");
    cell->setIsIntetnational(isInternational_);
    cell->iconImage()->setImage(ui::Image::imageNamed("searchdetail_buscbabin.png"));
    cell->seatLabel()->setText("舱" + (cabin["code"].isNil() ? std::string("--") : str(cabin["code"])));
    cell->priceLabel()->setText(fd::numberText(cabin["price"]));
    // The same column shows the description for an international cabin and the seat number for a
    // domestic one.
    const ns::Value& remains = isInternational_ ? cabin["description"] : cabin["seatNum"];
    cell->remainsLabel()->setText(remains.isNil() ? std::string("--") : str(remains));
    const std::string discount = fd::numberText(cabin["discount"]);
    // A discount of 8.5 reads "(8.5折)", while a missing one stays a bare "--" without brackets or
    // unit.
    cell->discountLabel()->setText(discount == "--" ? discount : "(" + discount + "折)");
    cell->setUserInteractionEnabled(false);
    // Runs last, once the international flag and all the texts are in place.
    cell->updateCell();
    return cell;
}

// ---- replies ----

void FlightDetailViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->showLoadingWithService(service);
}

namespace flight_detail {
void hideLoading(const std::shared_ptr<ZelService>& service) {
    // A service with a nonzero loading style has its own loading view closed; style 0 or a null
    // service hides the activity indicator instead.
    if (service && service->loadingStyle() != 0)
        LoadingView::getInstance()->hiddenLoading(service);
    else
        LoadingView::getInstance()->hiddenActivityIndicator();
}
}  // namespace flight_detail

void FlightDetailViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // Comes before the null check and the dispatch, so the loading display ends whatever the reply
    // holds.
    fd::hideLoading(service);
    if (!service) return;
    const ns::Value& reply = service->data();
    switch (service->serviceType()) {
    case 85: {
        // A stop-over reply that is no success leaves the cards without their stop.
        const ServerReply r(reply);
        if (!r.succeeded()) break;
        if (isInternational_) {
            const ns::Value& number = r.success()["flyno"];
            if (number.isNil()) break;
            // Replies are collected by flight number, because each rebuild starts from nothing.
            // With two stopping legs, the first reply redraws with one entry and the second with
            // both. A reply without a number cannot be matched to a leg and is dropped above.
            internationalStopData_.set(str(number), r.success());
            initInternationalUI(internationalStopData_);
        } else {
            // A domestic flight has just one stop request, so its reply is used directly and not
            // kept.
            initNationalUI(r.success());
        }
        break;
    }
    // These three handlers get the reply as it came, without the success check made for
    // stop-overs.
    case 128: airTypeSuccess(reply); break;
    case 59: flightStatusByCodeSucceed(reply); break;
    case 125: getAirlineDtailSuccess(reply); break;
    default: break;
    }
}

void FlightDetailViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                            const ns::ErrorPtr&) {
    // A failed stop-over request is only logged; the cards already built stay as they are.
    if (service && service->serviceType() == 85) ns::logDebug("API_TICKETSEARCH_GETSTOP_DETAIL failture\n");
    fd::hideLoading(service);
}

void FlightDetailViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    fd::hideLoading(service);
}
