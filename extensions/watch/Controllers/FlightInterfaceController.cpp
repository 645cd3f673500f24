/*
 * Turns one flight record into label texts, a status colour and a background picture.
 * awakeWithContext does the drawing from the record it is given: lookFor derives what depends on
 * the status, dayText the day and gateFor the gate, all static functions that take their data as
 * arguments. Times are parsed in Shanghai time and compared at whole-minute precision. The trip
 * record from the stored home data then decides between the check-in group and the hand-off, and
 * willActivate adds the title from the kept record.
 */
#include "extensions/watch/Controllers/FlightInterfaceController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "ZelCore/Utils/ExtensionDataManager.h"
#include "extensions/common/UIColorUtil.h"
#include "ns/DateFormatter.h"
#include "ns/TimeZone.h"

ZEL_DEFINE_CLASS(FlightInterfaceController)

namespace flight_interface_controller_detail {

ns::DateFormatter shanghaiFormatter() {
    ns::DateFormatter f("yyyy-MM-dd HH:mm");
    // If the zone lookup fails the formatter keeps its default zone, and times are then read and
    // printed in that one.
    if (auto zone = ns::TimeZone::timeZoneWithName("Asia/Shanghai")) f.setTimeZone(*zone);
    return f;
}

// A 32-bit integer toward zero; out-of-range values stop at the ends rather
// than wrap.
std::int32_t cut32(double seconds) {
    // NaN has to be caught first: std::clamp would pass it through, and converting it to an
    // integer is undefined.
    if (std::isnan(seconds)) return 0;
    const double lo = double(std::numeric_limits<std::int32_t>::min());
    const double hi = double(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(std::clamp(std::trunc(seconds), lo, hi));
}

// The pattern must take exactly one int. A result longer than 95 bytes is cut by snprintf rather
// than written past the buffer.
std::string format(const char* pattern, int n) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

}  // namespace flight_interface_controller_detail

double FlightInterfaceController::secondsOf(const std::string& text) {
    const auto date = flight_interface_controller_detail::shanghaiFormatter().dateFromString(text);
    return date ? date->timeIntervalSince1970() : 0;
}

double FlightInterfaceController::wholeMinute(double now) {
    const auto f = flight_interface_controller_detail::shanghaiFormatter();
    // Printing with a pattern that has no seconds and parsing the text back drops them: 10:15:42
    // becomes 10:15:00. The planned times have no seconds either, so differences come out in whole
    // minutes.
    return secondsOf(f.stringFromDate(ns::Date::dateWithTimeIntervalSince1970(now)));
}

FlightInterfaceController::Look FlightInterfaceController::lookFor(const ns::Value& flight, double nowSeconds) {
    namespace d = flight_interface_controller_detail;
    Look look;
    const std::string d1 = flight["pdate1"].stringValue();
    // A record without an arrival date is taken to land on its departure day.
    const std::string d2 = flight["pdate2"].exists() ? flight["pdate2"].stringValue() : d1;
    const double plannedDep = secondsOf(d1 + " " + flight["pplantime1"].stringValue());
    const double plannedArr = secondsOf(d2 + " " + flight["pplantime2"].stringValue());
    const double now = wholeMinute(nowSeconds);
    const std::string status = flight["pstatus"].stringValue();
    look.statusText = status;
    look.departureTime = flight["pplantime1"].stringValue();
    look.arrivalTime = flight["pplantime2"].stringValue();
    if (status == "起飞") {
        const double actualDep = secondsOf(d1 + " " + flight["prealtime1"].stringValue());
        // Time since the actual departure over the planned duration. Planned 10:00 to 12:00, left
        // at 10:20, now 11:05: 45 / 120 = 0.375, so the 50 picture. A flight that outlasts its
        // plan stays on the 100 picture.
        const float progress = float(now - actualDep) / float(plannedArr - plannedDep);
        look.picture = progress <= 0.25f  ? "Flight_bg_takeoff_25"
                       : progress <= 0.5f ? "Flight_bg_takeoff_50"
                       : progress <= 0.75f ? "Flight_bg_takeoff_75"
                                           : "Flight_bg_takeoff_100";
        look.colour = 0xFF26B7F4;
    } else if (status == "到达") {
        look.picture = "Flight_bg_takeoff_100";
        look.colour = 0xFF67B427;
        look.departureTime = flight["prealtime1"].stringValue();
        look.arrivalTime = flight["prealtime2"].stringValue();
        look.timesKind = "实际";
    } else if (status == "延误") {
        const double minutes = (now - plannedDep) / 60;
        // The picture is one step ahead of the minutes passed: 20 minutes late gives delay_30, and
        // 45 or more gives delay_1h.
        look.picture = minutes >= 45   ? "Flight_bg_delay_1h"
                       : minutes >= 30 ? "Flight_bg_delay_45"
                       : minutes >= 15 ? "Flight_bg_delay_30"
                                       : "Flight_bg_delay_15";
        look.colour = 0xFFFFB052;
        look.statusText = d::format("预计延误%d分钟", d::cut32(now - plannedDep) / 60);
    } else if (status == "计划") {
        const double t = plannedDep - now;
        const double days = t / 3600 / 24;
        const double weeks = days / 7;
        // Truncated, so two and a half days (216000 s) count as 2.
        const int wholeDays = d::cut32(t) / 86400;
        look.colour = 0xFF42B650;
        look.statusText = d::format("距计划起飞%d天", wholeDays);
        // The picture names the end of the current week, the text the exact days: 15 days are 2.14
        // weeks, so the 21Day picture goes with a text of 15. Exactly 21 days already gives 28Day.
        if (weeks >= 3)
            look.picture = "Flight_bg_plane_28Day";
        else if (weeks >= 2)
            look.picture = "Flight_bg_plane_21Day";
        else if (weeks >= 1)
            look.picture = "Flight_bg_plane_14Day";
        else if (days >= 1)
            look.picture = "Flight_bg_plane_7Day";
        else {
            look.picture = "Flight_bg_plane_1Day";
            // Under a day the text changes from days to hours, cut down: 5 h 30 min is 19800 s and
            // shows 5h.
            look.statusText = d::format("距计划起飞%dh", (d::cut32(t) / 3600) % 24);
        }
    } else if (status == "取消" || status == "备降" || status == "返航") {
        look.picture = "Flight_bg_cancel";
        look.colour = 0xFFE9553C;
    } else if (status == "暂无") {
        look.picture = "Flight_bg_cancel";
        look.colour = 0xFFADADAD;
    }
    // A status that matches no branch leaves picture and colour at their "unchanged" values, while
    // its raw word is still shown as the status text.
    return look;
}

std::string FlightInterfaceController::dayText(const std::string& date, double now) {
    const double day = secondsOf(date + " 00:00");
    // Zero is how secondsOf reports text it cannot parse; the date is then shown as it came.
    if (day == 0) return date;
    const auto today = flight_interface_controller_detail::shanghaiFormatter().stringFromDate(
        ns::Date::dateWithTimeIntervalSince1970(now));
    // Counting from midnight to midnight makes a flight at 00:10 tomorrow one day away even at
    // 23:50 today. Rounding keeps the count whole should a clock change make a day 23 or 25 hours
    // long.
    const double days = std::round((day - secondsOf(today.substr(0, 10) + " 00:00")) / 86400);
    // Indexed by the day count, which the range test below keeps to 0, 1 or 2. The length test
    // there ensures that substr(5) removes just the year and its dash.
    const char* const words[] = {"今天", "明天", "后天"};
    // The day word with the month and day: the row keeps room for the on-time rate.
    return days >= 0 && days < 3 && date.size() == 10
               ? std::string(words[static_cast<int>(days)]) + " " + date.substr(5)
               : date;
}

bool FlightInterfaceController::checkinOpen(const ns::Value& trip) {
    // The same ptkstatus must read "CHECKED IN" for MainInterfaceController to add the boarding
    // pass page, so one record never opens both.
    return trip["pmobcheckin2"].integerValue() == 1 && trip["pcheckinavail"].integerValue() == 1 &&
           trip["ptkstatus"].stringValue() == "OPEN FOR USE";
}

std::string FlightInterfaceController::gateFor(const ns::Value& flight, const ns::Value& trip) {
    const std::string gate = flight["pgate1"].stringValue();
    if (!gate.empty()) return gate;
    // The trip's gate is only a fallback for a flight without one; the placeholder appears when
    // the trip's field is absent or null.
    if (trip["pboardinggatenum"].exists() && !trip["pboardinggatenum"].isNull())
        return trip["pboardinggatenum"].stringValue();
    return "待定";
}

void FlightInterfaceController::awakeWithContext(const ns::Value& context) {
    ZelBaseInterfaceController::awakeWithContext(context);
    flightDic = context;
    const ns::Value trip = ExtensionDataManager::getHomePageInfo()["ptraveldata"];
    const auto set = [](const std::shared_ptr<watchkit::InterfaceLabel>& label, const std::string& text) {
        if (label) label->setText(text);
    };
    set(flightOntimeRateLabel, context["ontimeperformance"].stringValue());
    const Look look = lookFor(context, ns::Date::now().timeIntervalSince1970());
    set(depTimeLabel, look.departureTime);
    set(arrTimeLabel, look.arrivalTime);
    set(timesKindLabel, look.timesKind);
    // The card's picture draws no day: the label names it from the flight's date.
    set(flightDateLabel, dayText(context["pdate1"].stringValue(), ns::Date::now().timeIntervalSince1970()));
    set(depAirportLabel, context["pcity1"].stringValue());
    set(arrAirportLabel, context["pcity2"].stringValue());
    set(flightStatusLabel, look.statusText);
    if (containerGroup && !look.picture.empty()) containerGroup->setBackgroundImageNamed(look.picture);
    if (flightStatusLabel && look.colour) flightStatusLabel->setTextColor(UIColorUtil::colorFromHexNumber(look.colour));
    set(gateLabel, gateFor(context, trip));
    set(baggageLabel, context["baggageTurn"].exists() ? context["baggageTurn"].stringValue() : std::string("待定"));
    if (checkinOpen(trip)) {
        if (checkinGroup) checkinGroup->setHidden(false);
    } else {
        // With the group hidden this page makes the phone offer itself. With it shown, the button
        // leads to the check-in page, which makes the same offer when it activates.
        if (checkinGroup) checkinGroup->setHidden(true);
        notifyParentApp();
    }
}

void FlightInterfaceController::willActivate() {
    ZelBaseInterfaceController::willActivate();
    const std::string code = flightDic["pflycode"].stringValue();
    // An empty flight code leaves the title as it is.
    if (!code.empty()) setTitle(code);
}

void FlightInterfaceController::didDeactivate() {
    ZelBaseInterfaceController::didDeactivate();
    setLastController(std::string("FlightInterfaceController"));
}

void FlightInterfaceController::notifyParentApp() {
    updateUserActivity(kHandoffType, ns::Value::dictionary({{"ActionKey", "CheckIn"}}));
}

// The context is empty because the check-in page fetches its trip from the stored home data in
// init.
void FlightInterfaceController::goToCheckin() { presentControllerWithName("CheckinInterfaceController", ns::Value()); }
