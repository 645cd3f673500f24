// The fare-side flight detail's cards: the one card of a domestic flight
// (full or compact, with or without the stop rows) and the card of one leg
// of a route. Frames are on the 320-point design (AdaptiveRectMake).

#include "app/flightstatus/FlightDetailShared.h"
#include "app/flightstatus/FlightDetailViewController.h"
#include "app/storage/CityHelper.h"
#include "app/ticket/TicketCalls.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UILabel+qorinLabel.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"

using flight_detail::str;

namespace flight_detail_cards {

// Channels are fractions of one. The divisor must stay a floating 255.0, since 115 / 255 in
// integers is 0 and would give black.
const ui::Color kGrey = ui::Color::colorWithRed(115 / 255.0, 115 / 255.0, 115 / 255.0, 1);
const ui::Color kGreen = ui::Color::colorWithRed(98 / 255.0, 165 / 255.0, 39 / 255.0, 1);
// As functions, dark and small call hexColor when a card is built, not during static
// initialisation, where the order between source files is not fixed.
ui::Color dark() { return qorinColor::hexColor("#454545"); }
ui::Color small() { return qorinColor::hexColor("#7a7f83"); }

// The rectangle is given in design points and scaled here, so callers pass unscaled numbers. The
// label is already in its parent when returned, and the caller may still adjust it.
ui::LabelPtr label(ui::View& parent, const cg::Rect& r, double size, const ui::Color& colour, const std::string& text,
                   bool bold = false, ui::TextAlignment align = ui::TextAlignment::Left) {
    auto l = qorinLabel::labelWithRect(AdaptiveRectMake(r.origin.x, r.origin.y, r.size.width, r.size.height), size,
                                       colour);
    if (bold) l->setFont(ui::Font::boldSystemFontOfSize(size));
    l->setTextAlignment(align);
    l->setText(text);
    parent.addSubview(l);
    return l;
}
ui::ImageViewPtr picture(ui::View& parent, const cg::Rect& r, const ui::ImagePtr& image) {
    auto v = ui::ImageView::createWithFrame(AdaptiveRectMake(r.origin.x, r.origin.y, r.size.width, r.size.height));
    v->setImage(image);
    parent.addSubview(v);
    return v;
}
ui::ImageViewPtr picture(ui::View& parent, const cg::Rect& r, const char* name) {
    return picture(parent, r, ui::Image::imageNamed(name));
}
// The clear background lets the row under the button show through. The tag is what the handlers of
// a route use to find the leg.
ui::ButtonPtr button(ui::View& parent, const cg::Rect& r, ZelAction action, long tag = 0) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setFrame(AdaptiveRectMake(r.origin.x, r.origin.y, r.size.width, r.size.height));
    b->setBackgroundColor(ui::Color::clearColor());
    b->setTag(tag);
    zelAddAction(*b, std::move(action));
    parent.addSubview(b);
    return b;
}
// Only a nil value becomes dashes here; an empty text stays empty. orDashesIfEmpty also catches
// the empty text.
std::string orDashes(const ns::Value& v) { return v.isNil() ? std::string("--") : str(v); }
std::string orDashesIfEmpty(const ns::Value& v) { return str(v).empty() ? std::string("--") : str(v); }
// An unknown code gives an empty name, so its row shows just the terminal.
std::string airportName(const ns::Value& code) { return CityHelper().findAirportNameByCode(str(code)).value_or(""); }
// The airline's logo by its code, the default one when the bundle has none.
ui::ImagePtr logo(const ns::Value& code) {
    auto image = ui::Image::imageNamed(str(code));
    return image ? image : ui::Image::imageNamed("morenairline.png");
}
bool hasText(const ns::Value& v) { return !str(v).empty(); }

