/*
 * Turns the handed-over flight records into a list that can be sorted and filtered, and opens the
 * detail of a tapped row. The list drawn is ticketInfo; allTicketArray_ and noStopArray_ are the
 * two bases it is refilled from, both set in viewDidLoad. A sort reorders ticketInfo alone, while
 * the stop switch picks a base and applies the order in sortFlag_ again. The table methods read
 * ticketInfo directly, so code that replaces it after loading has to reload the table too.
 * Domestic rows are reused cells, built by buildRow and rewritten by fillRow; international rows
 * are new cells of another class.
 */
#include "app/ticket/NeighborFlightController.h"

#include <cmath>

#include "app/flightstatus/FlightDetailViewController.h"
#include "app/storage/LocalDataManager.h"
#include "app/ticket/SearchTicketResultListViewController.h"
#include "app/ticket/TicketCalls.h"
#include "app/ticket/TicketTransferCell.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UILabel+qorinLabel.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/UserDefaults.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

// Makes the inputs settable by name. An untyped value of the wrong kind is replaced by an empty
// one: a string passed as ticketInfo becomes an empty array, a number passed as delegateTel an
// empty string.
ZEL_DEFINE_CLASS(NeighborFlightController, [](auto& c) {
    using S = NeighborFlightController;
    c.property(
         "ticketInfo", [](const S& s) { return s.ticketInfo; },
         [](S& s, const ns::Value& v) { s.ticketInfo = v.isArray() ? v : ns::Value::emptyArray(); })
        .input();
    c.property(
         "isInternational", [](const S& s) { return s.isInternational; },
         [](S& s, bool on) { s.isInternational = on; })
        .input();
    // Anything but a dictionary leaves a nil value here; viewDidLoad tests routeInfos for an array
    // before taking it as the list.
    c.property(
         "internationalInfo", [](const S& s) { return s.internationalInfo; },
         [](S& s, const ns::Value& v) { s.internationalInfo = v.isDictionary() ? v : ns::Value(); })
        .input();
    c.property(
         "delegateTel", [](const S& s) { return s.delegateTel; },
         [](S& s, const ns::Value& v) { s.delegateTel = v.isString() ? v.asString() : std::string(); })
        .input();
})

using ticket::str;

namespace neighbor_flight {
// Key and direction of the order codes 0-4.
const std::pair<const char*, long> kOrders[] = {{"时间", 1}, {"时间", 2}, {"价格", 1}, {"价格", 2}, {"航空公司", 0}};

// The divisor is written as a double because 115 / 255 in integers would give 0, which is black.
const ui::Color kGrey = ui::Color::colorWithRed(115 / 255.0, 115 / 255.0, 115 / 255.0, 1);
const ui::Color kDark = ui::Color::colorWithRed(38 / 255.0, 38 / 255.0, 38 / 255.0, 1);
const ui::Color kGreen = ui::Color::colorWithRed(98 / 255.0, 165 / 255.0, 39 / 255.0, 1);
const ui::Color kOrange = ui::Color::colorWithRed(244 / 255.0, 90 / 255.0, 30 / 255.0, 1);

// The tags are the only link between buildRow, which sets them, and fillRow, which looks the views
// up again. Within one row each must stay unique, or a lookup could return the wrong view.
enum Tag : long {
    kLogo = 121, kTitle = 122, kDeparture = 123, kArrival = 124, kDeptPort = 125, kArrPort = 126,
    kNextDay = 128, kYen = 129, kPrice = 130, kDiscount = 131, kCabin = 132, kOnTime = 133,
    kOnTimeCaption = 134, kStatus = 135, kStop = 137, kCheckin = 138, kArrow = 139,
};

// Vertical scale for sizes in design units that do not pass through AdaptiveRectMake: the row
// heights and the frames of the table and the bottom bar.
double sy() { return ZelScreenMetrics::scaleY(); }
ui::FontPtr font(double size) { return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(size)); }
ui::FontPtr bold(double size) { return ui::Font::boldSystemFontOfSize(ZelScreenMetrics::fontSize320(size)); }

// Takes a domestic record or a single leg of a route, as both carry the number under the same key;
// 0 counts as not stopping.
bool stops(const ns::Value& record) { return ticket::intOf(record["stop"]) > 0; }

