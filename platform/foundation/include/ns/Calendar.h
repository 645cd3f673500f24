#pragma once
// Calendars, as NSCalendar: the Gregorian calendar for day and month
// arithmetic and the Chinese lunisolar calendar for lunar dates. A calendar
// works in a time zone (the device's by default); its first weekday follows
// the locale (Sunday in zh_CN, as the phone reports it).

#include <climits>
#include <optional>
#include <string>

#include "ns/Date.h"
#include "ns/Locale.h"
#include "ns/TimeZone.h"

namespace ns {

// NSDateComponentUndefined: the field is not given.
inline constexpr int DateComponentUndefined = INT_MAX;

// NSDateComponents. Weekday counts 1 = Sunday .. 7 = Saturday; month and day
// start at 1. In the Chinese calendar, era is the 60-year cycle, year the
// year within it (1..60) and isLeapMonth marks a leap month.
struct DateComponents {
    int era = DateComponentUndefined;
    int year = DateComponentUndefined;
    int month = DateComponentUndefined;
    int day = DateComponentUndefined;
    int hour = DateComponentUndefined;
    int minute = DateComponentUndefined;
    int second = DateComponentUndefined;
    int weekday = DateComponentUndefined;
    int weekdayOrdinal = DateComponentUndefined;  // 2 for the second Tuesday of the month
    int weekOfMonth = DateComponentUndefined;
    int weekOfYear = DateComponentUndefined;
    int yearForWeekOfYear = DateComponentUndefined;
    bool isLeapMonth = false;

    bool operator==(const DateComponents&) const = default;
};

class Calendar {
public:
    enum class Identifier { Gregorian, Chinese };

    // In the device's time zone, first weekday and week rules of the current locale.
    explicit Calendar(Identifier identifier = Identifier::Gregorian);
    static Calendar currentCalendar() { return Calendar(); }

    Identifier calendarIdentifier() const { return identifier_; }
    const TimeZone& timeZone() const { return timeZone_; }
    void setTimeZone(TimeZone zone) { timeZone_ = std::move(zone); }
    int firstWeekday() const { return firstWeekday_; }
    void setFirstWeekday(int weekday);
    int minimumDaysInFirstWeek() const { return minimumDaysInFirstWeek_; }
    void setMinimumDaysInFirstWeek(int days);

    // Every field of the date in this calendar and zone (all undefined for a date that is not finite).
    DateComponents components(Date date) const;
    // Fields out of range roll over (month 13 is January of the next year, day 0 the last day of
    // the month before); missing fields are their lowest values. Day wins over weekday and
    // weekdayOrdinal, which win over weekOfYear. None when ICU cannot place the date.
    std::optional<Date> dateFromComponents(const DateComponents& components) const;
    // Adds each given field, largest first; a day beyond the new month's end is clamped
    // (January 31 + 1 month is the last day of February).
    Date dateByAddingComponents(const DateComponents& components, Date date) const;
    Date dateByAddingMonths(int months, Date date) const;
    Date dateByAddingDays(int days, Date date) const;

    // 00:00 of the date's day.
    Date startOfDayForDate(Date date) const;
    // Calendar days from a's day to b's day (negative when b's day is earlier).
    int daysBetween(Date a, Date b) const;
    // Length of the date's month (28..31; 29 or 30 in the Chinese calendar).
    int numberOfDaysInMonth(Date date) const;

    // Names of the Chinese calendar as the date picker shows them: "正月" .. "冬月", "腊月"
    // for months 1..12 and "初一" .. "三十" for days 1..30; empty outside those ranges.
    static std::string chineseMonthName(int month);
    static std::string chineseDayName(int day);

    bool operator==(const Calendar&) const = default;

private:
    Identifier identifier_;
    TimeZone timeZone_;
    int firstWeekday_ = 1;
    int minimumDaysInFirstWeek_ = 1;
};

}  // namespace ns
