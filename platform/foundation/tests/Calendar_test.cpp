#include "ns/Calendar.h"

#include <gtest/gtest.h>

#include <optional>

namespace calendar_test {

constexpr double utcSeconds(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const double days = era * 146097.0 + doe - 719468.0;
    return days * 86400.0 + hh * 3600.0 + mm * 60.0 + ss;
}

ns::Date utc(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0) {
    return ns::Date::dateWithTimeIntervalSince1970(utcSeconds(y, m, d, hh, mm, ss));
}

// A wall-clock time in Shanghai (UTC+8 all year).
ns::Date shanghai(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0) {
    return ns::Date::dateWithTimeIntervalSince1970(utcSeconds(y, m, d, hh, mm, ss) - 8 * 3600);
}

std::optional<double> since1970(std::optional<ns::Date> d) {
    if (!d) return std::nullopt;
    return d->timeIntervalSince1970();
}

ns::DateComponents ymd(int y, int m, int d, int hh = ns::DateComponentUndefined) {
    ns::DateComponents c;
    c.year = y;
    c.month = m;
    c.day = d;
    c.hour = hh;
    return c;
}

}  // namespace calendar_test

TEST(Calendar, CurrentCalendarIsGregorianInTheDeviceZoneWithSundayFirst) {
    const ns::Calendar cal = ns::Calendar::currentCalendar();
    EXPECT_EQ(cal.calendarIdentifier(), ns::Calendar::Identifier::Gregorian);
    EXPECT_EQ(cal.timeZone().name(), "Asia/Shanghai");
    EXPECT_EQ(cal.firstWeekday(), 1);
    EXPECT_EQ(cal.minimumDaysInFirstWeek(), 1);

    ns::Locale::setCurrentLocale(ns::Locale("en_GB"));
    EXPECT_EQ(ns::Calendar::currentCalendar().firstWeekday(), 2);
    EXPECT_EQ(ns::Calendar::currentCalendar().minimumDaysInFirstWeek(), 4);
}

TEST(Calendar, ComponentsOfADate) {
    const ns::Calendar cal;
    const ns::DateComponents c = cal.components(calendar_test::shanghai(2016, 5, 10, 10, 30, 45));
    EXPECT_EQ(c.era, 1);
    EXPECT_EQ(c.year, 2016);
    EXPECT_EQ(c.month, 5);
    EXPECT_EQ(c.day, 10);
    EXPECT_EQ(c.hour, 10);
    EXPECT_EQ(c.minute, 30);
    EXPECT_EQ(c.second, 45);
    EXPECT_EQ(c.weekday, 3);  // Tuesday
    EXPECT_EQ(c.weekdayOrdinal, 2);
    EXPECT_EQ(c.weekOfMonth, 2);
    EXPECT_EQ(c.weekOfYear, 20);
    EXPECT_EQ(c.yearForWeekOfYear, 2016);
    EXPECT_FALSE(c.isLeapMonth);

    // The same instant is still the 10th at 02:30 in UTC.
    ns::Calendar inUtc;
    inUtc.setTimeZone(ns::TimeZone::utc());
    EXPECT_EQ(inUtc.components(calendar_test::shanghai(2016, 5, 10, 10, 30, 45)).hour, 2);
    EXPECT_EQ(inUtc.components(calendar_test::shanghai(2016, 5, 10, 7)).day, 9);
}

TEST(Calendar, WeekOfYearFollowsTheFirstWeekday) {
    struct Case {
        int firstWeekday;
        int y, m, d;
        int week, yearForWeek;
    };
    const Case cases[] = {
        {1, 2017, 12, 31, 1, 2018},   // Sunday opens the week that holds January 1
        {2, 2017, 12, 31, 53, 2017},  // with Monday first it closes the old year's last week
        {1, 2016, 1, 2, 1, 2016},    {1, 2016, 1, 3, 2, 2016}, {2, 2016, 1, 3, 1, 2016},
    };
    for (const auto& c : cases) {
        ns::Calendar cal;
        cal.setFirstWeekday(c.firstWeekday);
        const auto comps = cal.components(calendar_test::shanghai(c.y, c.m, c.d, 12));
        EXPECT_EQ(comps.weekOfYear, c.week) << c.y << '-' << c.m << '-' << c.d << " first " << c.firstWeekday;
        EXPECT_EQ(comps.yearForWeekOfYear, c.yearForWeek) << c.y << '-' << c.m << '-' << c.d;
    }
}

TEST(Calendar, DateFromComponentsNormalisesOutOfRangeFields) {
    using calendar_test::shanghai;
    using calendar_test::ymd;
    struct Case {
        ns::DateComponents in;
        ns::Date expected;
    };
    const Case cases[] = {
        {ymd(2016, 5, 10), shanghai(2016, 5, 10)},  {ymd(2016, 13, 1), shanghai(2017, 1, 1)},
        {ymd(2016, 3, 0), shanghai(2016, 2, 29)},   {ymd(2017, 3, 0), shanghai(2017, 2, 28)},
        {ymd(2016, 1, 32), shanghai(2016, 2, 1)},   {ymd(2016, 5, -1), shanghai(2016, 4, 29)},
        {ymd(2016, 0, 15), shanghai(2015, 12, 15)}, {ymd(2016, 5, 10, 25), shanghai(2016, 5, 11, 1)},
    };
    const ns::Calendar cal;
    for (const auto& c : cases) {
        EXPECT_EQ(calendar_test::since1970(cal.dateFromComponents(c.in)), c.expected.timeIntervalSince1970())
            << c.in.year << '-' << c.in.month << '-' << c.in.day;
    }
}