ui::LabelPtr label(const cg::Rect& frame, ui::FontPtr f, const ui::Color& colour, long tag) {
    auto l = ui::Label::createWithFrame(frame);
    l->setFont(std::move(f));
    l->setTextColor(colour);
    l->setBackgroundColor(ui::Color::clearColor());
    l->setHighlightedTextColor(ui::Color::whiteColor());
    l->setTag(tag);
    return l;
}
ui::ImageViewPtr image(const cg::Rect& frame, const char* name, long tag) {
    auto v = ui::ImageView::createWithFrame(frame);
    v->setImage(ui::Image::imageNamed(name));
    v->setTag(tag);
    return v;
}

// The subviews of a new domestic row, each found again by its tag.
void buildRow(ui::View& content) {
    auto add = [&content](const ui::ViewPtr& v) { content.addSubview(v); };
    add(image(AdaptiveRectMake(20, 8, 14, 14), "morenairline.png", kLogo));
    add(label(AdaptiveRectMake(35, 6, 190, 20), bold(14), kDark, kTitle));
    add(label(AdaptiveRectMake(37, 31, 37, 15), font(12), kGrey, kDeparture));
    add(label(AdaptiveRectMake(37, 46, 37, 15), font(12), kGrey, kArrival));
    add(label(AdaptiveRectMake(92, 31, 107, 15), font(12), kGrey, kDeptPort));
    add(label(AdaptiveRectMake(92, 46, 107, 15), font(12), kGrey, kArrPort));
    add(image(AdaptiveRectMake(74, 48, 13, 12.5), "searchlist_tomorrow.png", kNextDay));
    add(label(AdaptiveRectMake(198, 29, 9, 17), font(14), kGrey, kYen));
    add(label(AdaptiveRectMake(208, 27, 50, 20), bold(16), kOrange, kPrice));
    add(label(AdaptiveRectMake(250, 29, 50, 20), font(12), kGrey, kDiscount));
    auto cabin = label(AdaptiveRectMake(200, 47, 90, 12), font(12), kGrey, kCabin);
    cabin->setTextAlignment(ui::TextAlignment::Right);
    add(cabin);
    add(label(AdaptiveRectMake(257, 8, 58, 15), bold(14), kGreen, kOnTime));
    auto caption = label(AdaptiveRectMake(210, 8, 55, 15), bold(13), kDark, kOnTimeCaption);
    // Takes back the white highlight colour that label() gives, so this caption has none of its
    // own.
    caption->setHighlightedTextColor(std::nullopt);
    add(caption);
    // Starts without a size; fillRow gives it a frame when the record has a status.
    add(label(cg::Rect(), bold(14), kGreen, kStatus));
    add(image(AdaptiveRectMake(194, 10, 13, 12.5), "searchlist_stop.png", kStop));
    add(image(AdaptiveRectMake(174, 10, 13.5, 12.5), "searchlist_checkin.png", kCheckin));
    add(image(AdaptiveRectMake(300, 28.5, 10, 15), "left_arrow.png", kArrow));
}

// Gives null both when no view has the tag and when the view is of another type, so callers test
// the result before using it.
template <class T>
std::shared_ptr<T> tagged(ui::View& content, long tag) {
    return std::dynamic_pointer_cast<T>(content.viewWithTag(tag));
}

// The width the label's text takes on one line.
double fittedWidth(ui::Label& l) { return l.text().empty() ? 0 : l.sizeThatFits({0, 0}).width; }

