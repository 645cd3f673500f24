/*
 * Checks how flight searches treat their dates, first on the rewriting function alone and then
 * through a running back end. The first test gives withHyphenatedSearchDate() small request
 * envelopes and reads the date back. The second starts its own Backend and sends each request with
 * call(), which runs the command-line caller as a separate process and parses what it prints.
 */
#include <gtest/gtest.h>

#include <string>

#include "SearchDates.h"
#include "ToolTesting.h"
#include "ns/Json.h"

namespace tools_search_replies {

// Only standard output is read, and text that does not parse as JSON gives an empty Value: a run
// that failed reaches the test as a reply without members.
ns::Value call(const tool_testing::Backend& backend, const std::string& api, const std::string& params) {
    const auto run = tool_testing::run(tool_testing::program("call/zelvane-call"),
                                       {"--server", backend.origin(), api, params}, {.timeoutSeconds = 30});
    auto reply = ns::json::parse(run.out);
    return reply ? *reply : ns::Value();
}

TEST(SearchDates, OnlyTheSearchDatesOfTheTwoSearchesAreRewritten) {
    auto envelope = [](const char* key, const char* date) {
        return ns::Value::dictionary({{"rparams", ns::Value::dictionary({{key, date}})}});
    };
    using sample_dates::withHyphenatedSearchDate;
    EXPECT_EQ(withHyphenatedSearchDate("API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO",
                                       envelope("deptFlightDate", "20261217"))["rparams"]["deptFlightDate"]
                  .stringValue(),
              "2026-12-17");
    EXPECT_EQ(
        withHyphenatedSearchDate("API_FLIGHTSTATUS_SEARCHBYAREA", envelope("rdate", "20261217"))["rparams"]["rdate"]
            .stringValue(),
        "2026-12-17");
    // A date that already has its hyphens must come back as it was.
    EXPECT_EQ(
        withHyphenatedSearchDate("API_FLIGHTSTATUS_SEARCHBYAREA", envelope("rdate", "2026-12-17"))["rparams"]["rdate"]
            .stringValue(),
        "2026-12-17");
    // Seven digits make no yyyyMMdd date, so the text must be left alone.
    EXPECT_EQ(
        withHyphenatedSearchDate("API_FLIGHTSTATUS_SEARCHBYAREA", envelope("rdate", "2026121"))["rparams"]["rdate"]
            .stringValue(),
        "2026121");
    // The same key and date under another API stay as they are: the API's name decides, not the
    // key.
    EXPECT_EQ(withHyphenatedSearchDate("API_TICKETSEARCH_SEARCH", envelope("rdate", "20261217"))["rparams"]["rdate"]
                  .stringValue(),
              "20261217");
}

TEST(SearchReplies, BothDateFormsFindTheLegsOfTheSearchedDayAndTheRoutePages) {
    tool_testing::Backend backend;
    // port() stays -1 when the back end announced none; the searches below need a real one.
    ASSERT_GT(backend.port(), 0);
    for (const char* date : {"20261217", "2026-12-17"}) {
        SCOPED_TRACE(date);
        const auto legs = call(backend, "API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO",
                               std::string(R"({"flightNo": "MU5183", "deptFlightDate": ")") + date + "\"}");
        const auto& list = legs["presp"]["pdata"]["flightStatusList"];
        // ASSERT and not EXPECT, since list[0] is read next.
        ASSERT_GE(list.count(), 2u);
        EXPECT_EQ(list[0]["deptFlightDate"].stringValue(), "2026-12-17");
    }
    // Asked with its airports, the flight is the one whole trip with its stop.
    const auto whole = call(backend, "API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO",
                            R"({"flightNo": "MU5183", "deptAirportCode": "SHA", "destAirportCode": "KMG"})");
    EXPECT_EQ(whole["presp"]["pdata"]["flightStatusList"].count(), 1u);

    long pages = 0;
    for (int page = 1; page <= 3; ++page) {
        const auto reply = call(
            backend, "API_FLIGHTSTATUS_SEARCHBYAREA",
            R"({"rstartcity": "PEK", "rendcity": "SHA", "rdate": "20261217", "page": )" + std::to_string(page) + "}");
        EXPECT_EQ(reply["presp"]["pdata"]["page"].integerValue(), page);
        EXPECT_GT(reply["presp"]["pdata"]["pcont"].count(), 0u);
        // Overwritten on each turn, so the last page's value is the one compared with 3, the last
        // page asked for.
        pages = reply["presp"]["pdata"]["pageSize"].integerValue();
    }
    EXPECT_EQ(pages, 3);
    const auto empty = call(backend, "API_FLIGHTSTATUS_SEARCHBYAREA",
                            R"({"rstartcity": "HGH", "rendcity": "KMG", "rdate": "2026-12-17"})");
    EXPECT_EQ(empty["presp"]["pdata"]["pcont"].count(), 0u);
}

}  // namespace tools_search_replies
