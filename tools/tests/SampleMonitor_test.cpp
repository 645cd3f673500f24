// The sample back end's memory of switched-off ticket reminders, and the
// fare replies' days: the day searched, today's fares not yet gone with the
// paging of a whole day, and the neighbour flights' day marks.
#include <gtest/gtest.h>

#include "SampleFares.h"
#include "SampleMonitor.h"
#include "ns/DateFormatter.h"
#include "ns/TimeZone.h"

namespace tools_sample_monitor {

// The request as the back end hands it on. The session goes in "rsid", and the tests pass "" there
// for a caller who has none.
ns::Value envelope(const std::string& session, const ns::Value& params) {
    return ns::Value::dictionary({{"rsid", session}, {"rparams", params}});
}
// A successful reply around pdata. The tests hand it over as a mutable value, because adjust,
// markNeighbourDays and pageFares all write their changes into the reply they are given.
ns::Value ok(const ns::Value& pdata) {
    return ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", 0}, {"perrmsg", ""}, {"pdata", pdata}})}});
}
// HU7601's monitor list as the reply file gives it: kind and price abnormal.
ns::Value monitorList() {
    // The number in "itemType" is what a later switch-off names, and "normal" and "itemStatus"
    // start out agreeing, so a test can see that both are rewritten.
    auto block = [](int type, bool normal) {
        return ns::Value::dictionary({{"itemType", type}, {"normal", normal}, {"itemStatus", normal ? "正常" : "异常"}});
    };
    return ok(ns::Value::dictionary({{"tktMoniItems", ns::Value::dictionary({{"tktStatusDetail", block(1, true)},
                                                                            {"tktTypeDetail", block(2, false)},
                                                                            {"tktPriceDetail", block(3, false)},
                                                                            {"psgInfoDetail", block(4, true)}})}}));
}

// GoogleTest builds a new fixture for each test, so the monitor starts with nothing remembered and
// all that a test reads back comes from its own calls.
class SampleMonitorTest : public ::testing::Test {
protected:
    // The items the list shows normal, in block order, for a session.
    std::vector<bool> listed(const std::string& session) {
        std::vector<bool> out;
        for (const auto& item : items(session)) out.push_back(item["normal"].boolValue());
        return out;
    }
    // The state texts the list shows, in block order.
    std::vector<std::string> statusTexts(const std::string& session) {
        std::vector<std::string> out;
        for (const auto& item : items(session)) out.push_back(item["itemStatus"].stringValue());
        return out;
    }
    // Starts from a new copy of the unadjusted list on each call. Whatever differs from
    // monitorList() in the result therefore comes from the monitor's memory for this session, not
    // from an earlier call's edits.
    std::vector<ns::Value> items(const std::string& session) {
        ns::Value reply = monitorList();
        // The trip is the number 5203002 here and the text "5203002" under "activityId" in
        // detailStatus(); both must lead to the same remembered trip.
        monitor.adjust("API_TICKET_MONITOR_LIST", envelope(session, ns::Value::dictionary({{"tid", 5203002}})), reply);
        std::vector<ns::Value> out;
        // The keys are named one by one to fix the order by item type, 1 to 4, which the expected
        // lists in the test rely on.
        for (const char* key : {"tktStatusDetail", "tktTypeDetail", "tktPriceDetail", "psgInfoDetail"})
            out.push_back(reply["presp"]["pdata"]["tktMoniItems"][key]);
        return out;
    }
    // Sends a switch-off together with the server's answer to it. The type is text ("2") although
    // the list's blocks hold numbers (2), so the monitor has to match the two forms. With success
    // false the reply is a refusal.
    void remind(const std::string& session, const char* type, bool success = true) {
        ns::Value reply = ok(ns::Value::dictionary({{"success", success}}));
        monitor.adjust("API_TICKET_MONITOR_REMIND",
                       envelope(session, ns::Value::dictionary({{"tid", 5203002}, {"itemType", type}})), reply);
    }
    // The reply always comes in with "1", so a returned "0" can only be the monitor's doing.
    std::string detailStatus(const std::string& session) {
        ns::Value reply = ok(ns::Value::dictionary({{"tktMonitorStatus", "1"}}));
        monitor.adjust("API_MYJOURNEYNEW_GETDETAIL",
                       envelope(session, ns::Value::dictionary({{"activityId", "5203002"}})), reply);
        return reply["presp"]["pdata"]["tktMonitorStatus"].stringValue();
    }
    SampleMonitor monitor;
};

// The steps build on each other in one session: types 2 and 3 are the two findings, and the trip's
// own mark may fall only once both are off.
TEST_F(SampleMonitorTest, ASwitchedOffReminderStaysOffInItsSessionAndTheLastClearsTheTrip) {
    using V = std::vector<bool>;
    EXPECT_EQ(listed("SIDA"), (V{true, false, false, true}));
    remind("SIDA", "2");
    EXPECT_EQ(listed("SIDA"), (V{true, true, false, true}));
    // Price (type 3) is still abnormal, so the trip keeps its mark.
    EXPECT_EQ(detailStatus("SIDA"), "1");
    // A refused switch-off is not remembered.
    remind("SIDA", "3", false);
    EXPECT_EQ(listed("SIDA"), (V{true, true, false, true}));
    remind("SIDA", "3");
    EXPECT_EQ(listed("SIDA"), (V{true, true, true, true}));
    // A switched-off item no longer reads as the finding.
    const std::string off = SampleMonitor::kSwitchedOffText;
    // Types 1 and 4 were normal from the start and keep their own text; only the two switched off
    // get the replacement.
    EXPECT_EQ(statusTexts("SIDA"), (std::vector<std::string>{"正常", off, off, "正常"}));
    EXPECT_EQ(detailStatus("SIDA"), "0");
    // Another session, and a caller without one, see the reply file's trip.
    EXPECT_EQ(listed("SIDB"), (V{true, false, false, true}));
    EXPECT_EQ(detailStatus("SIDB"), "1");
    // The switch-off itself succeeds, yet nothing may be kept under the empty session, which all
    // callers without one would share.
    remind("", "2");
    EXPECT_EQ(listed(""), (V{true, false, false, true}));
}

// Reads the text as Shanghai wall time, whatever zone the machine runs in, so the zone is set
// before parsing. The text must fit the pattern, since the result is dereferenced without a check.
ns::Date shanghai(const char* text) {
    ns::DateFormatter f("yyyy-MM-dd HH:mm");
    f.setTimeZone(*ns::TimeZone::timeZoneWithName("Asia/Shanghai"));
    return *f.dateFromString(text);
}

TEST(SampleFares, TheSearchesCarryTheirDayAndTheNeighboursTheirDayMarks) {
    const ns::Date now = shanghai("2026-12-19 22:00");
    // The first row's next day crosses into a new year. The second shows that the international
    // search names its date differently. In the third, month 13 does not exist, so the day falls
    // back to that of now, 2026-12-19.
    struct Case {
        const char* api;
        const char* key;
        const char* asked;
        const char* flyDay;
        const char* day;
        const char* nextDay;
    } cases[] = {
        {"API_TICKETSEARCH_SEARCH", "rbegdate", "20271231", "2027年12月31日", "2027-12-31", "2028-01-01"},
        {"API_TICKETSEARCH_SEARCH_INTER", "departureDate", "20261220", "2026年12月20日", "2026-12-20", "2026-12-21"},
        {"API_TICKETSEARCH_SEARCH", "rbegdate", "20261332", "2026年12月19日", "2026-12-19", "2026-12-20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        const auto e = sample_fares::withSearchDay(c.api, envelope("", ns::Value::dictionary({{c.key, c.asked}})), now);
        EXPECT_EQ(e["rparams"]["_flyDay"].stringValue(), c.flyDay);
        EXPECT_EQ(e["rparams"]["_day"].stringValue(), c.day);
        EXPECT_EQ(e["rparams"]["_nextDay"].stringValue(), c.nextDay);
    }
    // An API that is no fare search gets no day, even when it carries a date under the same key.
    EXPECT_FALSE(sample_fares::withSearchDay("API_FLIGHTSTATUS_NEIGHBORFLIGHT",
                                             envelope("", ns::Value::dictionary({{"rbegdate", "20271231"}})), now)
                     ["rparams"]["_day"]
                         .exists());

    // Both marks start with the same text, so the result shows whether each was cleared, set or
    // left alone.
    auto flight = [](const char* dep, const char* arr, const char* mark) {
        return ns::Value::dictionary({{"pbegtime", dep}, {"pendtime", arr}, {"depad", mark}, {"arrad", mark}});
    };
    ns::Value reply = ok(ns::Value::dictionary(
        {{"parray", ns::Value::array({flight("22:30", "23:40", "+1"), flight("23:00", "01:10", ""),
                                      flight("01:00", "03:10", ""), flight("--", "03:10", "x")})}}));
    // With the clock at 22:00, 22:30 to 23:40 stays within today and loses its old "+1". 23:00 to
    // 01:10 lands past midnight, so only the arrival is marked. 01:00 is taken as tomorrow's, so
    // both are. "--" gives no time to judge by, and the "x" marks stay.
    sample_fares::markNeighbourDays("API_FLIGHTSTATUS_NEIGHBORFLIGHT", reply, now);
    const ns::Value& list = reply["presp"]["pdata"]["parray"];
    // At 22:00: one landing before midnight, one after, one leaving after it, one without times.
    struct Marks {
        const char* depad;
        const char* arrad;
    } expected[] = {{"", ""}, {"", "+1"}, {"+1", "+1"}, {"x", "x"}};
    // Stops the test here if a flight was lost, before the loop indexes four entries.
    ASSERT_EQ(list.count(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i]["depad"].stringValue(), expected[i].depad);
        EXPECT_EQ(list[i]["arrad"].stringValue(), expected[i].arrad);
    }
}

TEST(SampleFares, TodaysFaresAreThoseNotGoneAndAWholeDayIsPaged) {
    const ns::Date now = shanghai("2026-12-19 12:41");
    auto fares = [](std::vector<const char*> times) {
        ns::Array list;
        for (const char* t : times) list.push_back(ns::Value::dictionary({{"pbegtime", t}}));
        return ns::Value(std::move(list));
    };
    // The first four rows list more fares than the page size of 5 and are cut to the page asked
    // for; the last three list fewer and come back uncut. Gone fares are dropped before the cut:
    // in the second row 07:00 and 12:00 go, six remain and page 2 holds just 17:00. Cutting first
    // would have given 15:00, 16:00 and 17:00.
    struct Case {
        const char* day;
        int page;
        std::vector<const char*> listed;
        // The total the reply claims, which may exceed the fares listed: the last row lists 2 of
        // 8.
        long size;
        std::vector<std::string> departures;
        // The total less the fares dropped, whatever the page: 7 - 2 = 5 in the first row. Another
        // day drops nothing, so its total stays, even on page 3, which is past the end and empty.
        long sizeGiven;
    } cases[] = {
        // The whole day: the departures up to now's minute go, the rest is paged.
        {"2026-12-19", 1, {"07:00", "12:41", "12:42", "13:00", "14:00", "15:00", "16:00"}, 7, {"12:42", "13:00", "14:00", "15:00", "16:00"}, 5},
        {"2026-12-19", 2, {"07:00", "12:00", "12:42", "13:00", "14:00", "15:00", "16:00", "17:00"}, 8, {"17:00"}, 6},
        {"2026-12-20", 2, {"07:00", "12:00", "12:42", "13:00", "14:00", "15:00", "16:00"}, 7, {"15:00", "16:00"}, 7},
        {"2026-12-20", 3, {"07:00", "12:00", "12:42", "13:00", "14:00", "15:00", "16:00"}, 7, {}, 7},
        // A page of its own counts the fares it dropped off its total; a fare without a time stays.
        {"2026-12-19", 1, {"07:00", "", "22:50"}, 3, {"", "22:50"}, 2},
        {"2026-12-19", 2, {}, 3, {}, 3},
        {"2026-12-20", 1, {"07:00", "22:50"}, 8, {"07:00", "22:50"}, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.day) + " page " + std::to_string(c.page) + " of " + std::to_string(c.listed.size()));
        ns::Value reply = ok(ns::Value::dictionary({{"size", c.size}, {"pageSize", 5}, {"parray", fares(c.listed)}}));
        // "_day" is given directly here, in the form withSearchDay writes it; it decides whether
        // the fares are compared with the clock at all.
        sample_fares::pageFares("API_TICKETSEARCH_SEARCH",
                                envelope("", ns::Value::dictionary({{"_day", c.day}, {"page", c.page}})), reply, now);
        std::vector<std::string> departures;
        for (const auto& f : reply["presp"]["pdata"]["parray"].asArray()) departures.push_back(f["pbegtime"].stringValue());
        EXPECT_EQ(departures, c.departures);
        EXPECT_EQ(reply["presp"]["pdata"]["size"].intValue(), c.sizeGiven);
    }
}

}  // namespace tools_sample_monitor