// Writes every field even where the record lacks a value, because a reused cell still shows the
// texts and marks of its former row. A condition that skipped a field instead of blanking or
// hiding it would leave the old flight's data on screen.
void fillRow(ui::View& content, const ns::Value& r) {
    auto text = [&content](long tag, const std::string& t) {
        if (auto l = tagged<ui::Label>(content, tag)) l->setText(t);
    };
    // The airline code doubles as the image name; a code without a picture gets the general
    // airline icon.
    auto logo = ui::Image::imageNamed(str(r["paircorpperfix"]));
    if (auto v = tagged<ui::ImageView>(content, kLogo)) v->setImage(logo ? logo : ui::Image::imageNamed("morenairline.png"));
    text(kTitle, str(r["paircorp"]) + "(" + str(r["pflynum"]) + ") " + str(r["pflytype"]));
    text(kDeparture, str(r["pbegtime"]));
    text(kArrival, str(r["pendtime"]));
    text(kDeptPort, str(r["pbegairport"]) + str(r["pbegterm"]));
    text(kArrPort, str(r["pendairport"]) + str(r["pendterm"]));
    // A plus sign in arrad brings up the next-day icon; a value without one, or an empty one,
    // hides it.
    if (auto v = content.viewWithTag(kNextDay)) v->setHidden(str(r["arrad"]).find('+') == std::string::npos);

    // An empty result means there is no fare to show, and the currency sign then goes blank too so
    // that it does not stand alone.
    const std::string price = ticket::shownPrice(str(r["pprice"]));
    const bool noPrice = price.empty();
    text(kPrice, noPrice ? "" : price);
    text(kYen, noPrice ? "" : "¥");
    // Full price wins over a discount: base 980 with a shown price of 980 gives the full-price
    // mark whatever pdiscount holds. Otherwise a pdiscount of 8.5 passes, as its whole part 8 is
    // under 10, and is shown as it came; empty, 0, 0.0 and 10 leave the mark blank.
    const std::string base = str(r["baseprice"]), discount = str(r["pdiscount"]);
    std::string mark;
    if (!base.empty() && base == price)
        mark = "(全价)";
    else if (!(discount.empty() || discount == "0" || discount == "0.0") && r["pdiscount"].intValue() < 10)
        mark = "(" + discount + "折)";
    text(kDiscount, mark);

    // The price block hangs from x 290: discount, then price, then "¥".
    auto d = tagged<ui::Label>(content, kDiscount);
    auto p = tagged<ui::Label>(content, kPrice);
    auto y = tagged<ui::Label>(content, kYen);
    // Runs after the texts are set, as each frame needs the widths to its right. At a scale of 1
    // with widths 40, 30 and 9, the discount spans 250 to 290, the price 218 to 248 and the sign
    // 207 to 216. Without a discount both gaps drop out: the price ends at 290 and the sign ends
    // where the price begins, at 260.
    if (d && p && y) {
        const double right = ZelScreenMetrics::length320(290), gap = ZelScreenMetrics::length320(2);
        const double dw = fittedWidth(*d);
        auto df = d->frame();
        d->setFrame({right - dw, df.origin.y, dw, df.size.height});
        const double pw = fittedWidth(*p);
        auto pf = p->frame();
        const double pRight = dw > 0 ? right - dw - gap : right;
        p->setFrame({pRight - pw, pf.origin.y, pw, pf.size.height});
        const double yw = fittedWidth(*y);
        auto yf = y->frame();
        const double yRight = pRight - pw - (dw > 0 ? gap : 0);
        y->setFrame({yRight - yw, yf.origin.y, yw, yf.size.height});
    }
    text(kCabin, str(r["minipriceCabinCode"]));
    const std::string onTime = str(r["ontimeperformance"]);
    text(kOnTime, onTime);
    text(kOnTimeCaption, onTime.empty() ? "" : "准点率：");
    const std::string status = str(r["status"]);
    // The status line lies below the other texts, from 70 to 85, and fits only because
    // tableViewHeightForRowAtIndexPath makes a row with a status 90 high instead of 72. Both test
    // the same field and have to agree.
    if (auto s = tagged<ui::Label>(content, kStatus)) {
        s->setText(status);
        s->setFrame(status.empty() ? cg::Rect() : AdaptiveRectMake(37, 70, 260, 15));
    }
    // Centres the 15 high arrow in the row: (72 - 15) / 2 is 28.5 without a status, (90 - 15) / 2
    // is 37.5 with one. A change of the row heights has to be repeated here.
    if (auto a = content.viewWithTag(kArrow)) a->setFrame(AdaptiveRectMake(300, status.empty() ? 28.5 : 37.5, 10, 15));
    if (auto v = content.viewWithTag(kStop)) v->setHidden(!stops(r));
    if (auto v = content.viewWithTag(kCheckin)) v->setHidden(r["pcanCheckin2"].intValue() != 1);
}
}  // namespace neighbor_flight