TEST(Calendar, DateFromWeekdayOrdinal) {
    // The first day of a month that falls on the first weekday, as the month grid needs it.
    struct Case {
        int y, m, weekday;
        int expectedDay;
    };
    const Case cases[] = {
        {2016, 5, 1, 1},  // May 2016 begins on a Sunday
        {2016, 2, 1, 7},
        {2016, 2, 2, 1},  // ... February 2016 on a Monday
        {2017, 12, 1, 3},
    };
    const ns::Calendar cal;
    for (const auto& c : cases) {
        ns::DateComponents in;
        in.year = c.y;
        in.month = c.m;
        in.weekday = c.weekday;
        in.weekdayOrdinal = 1;
        const auto date = cal.dateFromComponents(in);
        ASSERT_TRUE(date);
        const auto out = cal.components(*date);
        EXPECT_EQ(out.month, c.m);
        EXPECT_EQ(out.day, c.expectedDay) << c.y << '-' << c.m << " weekday " << c.weekday;
        EXPECT_EQ(out.weekday, c.weekday);
    }
}

TEST(Calendar, MonthArithmeticClampsToTheMonthEnd) {
    using calendar_test::shanghai;
    struct Case {
        ns::Date from;
        int months;
        ns::Date expected;
    };
    const Case cases[] = {
        {shanghai(2016, 1, 31, 9, 15), 1, shanghai(2016, 2, 29, 9, 15)},
        {shanghai(2017, 1, 31, 9, 15), 1, shanghai(2017, 2, 28, 9, 15)},
        {shanghai(2016, 3, 31), -1, shanghai(2016, 2, 29)},
        {shanghai(2016, 2, 29), 12, shanghai(2017, 2, 28)},
        {shanghai(2016, 2, 29), 48, shanghai(2020, 2, 29)},
        {shanghai(2016, 12, 15), 1, shanghai(2017, 1, 15)},
        {shanghai(2016, 5, 31), -13, shanghai(2015, 4, 30)},
    };
    const ns::Calendar cal;
    for (const auto& c : cases) {
        EXPECT_EQ(cal.dateByAddingMonths(c.months, c.from), c.expected)
            << cal.components(c.from).month << " + " << c.months;
    }
    EXPECT_EQ(cal.dateByAddingDays(1, shanghai(2016, 12, 31, 23, 59)), shanghai(2017, 1, 1, 23, 59));
    EXPECT_EQ(cal.dateByAddingDays(-60, shanghai(2016, 3, 1)), shanghai(2016, 1, 1));

    ns::DateComponents step;
    step.year = 1;
    step.month = 1;
    step.day = 1;
    step.hour = 2;
    EXPECT_EQ(cal.dateByAddingComponents(step, shanghai(2016, 1, 31, 23)), shanghai(2017, 3, 2, 1));
}

TEST(Calendar, DaysBetweenCountsCalendarDaysInTheZone) {
    using calendar_test::shanghai;
    using calendar_test::utc;
    const ns::Calendar local;
    ns::Calendar inUtc;
    inUtc.setTimeZone(ns::TimeZone::utc());
    ns::Calendar newYork;
    newYork.setTimeZone(*ns::TimeZone::timeZoneWithName("America/New_York"));

    EXPECT_EQ(local.daysBetween(shanghai(2016, 5, 9, 23, 59), shanghai(2016, 5, 10, 0, 1)), 1);
    EXPECT_EQ(local.daysBetween(shanghai(2016, 5, 10, 0, 1), shanghai(2016, 5, 9, 23, 59)), -1);
    EXPECT_EQ(local.daysBetween(shanghai(2016, 5, 10, 0, 1), shanghai(2016, 5, 10, 23, 59)), 0);
    EXPECT_EQ(local.daysBetween(shanghai(2016, 1, 1, 12), shanghai(2017, 1, 1, 1)), 366);
    // 20:00 and 02:00 UTC are one day apart in UTC but the same day (04:00, 10:00) in Shanghai.
    EXPECT_EQ(inUtc.daysBetween(utc(2016, 5, 9, 20), utc(2016, 5, 10, 2)), 1);
    EXPECT_EQ(local.daysBetween(utc(2016, 5, 9, 20), utc(2016, 5, 10, 2)), 0);
    // Across the spring clock change: noon to noon is 47 hours but two days.
    EXPECT_EQ(newYork.daysBetween(utc(2016, 3, 12, 17), utc(2016, 3, 14, 16)), 2);
}

