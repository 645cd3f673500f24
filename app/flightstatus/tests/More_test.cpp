// The "more" page: its panel, the three requests and the pages their
// replies open; the aircraft model page's guard on scripts and navigation.

#include "app/flightstatus/FlightStatusMoreViewController.h"
#include "app/flightstatus/ShowAirModelViewController.h"
#include "app/flightstatus/tests/FlightStatusTestSupport.h"
#include "app/ticket/NeighborFlightController.h"

namespace flightstatus_more_test {

using namespace flightstatus_testing;
using More = FlightStatusMoreViewController;

// Fixture for the "more" page: opens it on a record with an aircraft type and an airline, and taps
// its rows by number.
class MoreTest : public FlightStatusTest {
protected:
    // Changes pass through two layers: the caller's go over the four defaults here, and the result
    // goes over the full flight in record(). So openMore with planeType "" ends with an empty
    // type, while the airports and dates still come from flight().
    std::shared_ptr<More> openMore(const ns::Value& changes = ns::Value()) {
        ns::Value c = ns::Value::dictionary(
            {{"planeType", "A320"}, {"hostAirline", "中国国航"}, {"meal", ""}, {"std", "08:00"}});
        if (changes.isDictionary())
            for (const auto& [k, v] : changes.asDictionary()) c.set(k, v);
        auto more = More::create();
        more->setFlightStatus(record(c));
        show(more);
        return more;
    }
    void tap(More& more, long row) {
        // Calls the table's delegate method directly instead of touching the screen, so a row need
        // not be laid out or visible. Row 0 asks for the aircraft model, row 1 for neighbouring
        // flights, and row 2 sends the airline code.
        more.tableViewDidSelectRowAtIndexPath(*more.moreTableView, ui::IndexPath::indexPathForRowInSection(row, 0));
    }
};

TEST_F(MoreTest, PanelAndRequests) {
    auto more = openMore();
    EXPECT_EQ(more->planeTypeLabel->text(), "A320");
    EXPECT_EQ(more->airlineLabel->text(), "中国国航");
    EXPECT_EQ(more->footLabel->text(), "");
    EXPECT_DOUBLE_EQ(more->timeLabel->frame().origin.x, 240);
    tap(*more, 0);
    tap(*more, 1);
    tap(*more, 2);
    // None of the three requests has been answered yet, so an open request does not block the next
    // row, and calls keeps them in tap order.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].api, 128);
    // The request carries the code CA, not the airline name 中国国航 that the panel shows.
    EXPECT_EQ(calls[0].params, ns::Value::dictionary({{"type", "A320"}, {"airline", "CA"}}));
    EXPECT_EQ(calls[1].api, 75);
    // Date and time lose their separators on the way out: 2026-12-17 becomes 20261217 and 08:00
    // becomes 0800.
    EXPECT_EQ(calls[1].params["rflightdate"].stringValue(), "20261217");
    EXPECT_EQ(calls[1].params["rptd"].stringValue(), "0800");
    EXPECT_EQ(calls[1].params["rbeg3code"].stringValue(), "PEK");
    EXPECT_EQ(calls[2].api, 125);
    EXPECT_EQ(calls[2].params, ns::Value::dictionary({{"rcode", "CA"}}));
    // No aircraft type: the notice and no request.
    auto bare = openMore(ns::Value::dictionary({{"planeType", ""}}));
    // Drops the three earlier requests, so that an empty list afterwards means this tap sent
    // nothing.
    calls.clear();
    tap(*bare, 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"很抱歉，该机型数据暂未提供！"}));
}

// The sample world's longest facts show whole at 320 points, in columns
// that end at the screen's edge.
TEST_F(MoreTest, TheLongestFactsShowWhole) {
    auto more = openMore(ns::Value::dictionary({{"planeType", "空客A330-300"},
                                                {"hostAirline", "中国东方航空"},
                                                {"planeAge", "12年"},
                                                {"distanceDesc", "1178公里"},
                                                {"meal", "早餐"},
                                                {"flyTimeDesc", "2小时10分"}}));
    for (const auto* label : {&more->planeTypeLabel, &more->airlineLabel, &more->planeAgeLabel, &more->distanceLabel,
                              &more->footLabel, &more->timeLabel}) {
        const auto& l = **label;
        // With a million points on offer, sizeThatFits gives the text's natural width, so a frame
        // at least that wide shows it without cutting. The next check stops the frame from gaining
        // that width by running past the 320-point edge.
        EXPECT_LE(l.sizeThatFits({1e6, 1e6}).width, l.frame().size.width) << l.text();
        EXPECT_LE(l.frame().origin.x + l.frame().size.width, 320) << l.text();
    }
}