namespace nf = neighbor_flight;

// A code outside the titles gives an empty string. The cast to an unsigned index is reached only
// after negative codes are ruled out.
std::string NeighborFlightController::orderTitle(long code) {
    const auto& titles = SearchTicketResultListViewController::sortTitles();
    return code >= 0 && code < static_cast<long>(titles.size()) ? titles[static_cast<std::size_t>(code)] : std::string();
}

// Hours times 100 plus minutes is no count of minutes, but it keeps the order of the day, which is
// what sorting needs: "09:50" gives 950 and "10:05" gives 1005.
long NeighborFlightController::subTime(const std::string& time) {
    // The length is checked first because substr throws when it starts past the end. A missing
    // part counts as 0, so an empty time gives 0 and sorts as midnight. The minutes start at 3 to
    // step over the colon.
    auto part = [&time](std::size_t at) { return at < time.size() ? ns::Value(time.substr(at, 2)).intValue() : 0; };
    return part(0) * 100L + part(3);
}

// Works in two steps: the keys yield a list of positions, and inOrder then builds the result from
// them. The input is left as it is, so a base array can be passed in directly.
std::optional<ns::Value> NeighborFlightController::sortWithConditionOne(const std::string& one, long two,
                                                                        const ns::Value& sortArray) {
    const ns::Array& list = sortArray.asArray();
    std::vector<std::size_t> order;
    if ((one == "时间" || one == "价格") && (two == 1 || two == 2)) {
        // The fare list's order: every time is a key, a price only when the row shows one.
        std::vector<std::optional<long>> keys;
        keys.reserve(list.size());
        for (const auto& record : list)
            keys.push_back(one == "时间" ? subTime(str(record["pbegtime"])) : ticket::amountOf(str(record["pprice"])));
        // The last argument asks for descending order; the test above has already limited the
        // direction to 1 or 2.
        order = ticket::orderOfKeys(keys, two == 2);
    } else if (one == "航空公司") {
        // A record whose code is not a string is passed on as a missing code, which keeps it apart
        // from one with an empty code.
        std::vector<std::optional<std::string>> codes;
        codes.reserve(list.size());
        for (const auto& record : list)
            codes.push_back(record["paircorpperfix"].isString() ? std::optional(str(record["paircorpperfix"]))
                                                                : std::nullopt);
        order = ticket::orderOfAirlines(codes);
    } else {
        return std::nullopt;
    }
    return ns::Value(ticket::inOrder(list, order));
}

// One stopping leg is enough to drop a whole route, while a route with no legs stays. The order of
// the kept items does not change, so a sorted list gives a sorted result.
ns::Value NeighborFlightController::filterNoStopArray(const ns::Value& list) const {
    ns::Array out;
    for (const auto& item : list.asArray()) {
        bool stopping = false;
        if (isInternational)
            for (const auto& leg : item["legInfos"].asArray()) stopping = stopping || nf::stops(leg);
        else
            stopping = nf::stops(item);
        if (!stopping) out.push_back(item);
    }
    return ns::Value(std::move(out));
}

// In domestic mode the first record speaks for the list, since the flights share a day. It follows
// whatever ticketInfo holds at the time of the call.
std::string NeighborFlightController::listDate() const {
    if (isInternational) return str(internationalInfo["flightDate"]);
    return ticket::dashedDate(str(ticketInfo[0]["pflydate"]));
}

