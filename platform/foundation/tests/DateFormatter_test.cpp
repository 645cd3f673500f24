#include "ns/DateFormatter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

namespace datefmt_test {

// Seconds since 1970 of a UTC civil time (days-from-civil), so these tests do not lean on ns::Calendar.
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

// Seconds since 1970, so that failures print readably.
std::optional<double> since1970(std::optional<ns::Date> d) {
    if (!d) return std::nullopt;
    return d->timeIntervalSince1970();
}

ns::TimeZone zone(const char* name) { return *ns::TimeZone::timeZoneWithName(name); }

struct EnvGuard {
    const char* name;
    EnvGuard(const char* n, const char* value) : name(n) { setenv(name, value, 1); }
    ~EnvGuard() { unsetenv(name); }
};

}  // namespace datefmt_test

TEST(DateFormatter, FormatsPatternsInDeviceZoneAndUtc) {
    using datefmt_test::utc;
    // 17:30:45 UTC is already 01:30:45 of the next day in Shanghai.
    const ns::Date date = utc(2016, 5, 10, 17, 30, 45);
    struct Case {
        const char* pattern;
        const char* shanghai;
        const char* utc;
    };
    const Case cases[] = {
        {"yyyy-MM-dd", "2016-05-11", "2016-05-10"},
        {"yyyyMMdd", "20160511", "20160510"},
        {"yyyy-MM-dd HH:mm:ss", "2016-05-11 01:30:45", "2016-05-10 17:30:45"},
        {"yyyy-MM-dd HH:mm", "2016-05-11 01:30", "2016-05-10 17:30"},
        {"MM-dd HH:mm", "05-11 01:30", "05-10 17:30"},
        {"MM月dd日", "05月11日", "05月10日"},
        {"yyyy年MM月dd日", "2016年05月11日", "2016年05月10日"},
        {"yyyy年M月", "2016年5月", "2016年5月"},
        {"EEEE", "星期三", "星期二"},
        {"HH", "01", "17"},
        {"hh", "01", "05"},
        {"yyyy-MM-dd-hh-mm-ss", "2016-05-11-01-30-45", "2016-05-10-05-30-45"},
        {"yyyy-MM-dd HH:mm:ss Z", "2016-05-11 01:30:45 +0800", "2016-05-10 17:30:45 +0000"},
        {"dd-MM-yyyy", "11-05-2016", "10-05-2016"},
        {"yy/MM/dd", "16/05/11", "16/05/10"},
        {"yyyy年MM月dd日aHH:mm", "2016年05月11日上午01:30", "2016年05月10日下午17:30"},
    };
    ns::DateFormatter local;
    ns::DateFormatter inUtc;
    inUtc.setTimeZone(ns::TimeZone::utc());
    EXPECT_EQ(local.timeZone().name(), "Asia/Shanghai");
    EXPECT_EQ(local.locale().localeIdentifier(), "zh_CN");
    for (const auto& c : cases) {
        local.setDateFormat(c.pattern);
        inUtc.setDateFormat(c.pattern);
        EXPECT_EQ(local.stringFromDate(date), c.shanghai) << c.pattern;
        EXPECT_EQ(inUtc.stringFromDate(date), c.utc) << c.pattern;
        EXPECT_EQ(ns::formatDate(date, c.pattern), c.shanghai) << c.pattern;
        EXPECT_EQ(ns::formatDate(date, c.pattern, ns::TimeZone::utc()), c.utc) << c.pattern;
    }
}