// The date block of "yyyy-MM-dd": month, day and weekday. A date of
// another form shows "--" parts rather than reading past its end.
struct DateLook {
    // All three are design points: blockY places the block on the card, while monthX and weekdayX
    // count from the block's own left edge.
    double blockY, monthX, weekdayX;
    ui::Color day;
};
void dateBlock(ui::View& card, const std::string& date, const DateLook& look) {
    // The length and both dashes are tested before any substr. "2015-03-08" gives month "03" and
    // day "08"; "2015/03/08" fails at position 4 and shows "--月", "--" and no weekday.
    const bool sound = date.size() >= 10 && date[4] == '-' && date[7] == '-';
    auto block = ui::View::createWithFrame(AdaptiveRectMake(5, look.blockY, 150, 150));
    // The block is 150 points wide and reaches under the rows to its right, so it is kept from
    // taking touches.
    block->setUserInteractionEnabled(false);
    card.addSubview(block);
    // The weekday takes one line's height close under the day, and the three sit
    // high enough in the block to stay clear of the rows below it.
    label(*block, {look.monthX, 6, 60, 40}, 16, kGrey, (sound ? date.substr(5, 2) : "--") + "月", false,
          ui::TextAlignment::Center);
    label(*block, {20, 28, 50, 60}, 38, look.day, sound ? date.substr(8, 2) : "--", false, ui::TextAlignment::Center);
    label(*block, {look.weekdayX, 76, 50, 20}, 16, kGrey,
          sound ? qorinUIViewController::weekFromDate(date.substr(0, 10)).value_or("") : "", false,
          ui::TextAlignment::Center);
}

// The first stop of a stop-over reply's data, or nothing.
ns::Value firstStop(const ns::Value& stopData) {
    // A missing, malformed or empty list gives a nil value, which the cards test with exists().
    // Further stops are not shown.
    const ns::Value& stops = stopData["stops"];
    return stops.isArray() && stops.count() > 0 ? stops[0] : ns::Value();
}
// Each part falls back to dashes by itself: time "10:20", port "武汉" and no terminal read
// "10:20在武汉--降落".
std::string landing(const ns::Value& stop) {
    return orDashes(stop["stoparvtime"]) + "在" + orDashes(stop["stoparvport"]) + orDashes(stop["stoparvterm"]) + "降落";
}
std::string takingOff(const ns::Value& stop) {
    return orDashes(stop["stopdeptime"]) + "在" + orDashes(stop["stopdepport"]) + orDashes(stop["stopdepterm"]) + "起飞";
}
// Compares the dates as text, so any difference counts as the next day. An empty arrival date
// counts as the same day.
bool nextDay(const ns::Value& arrad, const ns::Value& depad) { return hasText(arrad) && str(depad) != str(arrad); }

// The departure, arrival and aircraft rows that every card has.
struct Route {
    // The texts come ready to show, with dashes and terminals already put in; routeRows only
    // places them.
    std::string departure, departureAirport, arrival, arrivalAirport, aircraft;
    bool nextDay;
};
// An airport with its terminal: a long name shrinks so the terminal at its end shows.
void airportLabel(ui::View& c, const cg::Rect& r, const ui::Color& colour, const std::string& text) {
    auto l = label(c, r, 15, colour, text);
    // Shrinking stops at 0.75, which is 11.25 points for this 15-point text.
    l->setAdjustsFontSizeToFitWidth(true);
    l->setMinimumScaleFactor(0.75);
}
// These positions are tied to the buttons that both card builders lay on top. The rows at y 22, 62
// and 95 fall inside buttons covering 17 to 49, 52 to 84 and 85 to 117, so a row moved here needs
// its button moved in both places.
void routeRows(ui::View& c, const Route& r) {
    label(c, {105, 22, 39, 17}, 15, dark(), r.departure);
    airportLabel(c, {160, 22, 110, 17}, dark(), r.departureAirport);
    picture(c, {275, 23, 10, 17}, "right_gray_arrow.png");
    // The mark fills 145 to 158, the gap between the time, which ends at 144, and the airport,
    // which starts at 160.
    if (r.nextDay) picture(c, {145, 64, 13, 13}, "searchlist_tomorrow.png");
    label(c, {105, 62, 39, 17}, 15, kGrey, r.arrival);
    airportLabel(c, {160, 62, 110, 17}, kGrey, r.arrivalAirport);
    picture(c, {275, 63, 10, 17}, "right_gray_arrow.png");
    label(c, {105, 95, 100, 13}, 13, kGrey, r.aircraft);
    picture(c, {275, 94, 10, 17}, "right_gray_arrow.png");
}

}  // namespace flight_detail_cards

namespace fdc = flight_detail_cards;