// The order of steps matters: the title is read from the input, then the list is put in its final
// form, then the two bases are taken from it, and the bars come last because the count, the date
// and the table read the finished list.
void NeighborFlightController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    auto me = self<NeighborFlightController>();
    std::string from, to;
    if (isInternational) {
        // The routes carry airports in their legs, not city codes of their own.
        const ns::Value& legs = internationalInfo["routeInfos"][0]["legInfos"];
        from = str(legs[0]["departureAirport"]);
        // The route ends where its last leg ends: legs from A to B and from B to C give A and C
        // for the title. The count is tested because without legs there is no last index.
        to = legs.count() > 0 ? str(legs[legs.count() - 1]["arrivalAirport"]) : std::string();
    } else {
        from = str(ticketInfo[0]["pbegcode"]);
        to = str(ticketInfo[0]["pendcode"]);
    }
    // A code without a known city leaves its side of the dash empty.
    setTitle(LocalDataManager::getCityNameByCode(from).value_or("") + "-" +
             LocalDataManager::getCityNameByCode(to).value_or(""));
    sortFlag_ = 0;
    if (isInternational) {
        // The routes replace whatever was passed in as ticketInfo, so that counting, filtering and
        // the table work the same way in both modes.
        ticketInfo = internationalInfo["routeInfos"].isArray() ? internationalInfo["routeInfos"] : ns::Value::emptyArray();
        allTicketArray_ = ticketInfo;
    } else {
        // The button has to exist before the order is applied below, which writes the title of
        // that order onto it.
        navigationItem()->setRightBarButtonItem(
            qorinBarButton::defaultBarButtonItem(orderTitle(0), zelAction(me, &NeighborFlightController::sort)));
        // With nothing stored the order stays at code 0, time ascending. Applying it also writes
        // it back, so the default is filled in on first use.
        const ns::Value stored = ns::UserDefaults::standardUserDefaults()->objectForKey(kSortIndexKey);
        if (!stored.isNil()) sortFlag_ = stored.intValue();
        actionSheetClickListenerWithIndex(sortFlag_);
        // Taken after the sort, so this base and the one filtered from it start in the stored
        // order.
        allTicketArray_ = ticketInfo;
    }
    noStopArray_ = filterNoStopArray(allTicketArray_);
    buildBars();
}