TEST(DateFormatter, ParsesStrictlyAndWholeText) {
    using datefmt_test::utc;
    struct Case {
        const char* pattern;
        const char* text;
        std::optional<ns::Date> expected;  // in Asia/Shanghai, UTC+8
    };
    const Case cases[] = {
        {"yyyy-MM-dd", "2016-05-10", utc(2016, 5, 9, 16)},
        {"yyyy-MM-dd", "2016-02-29", utc(2016, 2, 28, 16)},
        // ICU's strict rules: month and hour may be one digit, day, minute and second not.
        {"yyyy-MM-dd", "2016-5-01", utc(2016, 4, 30, 16)},
        {"yyyy-MM-dd", "2016-5-1", std::nullopt},
        {"yyyy-MM-dd", "2016-05-1", std::nullopt},
        {"yyyy-MM-dd HH:mm", "2016-05-10 1:30", utc(2016, 5, 9, 17, 30)},
        {"yyyy-MM-dd HH:mm", "2016-05-10 10:3", std::nullopt},
        {"yyyy-MM-dd", "2016-05-10x", std::nullopt},
        {"yyyy-MM-dd", "2016-05-10 ", std::nullopt},
        {"yyyy-MM-dd", " 2016-05-10", utc(2016, 5, 9, 16)},  // ICU skips leading blanks
        {"yyyy-MM-dd", "2016/05/10", std::nullopt},
        {"yyyy-MM-dd", "20160510", std::nullopt},
        {"yyyy-MM-dd", "2016-02-30", std::nullopt},
        {"yyyy-MM-dd", "2015-02-29", std::nullopt},
        {"yyyy-MM-dd", "2015-13-01", std::nullopt},
        {"yyyy-MM-dd", "", std::nullopt},
        {"yyyyMMdd", "20160510", utc(2016, 5, 9, 16)},
        {"yyyyMMdd", "2016051", std::nullopt},
        {"yyyyMMdd", "201605100", std::nullopt},
        {"yyyy-MM-dd HH:mm:ss", "2016-05-10 23:59:59", utc(2016, 5, 10, 15, 59, 59)},
        {"yyyy-MM-dd HH:mm:ss", "2016-05-10 24:00:00", std::nullopt},
        {"yyyy-MM-dd HH:mm:ss", "2016-05-10 10:60:00", std::nullopt},
        {"yyyy-MM-dd HH:mm", "2016-05-10 10:30", utc(2016, 5, 10, 2, 30)},
        {"yyyy-MM-dd hh:mm:ss", "2016-05-10 13:00:00", std::nullopt},
        {"yyyy-MM-dd HH:mm:ss Z", "2016-05-10 10:30:00 +0000", utc(2016, 5, 10, 10, 30)},
        {"yyyy年MM月dd日", "2016年05月10日", utc(2016, 5, 9, 16)},
        // Fields the pattern lacks come from 2000-01-01 00:00.
        {"MM-dd HH:mm", "05-10 10:30", utc(2000, 5, 10, 2, 30)},
        {"HH:mm", "10:30", utc(2000, 1, 1, 2, 30)},
        {"", "2016-05-10", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(datefmt_test::since1970(ns::parseDate(c.text, c.pattern)), datefmt_test::since1970(c.expected))
            << c.pattern << " / \"" << c.text << '"';
    }
    // The same text in another zone is another instant.
    EXPECT_EQ(ns::parseDate("2016-05-10", "yyyy-MM-dd", ns::TimeZone::utc()), utc(2016, 5, 10));
}

TEST(DateFormatter, LenientParsingRollsOver) {
    ns::DateFormatter f("yyyy-MM-dd");
    f.setTimeZone(ns::TimeZone::utc());
    EXPECT_FALSE(f.dateFromString("2016-02-30"));
    f.setLenient(true);
    EXPECT_EQ(f.dateFromString("2016-02-30"), datefmt_test::utc(2016, 3, 1));
    EXPECT_FALSE(f.dateFromString("2016-02-30x"));
}

TEST(DateFormatter, RoundTripsThroughText) {
    ns::DateFormatter f("yyyy-MM-dd HH:mm:ss");
    for (double t = -3.0e9; t < 3.0e9; t += 123456789.0) {
        const ns::Date d = ns::Date::dateWithTimeIntervalSince1970(t);
        const std::string text = f.stringFromDate(d);
        EXPECT_EQ(f.dateFromString(text), d) << text;
    }
}

TEST(DateFormatter, WeekdayNamesFollowTheLocale) {
    const ns::Date thursday = datefmt_test::utc(2015, 10, 1, 4);
    ns::DateFormatter f("EEEE");
    EXPECT_EQ(f.stringFromDate(thursday), "星期四");
    EXPECT_EQ(f.weekdaySymbols(),
              (std::vector<std::string>{"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"}));
    EXPECT_EQ(f.shortWeekdaySymbols(),
              (std::vector<std::string>{"周日", "周一", "周二", "周三", "周四", "周五", "周六"}));

    f.setLocale(ns::Locale("en_US"));
    EXPECT_EQ(f.stringFromDate(thursday), "Thursday");
    EXPECT_EQ(f.shortWeekdaySymbols().front(), "Sun");

    ns::Locale::setCurrentLocale(ns::Locale("en_US"));
    EXPECT_EQ(ns::formatDate(thursday, "EEEE"), "Thursday");
}

TEST(DateFormatter, NewFormattersTakeTheDefaultZone) {
    const ns::Date date = datefmt_test::utc(2016, 5, 10, 20);
    {
        datefmt_test::EnvGuard env("ZELVANE_TIMEZONE", "Europe/London");
        EXPECT_EQ(ns::TimeZone::systemTimeZone().name(), "Europe/London");
        EXPECT_EQ(ns::formatDate(date, "yyyy-MM-dd HH:mm"), "2016-05-10 21:00");
    }
    {
        datefmt_test::EnvGuard env("ZELVANE_TIMEZONE", "Mars/Olympus");
        EXPECT_EQ(ns::TimeZone::systemTimeZone().name(), "Asia/Shanghai");
    }
    ns::DateFormatter before("HH");
    ns::TimeZone::setDefaultTimeZone(ns::TimeZone::utc());
    EXPECT_EQ(ns::formatDate(date, "HH"), "20");
    EXPECT_EQ(before.stringFromDate(date), "04");  // a formatter keeps the zone it was made with
    ns::TimeZone::resetDefaultTimeZone();
    EXPECT_EQ(ns::formatDate(date, "HH"), "04");
}

TEST(DateFormatter, EmptyPatternOrDateGivesNothing) {
    const ns::Date date = datefmt_test::utc(2016, 5, 10);
    EXPECT_EQ(ns::formatDate(date, ""), "");
    EXPECT_EQ(ns::formatDate(ns::Date(std::numeric_limits<double>::quiet_NaN()), "yyyy"), "");
}

TEST(DateFormatter, ThreadsKeepTheirOwnFormatters) {
    using datefmt_test::utc;
    const ns::Date date = utc(2016, 5, 10, 17, 30, 45);
    const char* zones[] = {"Asia/Shanghai", "UTC", "America/New_York", "Asia/Tokyo"};
    const char* expected[] = {"2016-05-11 01:30:45", "2016-05-10 17:30:45", "2016-05-10 13:30:45",
                              "2016-05-11 02:30:45"};
    std::vector<int> failures(4, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&, i] {
            ns::DateFormatter f("yyyy-MM-dd HH:mm:ss");
            f.setTimeZone(datefmt_test::zone(zones[i]));
            for (int n = 0; n < 200; ++n) {
                if (f.stringFromDate(date) != expected[i] || f.dateFromString(expected[i]) != date) ++failures[i];
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

TEST(TimeZone, OffsetsAndNames) {
    using datefmt_test::utc;
    EXPECT_EQ(datefmt_test::zone("Asia/Shanghai").secondsFromGMT(utc(2016, 5, 10)), 8 * 3600);
    EXPECT_EQ(ns::TimeZone::utc().secondsFromGMT(utc(2016, 5, 10)), 0);
    const auto newYork = datefmt_test::zone("America/New_York");
    EXPECT_EQ(newYork.secondsFromGMT(utc(2016, 7, 1)), -4 * 3600);
    EXPECT_EQ(newYork.secondsFromGMT(utc(2016, 1, 1)), -5 * 3600);
    EXPECT_EQ(datefmt_test::zone("GMT+05:30").secondsFromGMT(utc(2016, 1, 1)), 5 * 3600 + 1800);
    EXPECT_EQ(ns::TimeZone::timeZoneWithName("Asia/Shanghai")->name(), "Asia/Shanghai");
    EXPECT_FALSE(ns::TimeZone::timeZoneWithName("Mars/Olympus"));
    EXPECT_FALSE(ns::TimeZone::timeZoneWithName(""));
}