// Builds the card from ticketInfo_ and the stop-over reply. Two choices drive the layout: compact,
// when neither the previous-flight row nor the punctuality row is present, and stopRows. The card
// is returned without being added to a view.
ui::ImageViewPtr FlightDetailViewController::nationalCard(const ns::Value& stopData) {
    using namespace flight_detail_cards;
    const ns::Value& r = ticketInfo_;
    auto me = self<FlightDetailViewController>();
    auto card = ui::ImageView::create();
    card->setFrame(AdaptiveRectMake(8, 10, 304, 250));
    // The buttons are subviews of the card and get no touches while the card's own interaction is
    // off.
    card->setUserInteractionEnabled(true);
    auto& c = *card;

    dateBlock(c, flight_detail::dashedDate(str(r["pflydate"])), {22, 12, 20, kGreen});
    picture(c, {15, 5, 13, 13}, logo(r["paircorpperfix"]));
    label(c, {32, 5, 140, 12}, 13, dark(), orDashes(r["paircorp"]) + "  " + orDashes(r["pflynum"]));
    routeRows(c, {orDashes(r["pbegtime"]), airportName(r["pbegcode"]) + " " + orDashesIfEmpty(r["pbegterm"]),
                  str(r["pendtime"]), airportName(r["pendcode"]) + orDashesIfEmpty(r["pendterm"]),
                  "机型" + orDashes(r["pflytype"]), nextDay(r["arrad"], r["depad"])});

    // Needs both the flag "0" and a status text; the same condition later decides whether the row
    // gets its button.
    const bool previous = str(r["preflightflag"]) == "0" && hasText(r["status"]);
    const bool punctual = hasText(r["ontimeperformance"]);
    const bool compact = !previous && !punctual;
    if (previous) {
        label(c, {22, 124, 58, 13}, 13, dark(), "前序航班:");
        label(c, {80, 124, 80, 13}, 13, kGreen, str(r["status"]), true);
        picture(c, {275, 123, 10, 17}, "right_gray_arrow.png");
    }
    if (punctual) {
        // Punctuality moves right when the previous-flight row shares its line. The value starts
        // 45 points after its caption either way: 157 and 202, or 105 and 150.
        label(c, {previous ? 157.0 : 105.0, 124, 117, 13}, 13, dark(), "准点率:");
        label(c, {previous ? 202.0 : 150.0, 124, previous ? 40.0 : 117.0, 13}, 13, kGreen,
              str(r["ontimeperformance"]), true);
    }
    // Without the optional row everything below moves up: the line goes from 150 to 124 and the
    // first text from 160 to 134.
    const double line = compact ? 124 : 150, first = compact ? 134 : 160, second = compact ? 151 : 181;
    picture(c, {5, line, 294, 1}, "searchdetail_line.png");
    label(c, {22, first, 170, 11}, 12, small(), "飞行" + str(r["pflykilo"]) + "公里," + str(r["pflytime"]));
    // A text of blanks alone counts as missing and shows dashes.
    label(c, {192, first, 100, 11}, 12, small(),
          flight_detail::trimmed(str(r["peat"])).empty() ? std::string("---") : str(r["peat"]));
    label(c, {22, second, 170, 11}, 12, small(), "燃油费¥" + str(r["pyq"]) + ",机建费¥" + str(r["pcn"]));
    // A missing key adds no label, while a false value adds an empty one.
    if (r["pcanCheckin2"].exists())
        label(c, {192, second, 100, 11}, 12, small(), r["pcanCheckin2"].boolValue() ? "可手机值机" : "");

    const ns::Value stop = firstStop(stopData);
    const bool stopRows = stop.exists();
    if (stopRows) {
        // The landing and take-off lines stay 21 points apart in both layouts: 172 and 193, or 202
        // and 223.
        label(c, {22, compact ? 172.0 : 202.0, 60, 11}, 12, small(), "经停详情:");
        label(c, {80, compact ? 172.0 : 202.0, compact ? 170.0 : 200.0, 11}, 12, small(), landing(stop));
        label(c, {compact ? 80.0 : 83.0, compact ? 193.0 : 223.0, compact ? 170.0 : 200.0, 11}, 12, small(),
              takingOff(stop));
        picture(c, {77, 94, 25, 15}, "ticket_detail_stop.png");
    }
    // The buttons lie over the texts they stand for.
    button(c, {77, 17, 260, 32}, zelAction(me, &FlightDetailViewController::getIntoBeginAirpot));
    button(c, {77, 52, 260, 32}, zelAction(me, &FlightDetailViewController::getIntoEndAirpot));
    button(c, {77, 85, 260, 32}, zelAction(me, &FlightDetailViewController::searchAircraft));
    // Starts at y 118, just under the aircraft button's end at 117. It reaches to x 272, so it
    // also covers a punctuality text on the same line.
    if (previous) button(c, {22, 118, 250, 25}, zelAction(me, &FlightDetailViewController::requestPreFlightStutas));

    // Each height leaves room under the last text. The compact card ends its texts at 151 + 11 =
    // 162 and is 180 high; with stop rows they end at 193 + 11 = 204 and it is 220 high.
    const double height = stopRows ? (compact ? 220 : 250) : (compact ? 180 : 206);
    card->setFrame(AdaptiveRectMake(8, 10, 304, height));
    return card;
}