void NeighborFlightController::buildBars() {
    auto me = self<NeighborFlightController>();
    const double W = ZelScreenMetrics::screenWidth(), H = ZelScreenMetrics::screenHeight();
    auto top = ui::View::createWithFrame(AdaptiveRectMake(0, 0, 320, 40));
    top->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(top);
    const double barH = top->frame().size.height;
    // The rect is made with no height, to get the scaled position and width, and then takes the
    // full height of the bar.
    auto blackLabel = [&](double x, double w, double size) {
        auto l = ui::Label::createWithFrame(AdaptiveRectMake(x, 0, w, 0));
        auto f = l->frame();
        l->setFrame({f.origin.x, 0, f.size.width, barH});
        l->setFont(nf::font(size));
        l->setTextColor(ui::Color::blackColor());
        l->setBackgroundColor(ui::Color::clearColor());
        return l;
    };
    statInfo_ = blackLabel(10, 170, 14);
    top->addSubview(statInfo_);
    // Needs statInfo_ to be in place, as updateCount does nothing without the label.
    updateCount();
    auto caption = blackLabel(179, 80, 14);
    caption->setText("查看经停");
    top->addSubview(caption);
    // The five frames follow the order of the five images. The two button frames mirror each
    // other: one starts at -3, the other ends at 33 + 38 = 71, so each reaches 3 beyond the 68
    // wide control.
    stopSwitch_ = CustomizeSegmentControl::createWithFrame(
        AdaptiveRectMake(240, 2, 68, 36),
        {"ticketsearch_segment_border.png", "ticketsearch_inner_bg_on.png", "ticketsearch_inner_bg_off.png",
         "ticketsearch_segment_button_on.png", "ticketsearch_segment_button_off.png"},
        {{0, 4, 68, 25}, {0, 4, 68, 25}, {0, 4, 68, 25}, {33, 0, 38, 36}, {-3, 0, 38, 36}}, true, me);
    top->addSubview(stopSwitch_);
    auto line = ui::ImageView::createWithFrame(AdaptiveRectMake(0, 39, 320, 2));
    line->setImage(ui::Image::imageNamed("searchdetail_separateline.png"));
    top->addSubview(line);

    auto legend = ui::ImageView::createWithFrame(AdaptiveRectMake(0, 40, 320, 20));
    legend->setImage(ui::Image::imageNamed("searchlist_headbg.png"));
    view()->addSubview(legend);
    // Frames are kept here in design units and scaled only in the loop below, so both legends can
    // be written as plain tables.
    struct Sign {
        const char* image;
        cg::Rect icon;
        const char* text;
        cg::Rect label;
    };
    const std::vector<Sign> domestic = {
        {"searchlist_checkin.png", {20, 4, 13.5, 12.5}, "航班可手机值机", {40, 0, 140, 20}},
        {"searchlist_stop.png", {140, 4, 13, 12.5}, "航班有经停", {160, 0, 100, 20}},
        {"searchlist_tomorrow.png", {240, 4, 13, 12.5}, "次日", {260, 0, 100, 20}},
    };
    // International rows have no check-in sign, and they mark the number of days between departure
    // and arrival instead of just the next day.
    const std::vector<Sign> international = {
        {"searchlist_stop.png", {30, 4, 13, 12.5}, "航班有经停", {50, 0, 100, 20}},
        {"searchlist_otherday.png", {189, 4, 13, 12.5}, "相隔天数", {210, 0, 100, 20}},
    };
    for (const auto& s : isInternational ? international : domestic) {
        auto icon = ui::ImageView::createWithFrame(AdaptiveRectMake(s.icon.origin.x, s.icon.origin.y, s.icon.size.width,
                                                                    s.icon.size.height));
        icon->setImage(ui::Image::imageNamed(s.image));
        legend->addSubview(icon);
        auto l = ui::Label::createWithFrame(
            AdaptiveRectMake(s.label.origin.x, s.label.origin.y, s.label.size.width, s.label.size.height));
        l->setText(s.text);
        l->setFont(nf::font(12));
        l->setTextColor(ui::Color::blackColor());
        l->setBackgroundColor(ui::Color::clearColor());
        legend->addSubview(l);
    }

    tableView_ = ui::TableView::create();
    // The table starts below the 40 high bar and the 20 high legend. Its height of H - 174 puts
    // its end at H - 114, one unit above the bottom bar at H - 113; the numbers have to change
    // together.
    tableView_->initWithFrame({0, 60 * nf::sy(), W, H - 174 * nf::sy()}, ui::TableViewStyle::Plain);
    tableView_->setDataSource(me);
    tableView_->setDelegate(me);
    view()->addSubview(tableView_);

    auto bottom = ui::View::createWithFrame({0, H - 113 * nf::sy(), ZelScreenMetrics::length320(320), 49 * nf::sy()});
    // A picture of this bar's own, dark enough for the white date on it.
    if (auto pattern = ui::Image::imageNamed("neighborflight_bar_bg.png"))
        bottom->setBackgroundColor(ui::Color::colorWithPatternImage(pattern));
    view()->addSubview(bottom);
    // Also adds the label to the bottom bar, so callers only keep the result.
    auto white = [&](const cg::Rect& r, const std::string& text) {
        auto l = ui::Label::createWithFrame(r);
        l->setTextAlignment(ui::TextAlignment::Center);
        l->setTextColor(ui::Color::whiteColor());
        l->setBackgroundColor(ui::Color::clearColor());
        l->setFont(nf::font(16));
        l->setText(text);
        bottom->addSubview(l);
        return l;
    };
    const std::string date = listDate();
    weekLabel_ = white(AdaptiveRectMake(130, 10, 60, 15), qorinUIViewController::weekFromDate(date).value_or(""));
    dateLabel_ = white(AdaptiveRectMake(110, 28, 100, 15), date);
}

void NeighborFlightController::updateCount() {
    if (statInfo_) statInfo_->setText("共" + std::to_string(ticketInfo.count()) + "个结果");
}

// Sorts, remembers and titles, but leaves the table alone: viewDidLoad calls it before the table
// exists, and the sheet handler reloads afterwards.
void NeighborFlightController::actionSheetClickListenerWithIndex(long index) {
    // The code may come from the user defaults, so it is checked before it indexes kOrders.
    // Outside 0 to 4 the list and sortFlag_ stay as they are.
    if (index >= 0 && index <= 4) {
        sortFlag_ = index;
        const auto& [one, two] = nf::kOrders[index];
        if (auto sorted = sortWithConditionOne(one, two, ticketInfo)) ticketInfo = *sorted;
    }
    auto defaults = ns::UserDefaults::standardUserDefaults();
    defaults->setObject(ns::Value(index), kSortIndexKey);
    defaults->synchronize();
    // The title is changed only when the item's custom view really is a button; otherwise nothing
    // happens.
    if (auto item = navigationItem()->rightBarButtonItem())
        if (auto b = std::dynamic_pointer_cast<ui::Button>(item->customView()))
            b->setTitle(orderTitle(index), ui::ControlStateNormal);
}