TEST_F(MoreTest, RepliesOpenPagesOnlyWhenGood) {
    auto more = openMore();
    struct Case {
        long row;
        ns::Value reply;
        std::vector<std::string> alerts;
    };
    // Each reply fails at a different point. Row 0 refuses good html under a bad code, and also
    // empty html under a good code. Row 1 shows the server's message for a bad code, prefers an
    // error text even though parray has an entry, and has its own notice for an empty list. Row 2
    // passes the server's message on.
    const std::vector<Case> refused{
        {0, envelope(ns::Value::dictionary({{"html", "<p>x</p>"}}), 1), {"很抱歉，该机型数据暂未提供！"}},
        {0, envelope(ns::Value::dictionary({{"html", ""}})), {"很抱歉，该机型数据暂未提供！"}},
        {1, envelope(ns::Value(), 2, "服务繁忙"), {"服务繁忙"}},
        {1, envelope(ns::Value::dictionary({{"error", "查询过于频繁"}, {"parray", ns::Value::array({1})}})), {"查询过于频繁"}},
        {1, envelope(ns::Value::dictionary({{"parray", ns::Value::emptyArray()}})),
         {"很抱歉，没有为您找到符合条件的航班信息！"}},
        {2, envelope(ns::Value(), 4, "暂无数据"), {"暂无数据"}},
    };
    // One page takes the refusals in turn. takeAlerts() empties the list, so each case sees just
    // its own alert, and the page still being on top shows that nothing was pushed.
    for (const auto& c : refused) {
        tap(*more, c.row);
        answer(c.reply);
        EXPECT_EQ(takeAlerts(), c.alerts);
        EXPECT_EQ(top(), more);
    }
    // The same page that has just been refused six times still opens the model page on a good
    // reply, so a refusal leaves no state behind that blocks a later tap. The title comes from the
    // record's aircraft type, not from the reply.
    tap(*more, 0);
    answer(envelope(ns::Value::dictionary({{"html", "<p>座位图</p>"}})));
    auto model = std::dynamic_pointer_cast<ShowAirModelViewController>(top());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->htmlStr, "<p>座位图</p>");
    EXPECT_EQ(model->title(), "A320");
}

TEST_F(MoreTest, TwentyThousandNeighbouringFlightsOpenAsTheFirstHundred) {
    auto more = openMore();
    // This local name hides the flight() helper inside the test. The entry carries 20000 legs of
    // its own and is then repeated 20000 times, so both levels of the reply are oversized.
    const ns::Value flight = ns::Value::dictionary(
        {{"pflightno", "CA1503"}, {"pbegtime", "09:00"}, {"pprice", "800"}, {"stop", 0},
         {"legInfos", ns::Value(ns::Array(20000, ns::Value::dictionary({{"stop", 0}})))}});
    tap(*more, 1);
    answer(envelope(ns::Value::dictionary({{"parray", ns::Value(ns::Array(20000, flight))}})));
    auto list = std::dynamic_pointer_cast<NeighborFlightController>(top());
    ASSERT_TRUE(list);
    // The limit applies twice, to the list and to the legs within an entry. Capping the outer list
    // alone would still hand the next page 20000 legs per flight.
    EXPECT_EQ(list->ticketInfo.count(), More::kMostNeighbourFlights);
    EXPECT_EQ(list->ticketInfo[0]["legInfos"].count(), More::kMostNeighbourFlights);
}

// Needs no window or databases, so it uses no fixture: the page is created and asked directly,
// without being shown.
TEST(AirModelPage, ScriptsOffAndNoWayOut) {
    auto page = ShowAirModelViewController::create();
    const std::string html = ShowAirModelViewController::withoutScripts("<p>x</p>");
    EXPECT_NE(html.find("script-src 'none'"), std::string::npos);
    // The input is 8 characters long and must be the end of the result, so the script policy is
    // put in front of the markup and the markup itself stays unchanged.
    EXPECT_EQ(html.substr(html.size() - 8), "<p>x</p>");
    auto web = wk::WebView::create();
    struct Case {
        const char* url;
        wk::NavigationType type;
        bool allowed;
    };
    // Address and navigation type both count. A blank or empty address loads when the type is
    // Other, but about:blank as a form submission is refused. An outside address is refused even
    // without a click, which covers a page that tries to move on by itself.
    for (const Case& c : {Case{"about:blank", wk::NavigationType::Other, true},
                          Case{"", wk::NavigationType::Other, true},
                          Case{"https://example.com/", wk::NavigationType::LinkClicked, false},
                          Case{"https://example.com/", wk::NavigationType::Other, false},
                          Case{"about:blank", wk::NavigationType::FormSubmitted, false}})
        EXPECT_EQ(page->webViewShouldStartLoadWithRequest(*web, ns::URLRequest(c.url), c.type), c.allowed) << c.url;
}

}  // namespace flightstatus_more_test