// Builds the card of one leg below the rectangle last. The index must be the leg's position in
// legs(), because the tap handlers look the leg up by it.
ui::ImageViewPtr FlightDetailViewController::airLineView(const ns::Value& leg, const cg::Rect& last,
                                                         const ns::Value& stopData, long index) {
    using namespace flight_detail_cards;
    auto me = self<FlightDetailViewController>();
    const double top = last.origin.y + last.size.height;
    auto card = ui::ImageView::create();
    // The height of 118 just takes in the last button, which ends at 85 + 32 = 117.
    card->setFrame({flight_detail::ws(8), top + flight_detail::ts(10), flight_detail::ws(304), flight_detail::ts(118)});
    card->setUserInteractionEnabled(true);
    auto& c = *card;

    // The leg's date is used as it comes, without the dashedDate step of the domestic card, so it
    // must already be in the dashed form to show.
    dateBlock(c, str(leg["flightDate"]), {12, 17, 30, qorinColor::hexColor("#12542b")});
    picture(c, {15, 5, 13, 13}, logo(leg["airline"]));
    label(c, {32, 5, 140, 12}, 13, dark(), orDashes(leg["airLineShortName"]) + "  " + orDashes(leg["flightNo"]));
    label(c, {175, 6, 100, 10}, 11, kGrey,
          flight_detail::trimmed(str(leg["meal"])).empty() ? std::string("--") : str(leg["meal"]));
    routeRows(c, {orDashes(leg["departureTime"]), airportName(leg["departureAirport"]) + " " + str(leg["departureTerm"]),
                  str(leg["arrivalTime"]), airportName(leg["arrivalAirport"]) + str(leg["arrivalTerm"]),
                  "机型" + str(leg["aircraft"]), nextDay(leg["arrad"], leg["depad"])});

    // For a route the stop data is keyed by flight number, each entry holding its own "stops";
    // nationalCard gets that inner level directly.
    const ns::Value stop = firstStop(stopData[str(leg["flightNo"])]);
    if (stop.exists()) {
        picture(c, {5, 124, 294, 1}, "searchdetail_line.png");
        label(c, {22, 134, 60, 11}, 12, small(), "经停详情：");
        label(c, {80, 134, 200, 11}, 12, small(), landing(stop));
        label(c, {80, 155, 200, 11}, 12, small(), takingOff(stop));
        picture(c, {82, 94, 25, 15}, "ticket_detail_stop.png");
        card->setFrame(AdaptiveRectMake(8, top + 10, 304, 180));
    }
    // The three buttons share the leg's index but count from different bases, and each handler
    // subtracts its own base to get the index back.
    button(c, {77, 17, 200, 32}, zelAction(me, &FlightDetailViewController::getIntoBeginAirpot), kDeptTagBase + index);
    button(c, {77, 52, 200, 32}, zelAction(me, &FlightDetailViewController::getIntoEndAirpot), kArrTagBase + index);
    button(c, {77, 85, 180, 32}, zelAction(me, &FlightDetailViewController::searchAircraft), kAircraftTagBase + index);
    return card;
}
