#pragma once
// The date category "private": parsing dates and comparing calendar days, in
// the device's locale and zone. Shares namespace private_ with NSString+private.h.

#include <optional>
#include <string_view>

#include "ns/Date.h"
#include "ns/String.h"

namespace private_ {

// The date the text gives under the pattern; nullopt when it does not match.
std::optional<ns::Date> dateWithString(std::string_view text, std::string_view formate);
// The date moved by months in the Gregorian calendar (back for a negative count).
ns::Date getPriousDateFromDate(ns::Date date, int months);
// How the instant of a "yyyy-MM-dd HH:mm:ss" text compares with now
// (Ascending: earlier); nullopt when the text does not match.
std::optional<ns::ComparisonResult> compareDateWithNow(std::string_view text);
// 1 when a's calendar day is later than b's, -1 when earlier, 0 on the same day.
int compareOneDay(ns::Date a, ns::Date b);
// Whole days from a's day to b's day (negative when b's day is earlier).
int getDaysFrom(ns::Date a, ns::Date to);

}  // namespace private_
