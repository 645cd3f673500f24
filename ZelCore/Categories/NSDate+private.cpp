/*
 * Parses date texts, shifts dates by months and orders dates, either as exact instants or as
 * calendar days. The functions share no state; a text that does not parse ends in nullopt instead
 * of a default date.
 */
#include "ZelCore/Categories/NSDate+private.h"

#include "ns/Calendar.h"
#include "ns/Clock.h"
#include "ns/DateFormatter.h"

namespace private_ {

std::optional<ns::Date> dateWithString(std::string_view text, std::string_view formate) {
    return ns::parseDate(text, formate);
}

ns::Date getPriousDateFromDate(ns::Date date, int months) {
    return ns::Calendar(ns::Calendar::Identifier::Gregorian).dateByAddingMonths(months, date);
}

std::optional<ns::ComparisonResult> compareDateWithNow(std::string_view text) {
    auto date = ns::parseDate(text, "yyyy-MM-dd HH:mm:ss");
    if (!date) return std::nullopt;
    // Read once, so that both comparisons below use the same instant.
    const ns::Date now = ns::Date::now();
    if (*date < now) return ns::ComparisonResult::Ascending;
    if (*date > now) return ns::ComparisonResult::Descending;
    return ns::ComparisonResult::Same;
}

int compareOneDay(ns::Date a, ns::Date b) {
    // Through text and back: midnight of each day in the device's zone.
    constexpr std::string_view kDay = "dd-MM-yyyy";
    // A date that fails the round trip is compared with its time of day kept.
    const ns::Date dayA = ns::parseDate(ns::formatDate(a, kDay), kDay).value_or(a);
    const ns::Date dayB = ns::parseDate(ns::formatDate(b, kDay), kDay).value_or(b);
    if (dayA > dayB) return 1;
    if (dayA < dayB) return -1;
    return 0;
}

int getDaysFrom(ns::Date a, ns::Date to) {
    ns::Calendar calendar(ns::Calendar::Identifier::Gregorian);
    calendar.setFirstWeekday(2);
    // From 23:00 to 01:00 the next day counts as 1 day, although only two hours pass, because both
    // ends move to their day's start first.
    return calendar.daysBetween(calendar.startOfDayForDate(a), calendar.startOfDayForDate(to));
}

}  // namespace private_