void NeighborFlightController::sort() {
    auto sheet = ui::ActionSheet::createWithTitle("排序", self<NeighborFlightController>(), "取消", std::nullopt,
                                                  SearchTicketResultListViewController::sortTitles());
    // Uses the view's own parent when there is one, and the view itself otherwise.
    sheet->showInView(view()->superview() ? view()->superview() : view().get());
}

// Sheet indexes count from the sheet's own first button, order codes from 0. If the first order
// sits at 1, a tap on 3 gives code 2, price ascending. Cancel changes nothing.
void NeighborFlightController::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long index) {
    if (index == sheet.cancelButtonIndex()) return;
    const long n = index - sheet.firstOtherButtonIndex();
    if (n < 0 || n > 4) return;
    actionSheetClickListenerWithIndex(n);
    if (tableView_) tableView_->reloadData();
}

void NeighborFlightController::customizeSegmentControlChanged(CustomizeSegmentControl& control) {
    // On means flights with stops are included; off takes the filtered base.
    const ns::Value& base = control.isOn() ? allTicketArray_ : noStopArray_;
    ticketInfo = base;
    // The bases keep the order they had at loading, so one picked later has to be sorted again by
    // the current code. Routes keep the order they came in.
    if (!isInternational && sortFlag_ >= 0 && sortFlag_ <= 4) {
        const auto& [one, two] = nf::kOrders[sortFlag_];
        if (auto sorted = sortWithConditionOne(one, two, base)) ticketInfo = *sorted;
    }
    if (tableView_) tableView_->reloadData();
    updateCount();
}

long NeighborFlightController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(ticketInfo.count());
}

std::optional<double> NeighborFlightController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                const ui::IndexPath& ip) {
    const ns::Value& item = ticketInfo[ip.row];
    // Each leg adds 37 to a fixed 30, so a route of two legs is 104 high before scaling.
    if (isInternational) return (37.0 * static_cast<double>(item["legInfos"].count()) + 30) * nf::sy();
    return (str(item["status"]).empty() ? 72.0 : 90.0) * nf::sy();
}

ui::TableViewCellPtr NeighborFlightController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& ip) {
    const ns::Value& item = ticketInfo[ip.row];
    if (isInternational) {
        // A new cell for each call, which is why the arrow can be added here without piling up on
        // a reused one.
        auto cell = TicketTransferCell::create();
        const ns::Value& legs = item["legInfos"];
        cell->updateCellWith(legs);
        // Half the unscaled row height less half the arrow: two legs give 52 - 7.5 = 44.5.
        const double y = std::floor((37.0 * static_cast<double>(legs.count()) + 30) / 2) - 7.5;
        auto arrow = ui::ImageView::createWithFrame({300, y, 10, 15});
        arrow->setImage(ui::Image::imageNamed("left_arrow.png"));
        cell->contentView()->addSubview(arrow);
        return cell;
    }
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    // The subviews are built once per cell; doing it for a reused cell would stack a second set on
    // the first.
    if (!cell) {
        cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, kCellIdentifier);
        nf::buildRow(*cell->contentView());
    }
    nf::fillRow(*cell->contentView(), item);
    return cell;
}

void NeighborFlightController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (ip.row < 0 || ip.row >= static_cast<long>(ticketInfo.count())) return;
    auto detail = FlightDetailViewController::createWithTicketInfo(ticketInfo[ip.row]);
    // All values are handed over before the push, so the detail has them when it comes on screen.
    // The telephone number goes along for international routes only.
    detail->setIsInternational(isInternational);
    if (isInternational) detail->setDelegateTel(delegateTel);
    detail->setIsFromNeighbor(true);
    detail->setFlightDate(listDate());
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}
