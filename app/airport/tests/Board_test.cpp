// The pick-up board: pages both ways, a cache per direction, the pull views
// closing on every outcome, row colours and the row's live status.

#include <gtest/gtest.h>

#include "app/airport/PickUpScreenCell.h"
#include "app/airport/PickUpScreenController.h"
#include "app/airport/tests/AirportPagesSupport.h"
#include "app/storage/SubFlightStatusHelper.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/UIColor+qorinColor.h"

namespace airport_board_test {

using airport_testing::AirportPagesTest;
using Board = PickUpScreenController;

// Plays the server to the pick-up board. A test opens the board, checks the newest entry of
// `calls`, hands back a reply built with row and page through answer, or breaks the call with
// fail, and then reads the rows, the pull views and the alerts. Replies go in step with requests,
// so the order of the lines in a test matters. The calls, the navigation stack and the stored
// airport come from the shared fixture, which is why the looping tests clear the calls and pop the
// board themselves.
ns::Value row(const char* flyNo, const char* city = "虹桥国际机场", const char* status = "计划") {
    return ns::Value::dictionary({{"flyNo", flyNo},
                                  {"city", city},
                                  {"ptd", "08:00"},
                                  {"atd", "08:10"},
                                  {"pta", "10:20"},
                                  {"ata", ""},
                                  {"status", status},
                                  {"schDate", "2026-12-17"}});
}

// The "pageSize" entry works as the number of the last page, not as a count of rows: a reply with
// page 2 of 3 leaves both pull views open, and page 3 of 3 closes the lower one. The rows come by
// value so that they can be moved into the list.
ns::Value page(std::vector<ns::Value> rows, long p, long n) {
    ns::Value list = ns::Value::emptyArray();
    for (auto& r : rows) list.append(std::move(r));
    return ns::Value::dictionary({{"flyStatus", list}, {"page", p}, {"pageSize", n}});
}

class BoardTest : public AirportPagesTest {
protected:
    // The board sends its first request while it is being shown, so a test must answer that one
    // before it asks for more.
    std::shared_ptr<Board> openBoard() {
        auto board = Board::create();
        show(board);
        return board;
    }
    // Reads the list on show, which is that of the selected direction, so the same helper serves
    // both segments.
    static std::vector<std::string> flights(const Board& board) {
        std::vector<std::string> out;
        for (const auto& r : board.searchResults().asArray()) out.push_back(r["flyNo"].stringValue());
        return out;
    }
    // Index 0 is arrivals and 1 departures. The index is set before the action runs, because the
    // action is handed the control and has to find the new choice in it.
    static void pick(Board& board, long index) {
        board.segment()->setSelectedSegmentIndex(index);
        board.segmentAction(*board.segment());
    }
};

// The first request carries page 0 and the reply says where the board stands, here page 2 of 3.
// From then on two page numbers move apart: later data asks for 2 + 1 = 3 and earlier data for 2 -
// 1 = 1.
TEST_F(BoardTest, PagesLaterBelowAndEarlierAboveUntilBothEndsClose) {
    auto board = openBoard();
    EXPECT_EQ(stored(), std::optional<std::string>("PEK"));
    ASSERT_EQ(count(111), 1);
    EXPECT_EQ(calls.back().params["airPort"].stringValue(), "PEK");
    EXPECT_EQ(calls.back().params["type"].integerValue(), -1);
    EXPECT_EQ(calls.back().params["page"].integerValue(), 0);
    answer(envelope(page({row("CA1502"), row("MU5101")}, 2, 3)));
    EXPECT_EQ(flights(*board), (std::vector<std::string>{"CA1502", "MU5101"}));
    EXPECT_TRUE(board->refreshHeaderView()->hasMore());
    EXPECT_TRUE(board->refreshFooterView()->hasMore());

    // Page 3 is the last of 3, so its rows go below the others and the lower pull view closes,
    // while page 1 can still be fetched above.
    board->getLaterData();
    EXPECT_EQ(calls.back().params["page"].integerValue(), 3);
    answer(envelope(page({row("HU7602")}, 3, 3)));
    EXPECT_EQ(flights(*board), (std::vector<std::string>{"CA1502", "MU5101", "HU7602"}));
    EXPECT_FALSE(board->refreshFooterView()->hasMore());
    EXPECT_FALSE(board->reloading());

    // The earlier page is counted from the first page loaded, not from the latest one: after page
    // 3 the request is still for page 1. Its row goes in front of the list.
    board->getEarlierData();
    EXPECT_EQ(calls.back().params["page"].integerValue(), 1);
    answer(envelope(page({row("CZ3101")}, 1, 3)));
    EXPECT_EQ(flights(*board), (std::vector<std::string>{"CZ3101", "CA1502", "MU5101", "HU7602"}));
    EXPECT_FALSE(board->refreshHeaderView()->hasMore());
    // Both counters now lie just outside the range 1 to 3: 1 - 1 = 0 above and 3 + 1 = 4 below.
    EXPECT_EQ(board->arrivePreviousPage(), 0);
    EXPECT_EQ(board->arriveNextPage(), 4);
    EXPECT_EQ(board->arriveArray().count(), 4u);
    EXPECT_TRUE(takeAlerts().empty());
}

TEST_F(BoardTest, EachDirectionAsksOnceAndIsThenShownFromItsCache) {
    auto board = openBoard();
    answer(envelope(page({row("CA1502")}, 1, 1)));
    // Departures have no rows yet, so the switch sends a second request, with type 1 where
    // arrivals sent -1.
    pick(*board, 1);
    ASSERT_EQ(count(111), 2);
    EXPECT_EQ(calls.back().params["type"].integerValue(), 1);
    answer(envelope(page({row("CA1501"), row("MU5102")}, 1, 1)));
    EXPECT_EQ(flights(*board), (std::vector<std::string>{"CA1501", "MU5102"}));
    // Going back and forth now changes the rows without a reply being given, and the request count
    // stays at 2.
    pick(*board, 0);
    EXPECT_EQ(flights(*board), (std::vector<std::string>{"CA1502"}));
    pick(*board, 1);
    EXPECT_EQ(flights(*board), (std::vector<std::string>{"CA1501", "MU5102"}));
    EXPECT_EQ(count(111), 2);
    // Another airport chosen elsewhere empties both and asks again.
    store("SHA");
    // Called by hand to stand for coming back to the board after the stored airport has changed.
    board->viewDidAppear(false);
    ASSERT_EQ(count(111), 3);
    EXPECT_EQ(calls.back().params["airPort"].stringValue(), "SHA");
    // Both lists are empty before the new reply is there, so rows of the old airport can't be
    // taken for those of the new one.
    EXPECT_TRUE(board->arriveArray().asArray().empty());
    EXPECT_TRUE(board->startArray().asArray().empty());
}

TEST_F(BoardTest, APullEndsOnEveryOutcome) {
    // The alert is written as title, bar, message. An empty title leaves the bar in front, and an
    // empty string means that no alert is expected.
    struct Case {
        const char* name;
        int outcome;  // 0 server error, 1 empty page, 2 failure
        const char* alert;
        bool footerClosed;
    };
    // A server error and an empty page both end paging downwards. A failed call leaves the lower
    // pull view open, so that the same page can be asked for again.
    for (const Case c : {Case{"server error", 0, "航班动态|页码错误", true},
                         Case{"empty page", 1, "|很抱歉，没有更多数据了", true},
                         Case{"failure", 2, "", false}}) {
        SCOPED_TRACE(c.name);
        calls.clear();
        auto board = openBoard();
        // Page 1 of 2 leaves one later page, so the footer is open when the pull starts and its
        // closing can be put down to the outcome.
        answer(envelope(page({row("CA1502")}, 1, 2)));
        board->getLaterData();
        EXPECT_TRUE(board->refreshFooterView()->hasMore());
        if (c.outcome == 0) answer(envelope(ns::Value(), 3, "页码错误"));
        if (c.outcome == 1) answer(envelope(page({}, 2, 2)));
        if (c.outcome == 2) fail();
        EXPECT_FALSE(board->reloading());
        EXPECT_EQ(board->refreshFooterView()->hasMore(), !c.footerClosed);
        const auto alerts = takeAlerts();
        EXPECT_EQ(alerts, c.alert[0] ? std::vector<std::string>{c.alert} : std::vector<std::string>{});
        // Whatever the outcome, the rows loaded before the pull stay.
        EXPECT_EQ(flights(*board), (std::vector<std::string>{"CA1502"}));
        // The board is taken off the stack so that the next pass opens its own.
        nav->popViewControllerAnimated(false);
        ui::testing::advance(0.3);
    }
}

// A board or status call that fails, or whose reply can't be read, says the
// data could not be fetched: an empty board is not read as "no flights".
TEST_F(BoardTest, AFailedCallSaysTheDataCouldNotBeFetched) {
    struct Case {
        const char* what;
        bool paging, failed;  // failed: a transport failure, else an unreadable reply
    };
    for (const Case c : {Case{"first page fails", false, true}, Case{"first page unreadable", false, false},
                         Case{"a later page fails", true, true}, Case{"a later page unreadable", true, false}}) {
        SCOPED_TRACE(c.what);
        calls.clear();
        // The alert view is one shared instance, so its text is cleared first. Otherwise the
        // notice from the pass before would satisfy the check below.
        CustomAlertView::getInstance()->messageLabel()->setText("");
        auto board = openBoard();
        if (c.paging) {
            answer(envelope(page({row("CA1502")}, 1, 2)));
            board->getLaterData();
        }
        if (c.failed)
            fail();
        else
            answer(ns::Value::emptyDictionary());
        EXPECT_EQ(CustomAlertView::getInstance()->messageLabel()->text(), airport::kFetchFailedNotice);
        // The notice is written in the shared alert view's label and does not count among the
        // alerts collected here, hence the empty list.
        EXPECT_EQ(takeAlerts(), std::vector<std::string>{});
        EXPECT_FALSE(board->reloading());
        EXPECT_EQ(flights(*board), c.paging ? std::vector<std::string>{"CA1502"} : std::vector<std::string>{});
        // The row's status look-up says so as well.
        if (c.paging) {
            CustomAlertView::getInstance()->messageLabel()->setText("");
            // This part runs in the paging cases alone, since a board whose first page failed has
            // no row to select.
            board->tableViewDidSelectRowAtIndexPath(*board->tableView(), {0, 0});
            if (c.failed)
                fail();
            else
                answer(ns::Value::emptyDictionary());
            EXPECT_EQ(CustomAlertView::getInstance()->messageLabel()->text(), airport::kFetchFailedNotice);
            EXPECT_EQ(takeAlerts(), std::vector<std::string>{});
        }
        nav->popViewControllerAnimated(false);
        ui::testing::advance(3.5);
    }
}

TEST_F(BoardTest, ARowAsksItsFlightWithBothAirportsAndOpensItsStatus) {
    auto board = openBoard();
    answer(envelope(page({row("CA1502")}, 1, 1)));
    // Departures are picked so that this airport is the place of departure and the row's city the
    // destination. For an arrival the two change places.
    pick(*board, 1);
    answer(envelope(page({row("CA1501")}, 1, 1)));
    board->tableViewDidSelectRowAtIndexPath(*board->tableView(), {0, 0});
    ASSERT_EQ(count(59), 1);
    // A reference into the newest recorded call, so it is read before the reply is given and the
    // board can move on.
    const ns::Value& p = calls.back().params;
    EXPECT_EQ(p["flightNo"].stringValue(), "CA1501");
    EXPECT_EQ(p["deptFlightDate"].stringValue(), "2026-12-17");
    EXPECT_EQ(p["deptAirportCode"].stringValue(), "PEK");
    // The row holds the name 虹桥国际机场, and the request carries the code found for it, SHA.
    EXPECT_EQ(p["destAirportCode"].stringValue(), "SHA");
    EXPECT_EQ(calls.back().loadingType, 2);
    const ns::Value flight = ns::Value::dictionary({{"flightNo", "CA1501"}, {"deptCityCode", "PEK"},
                                                    {"destCityCode", "SHA"}, {"flightDate", "2026-12-17"}});
    answer(envelope(ns::Value::dictionary({{"isSuccess", true}, {"flightStatusList", ns::Value::array({flight})}})));
    EXPECT_EQ(nav->topViewController()->className(), "FlightStatusInfoViewController");
}

TEST_F(BoardTest, ARowWhoseFlightIsNotFoundStaysWithAnAlert) {
    struct Case {
        const char* name;
        ns::Value reply;
        const char* alert;
    };
    // The first two replies arrive as good envelopes and fail by their content, so they share the
    // board's own message. The third carries an error code, and its own text is shown under a
    // title.
    const Case cases[] = {
        {"not a success", envelope(ns::Value::dictionary({{"isSuccess", false}})), "|未查询到该航班"},
        {"empty list", envelope(ns::Value::dictionary({{"isSuccess", true}, {"flightStatusList", ns::Value::emptyArray()}})),
         "|未查询到该航班"},
        {"server error", envelope(ns::Value(), 7, "查询失败"), "航班动态|查询失败"},
    };
    auto board = openBoard();
    // Left on arrivals, with a city for which no code is found, which the last two checks depend
    // on.
    answer(envelope(page({row("CA1502", "成都双流")}, 1, 1)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        board->tableViewDidSelectRowAtIndexPath(*board->tableView(), {0, 0});
        answer(c.reply);
        EXPECT_EQ(takeAlerts(), std::vector<std::string>{c.alert});
        // The board stays on top, which also lets the three cases run on one board.
        EXPECT_EQ(nav->topViewController(), board);
    }
    // The other end is not in the airport table: only this airport is sent.
    EXPECT_EQ(calls.back().params["destAirportCode"].stringValue(), "PEK");
    EXPECT_TRUE(calls.back().params["deptAirportCode"].isAbsent());
}

TEST_F(BoardTest, RowColoursFollowTheStatusAndTheFollowedFlights) {
    // The database has to be in place before the insert, which writes the followed flight that the
    // cell looks up later.
    ASSERT_TRUE(DbHelper().copyDatabase(DbHelper::kNewMessageDB));
    auto followed = SubFlightStatus::create();
    followed->flightNo = "CA1501";
    // The same day as the schDate that row fills in; a followed flight has to agree with the row
    // for its number to be highlighted.
    followed->flightDate = "2026-12-17";
    followed->subType = "1";
    ASSERT_TRUE(SubFlightStatusHelper().insert(*followed));
    struct Case {
        const char* status;
        const char* colour;
    };
    // Four statuses are red and the warning orange; 到达 stands for a status without a colour of its
    // own and gets white.
    for (const Case c : {Case{"延误", "#ff0000"}, Case{"取消", "#ff0000"}, Case{"备降", "#ff0000"},
                         Case{"返航", "#ff0000"}, Case{"预警", "#ff7200"}, Case{"到达", "#ffffff"}}) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(PickUpScreenCell::statusColor(c.status), qorinColor::hexColor(c.colour));
    }
    auto cell = PickUpScreenCell::createWithStyle<PickUpScreenCell>(ui::TableViewCellStyle::Default, "Cell");
    cell->fillFlightData(row("CA1501", "虹桥国际机场", "延误"), true);
    EXPECT_EQ(cell->lblFlightNo()->textColor(), qorinColor::hexColor("ffc800"));
    EXPECT_EQ(cell->lblStatus()->textColor(), qorinColor::hexColor("#ff0000"));
    // Departures show departure times first, arrivals the arrival ones.
    EXPECT_EQ(cell->lblPlanStartTime()->text(), "08:00");
    // The label names tell the place in the row, not the meaning. For an arrival lblPlanStartTime
    // shows the planned arrival 10:20 and lblRealArriveTime the actual departure 08:10. MU5101 is
    // not among the followed flights, so its number is white.
    cell->fillFlightData(row("MU5101"), false);
    EXPECT_EQ(cell->lblFlightNo()->textColor(), qorinColor::hexColor("#ffffff"));
    EXPECT_EQ(cell->lblPlanStartTime()->text(), "10:20");
    EXPECT_EQ(cell->lblRealArriveTime()->text(), "08:10");
}

}  // namespace airport_board_test