TEST(Calendar, StartOfDayAndMonthLength) {
    using calendar_test::shanghai;
    const ns::Calendar local;
    ns::Calendar inUtc;
    inUtc.setTimeZone(ns::TimeZone::utc());
    EXPECT_EQ(local.startOfDayForDate(shanghai(2016, 5, 10, 10, 30, 45)), shanghai(2016, 5, 10));
    EXPECT_EQ(inUtc.startOfDayForDate(shanghai(2016, 5, 10, 10, 30, 45)), calendar_test::utc(2016, 5, 10));
    EXPECT_EQ(local.startOfDayForDate(shanghai(2016, 5, 10, 0, 0, 0)), shanghai(2016, 5, 10));

    const std::pair<ns::Date, int> months[] = {
        {shanghai(2016, 2, 10), 29},  {shanghai(2017, 2, 28, 23), 28}, {shanghai(2016, 4, 1), 30},
        {shanghai(2016, 12, 31), 31}, {shanghai(2000, 2, 1), 29},      {shanghai(1900, 2, 1), 28},
    };
    for (const auto& [date, days] : months) EXPECT_EQ(local.numberOfDaysInMonth(date), days);
}

TEST(Calendar, ChineseLunisolarDates) {
    using calendar_test::shanghai;
    struct Case {
        ns::Date date;
        int year, month, day;
        bool leap;
        const char* text;
    };
    const Case cases[] = {
        {shanghai(2016, 2, 8), 33, 1, 1, false, "正月初一"},
        {shanghai(2016, 2, 7, 23, 59), 32, 12, 29, false, "腊月廿九"},
        {shanghai(2017, 1, 28), 34, 1, 1, false, "正月初一"},
        {shanghai(2017, 6, 24), 34, 6, 1, false, "六月初一"},
        {shanghai(2017, 7, 23), 34, 6, 1, true, "六月初一"},  // 闰六月 reads like the ordinary month
        {shanghai(2017, 8, 21), 34, 6, 30, true, "六月三十"},
        {shanghai(2020, 5, 23), 37, 4, 1, true, "四月初一"},
        {shanghai(2016, 12, 20), 33, 11, 22, false, "冬月廿二"},
        // 2027's first month begins on 02-06, as published (its new moon is at 23:56 in Beijing).
        {shanghai(2027, 2, 5, 23, 59), 43, 12, 29, false, "腊月廿九"},
        {shanghai(2027, 2, 6), 44, 1, 1, false, "正月初一"},
        {shanghai(2027, 2, 20, 12), 44, 1, 15, false, "正月十五"},
        {shanghai(2027, 3, 7, 23, 59), 44, 1, 30, false, "正月三十"},
        {shanghai(2027, 3, 8), 44, 2, 1, false, "二月初一"},
    };
    const ns::Calendar chinese(ns::Calendar::Identifier::Chinese);
    for (const auto& c : cases) {
        const auto comps = chinese.components(c.date);
        EXPECT_EQ(comps.era, 78) << c.text;
        EXPECT_EQ(comps.year, c.year) << c.text;
        EXPECT_EQ(comps.month, c.month) << c.text;
        EXPECT_EQ(comps.day, c.day) << c.text;
        EXPECT_EQ(comps.isLeapMonth, c.leap) << c.text;
        EXPECT_EQ(ns::Calendar::chineseMonthName(comps.month) + ns::Calendar::chineseDayName(comps.day), c.text);
    }

    ns::DateComponents leap;
    leap.era = 78;
    leap.year = 34;
    leap.month = 6;
    leap.day = 1;
    leap.isLeapMonth = true;
    EXPECT_EQ(chinese.dateFromComponents(leap), shanghai(2017, 7, 23));
    EXPECT_EQ(chinese.numberOfDaysInMonth(shanghai(2017, 7, 23)), 30);
    leap.isLeapMonth = false;
    EXPECT_EQ(chinese.dateFromComponents(leap), shanghai(2017, 6, 24));
    EXPECT_EQ(chinese.numberOfDaysInMonth(shanghai(2017, 6, 24)), 29);
}

TEST(Calendar, ChineseNames) {
    EXPECT_EQ(ns::Calendar::chineseMonthName(1), "正月");
    EXPECT_EQ(ns::Calendar::chineseMonthName(10), "十月");
    EXPECT_EQ(ns::Calendar::chineseMonthName(11), "冬月");
    EXPECT_EQ(ns::Calendar::chineseMonthName(12), "腊月");
    EXPECT_EQ(ns::Calendar::chineseMonthName(0), "");
    EXPECT_EQ(ns::Calendar::chineseMonthName(13), "");
    EXPECT_EQ(ns::Calendar::chineseDayName(1), "初一");
    EXPECT_EQ(ns::Calendar::chineseDayName(10), "初十");
    EXPECT_EQ(ns::Calendar::chineseDayName(11), "十一");
    EXPECT_EQ(ns::Calendar::chineseDayName(20), "二十");
    EXPECT_EQ(ns::Calendar::chineseDayName(21), "廿一");
    EXPECT_EQ(ns::Calendar::chineseDayName(30), "三十");
    EXPECT_EQ(ns::Calendar::chineseDayName(31), "");
}
