/*
 * Checks the date and string helpers against literal local times: calendar-day comparison,
 * formatting and parsing, comparison with the clock, month steps and trimming. The expected values
 * hold only while the device zone is Asia/Shanghai and the clock stands at 16:00:00 there on
 * 2016-05-10.
 */
#include <gtest/gtest.h>

#include "ZelCore/Categories/NSDate+private.h"
#include "ZelCore/Categories/NSString+private.h"
#include "ns/DateFormatter.h"

namespace private_categories_test {

// A local time in the device's zone (Asia/Shanghai).
ns::Date local(std::string_view text) { return ns::parseDate(text, "yyyy-MM-dd HH:mm").value(); }

TEST(PrivateCategories, CompareOneDayAndDaysBetween) {
    struct Case {
        const char* a;
        const char* b;
        int compare;
        int days;  // from a's day to b's day
    };
    // The calendar day decides, not the hours between: two minutes across midnight count as one
    // day, nearly 24 hours within a day as none. The last row spans a leap February: 31 + 29 + 1 =
    // 61.
    const Case cases[] = {
        {"2016-05-10 00:01", "2016-05-10 23:59", 0, 0},   {"2016-05-10 23:59", "2016-05-10 00:01", 0, 0},
        {"2016-05-10 00:01", "2016-05-09 23:59", 1, -1},  {"2016-05-09 23:59", "2016-05-10 00:01", -1, 1},
        {"2015-12-31 12:00", "2016-03-01 00:00", -1, 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(private_::compareOneDay(local(c.a), local(c.b)), c.compare);
        EXPECT_EQ(private_::getDaysFrom(local(c.a), local(c.b)), c.days);
    }
}

TEST(PrivateCategories, FormatAndParseInDeviceZone) {
    // The fixture's clock: 2016-05-10 08:00 UTC, 16:00 in Shanghai.
    const ns::Date now = ns::Date::now();
    EXPECT_EQ(private_::stringWithDate(now, "yyyy-MM-dd HH:mm:ss"), "2016-05-10 16:00:00");
    EXPECT_EQ(private_::dateWithString("2016-05-10 16:00:00", "yyyy-MM-dd HH:mm:ss"), now);
    EXPECT_EQ(private_::dateWithString("20160510", "yyyyMMdd"), local("2016-05-10 00:00"));
    // The whole text must fit the pattern. A trailing character, other separators, empty text and
    // month 13 each give nullopt, not a partial date.
    for (const char* bad : {"2016-05-10x", "2016/05/10", "", "2016-13-01"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(private_::dateWithString(bad, "yyyy-MM-dd"), std::nullopt);
    }
}

TEST(PrivateCategories, CompareWithNow) {
    using R = ns::ComparisonResult;
    // The given text is the left side, so a time one second before now is Ascending.
    EXPECT_EQ(private_::compareDateWithNow("2016-05-10 15:59:59"), R::Ascending);
    EXPECT_EQ(private_::compareDateWithNow("2016-05-10 16:00:00"), R::Same);
    EXPECT_EQ(private_::compareDateWithNow("2016-05-10 16:00:01"), R::Descending);
    EXPECT_EQ(private_::compareDateWithNow("tomorrow"), std::nullopt);
}

TEST(PrivateCategories, MonthsBackClampToMonthEnd) {
    // February 2016 has no 31st, so the day drops to the 29th and the time of day stays.
    EXPECT_EQ(private_::getPriousDateFromDate(local("2016-03-31 10:00"), -1), local("2016-02-29 10:00"));
    EXPECT_EQ(private_::getPriousDateFromDate(local("2016-01-15 10:00"), 2), local("2016-03-15 10:00"));
}

TEST(PrivateCategories, Trim) {
    // The ideographic space U+3000 is trimmed too, while the inner space stays.
    EXPECT_EQ(private_::trim(" \t CA 1234 \u3000"), "CA 1234");
    EXPECT_EQ(private_::trim(""), "");
}

}  // namespace private_categories_test
