/*
 * Drives the flight list screen without a server: a test builds the list from row(), shows it in
 * the fixture's navigation stack and answers the caught requests by hand. The requests gather in
 * the shared calls vector, and their order matters, because a list sends a refresh on its first
 * appearance and a request in flight holds back the next page. The cases go from paging in both
 * directions, through empty, failed and refused requests, to opening a row, the cell colours and
 * the preview card with its follow and punctuality actions.
 */
#include <memory>
#include <string>
#include <vector>

#include "FlightSearchTestSupport.h"
#include "app/flightsearch/FlightListCell.h"
#include "app/flightsearch/FlightListViewController.h"
#include "app/journey/Activity.h"
#include "app/storage/ActivityHelper.h"
#include "app/storage/LocalDataManager.h"
#include "app/storage/SubFlightStatusHelper.h"
#include "app/uifoundation/CustomAlertView.h"
#include "ns/KeyedArchiver.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/widgets/TTTableImageItem.h"
#include "ns/Reachability.h"
#include "ns/UserDefaults.h"
#include "ui/ImageView.h"
#include "ui/TableView.h"

namespace flightsearch_list_test {

using flightsearch_testing::FlightSearchTest;

// A flight under the server's keys. Route, times and terminals are the same in each row, so tests
// tell rows apart by number alone, and trips and follows are matched against PEK, SHA and that
// number.
ns::Value row(const std::string& flightNo, const char* status = "计划") {
    return ns::Value::dictionary({{"pflycode", flightNo},
                                  {"pname", "中国国航"},
                                  {"pstatus", status},
                                  {"pcity1", "北京"},
                                  {"pcity2", "上海"},
                                  {"pairport1", "PEK"},
                                  {"pairport2", "SHA"},
                                  {"pplantime1", "08:00"},
                                  {"pplantime2", "10:15"},
                                  {"pterminal1", "T3"},
                                  {"pterminal2", "T2"}});
}
// Page p: two flights named after it.
ns::Array pageRows(long p) { return {row("CA" + std::to_string(p) + "01"), row("CA" + std::to_string(p) + "02")}; }

// Opens lists and builds page replies; flights() reads the rows back as plain numbers, so one
// comparison shows order, loss and duplicates together.
class FlightListTest : public FlightSearchTest {
protected:
    // The rows follow the page number, so open(3, 5) starts with CA301 and CA302 as page 3 of 5.
    // Date and page must be set before show(), because the first appearance already sends a
    // refresh carrying the date; that call is in calls when this returns.
    std::shared_ptr<FlightListViewController> open(long page, long pages) {
        auto list = FlightListViewController::createWithResult(pageRows(page));
        list->setSearchTimeStr("20261217");
        list->setPage(page, pages);
        show(list);
        return list;
    }
    // The list treats pageSize as the number of pages, not as rows per page: pageReply(5, 5) ends
    // the later direction although it brings two rows.
    ns::Value pageReply(long p, long n) {
        return envelope(ns::Value::dictionary({{"pcont", ns::Value(pageRows(p))}, {"page", p}, {"pageSize", n}}));
    }
    std::vector<std::string> flights(const FlightListViewController& list) {
        std::vector<std::string> out;
        for (const auto& r : list.searchResults) out.push_back(r["pflycode"].stringValue());
        return out;
    }
};

// Loads the pages in the order 3, 2, 4, 1, 5. Each direction has its own edge, and loading at one
// end must not move the other: after 2 and 4 the next earlier page is 1, and after 1 the next
// later page is still 5.
TEST_F(FlightListTest, PagesThreeOfFiveAndBackInBothDirections) {
    auto list = open(3, 5);
    // The first appearance refreshes the opener's page.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].api, 64);
    // Page 0 leaves the choice to the server; the page field of the reply then tells the list
    // where it stands.
    EXPECT_EQ(calls[0].params["page"].integerValue(), 0);
    EXPECT_EQ(calls[0].params["rstartcity"].stringValue(), "PEK");
    EXPECT_EQ(calls[0].params["rdate"].stringValue(), "20261217");
    EXPECT_EQ(calls[0].loadingType, 2);
    answer(pageReply(3, 5));
    EXPECT_TRUE(list->refreshHeaderView()->hasMore());
    EXPECT_TRUE(list->refreshFooterView()->hasMore());
    // The title matches pcity1 and pcity2 of the rows, not their airport codes.
    EXPECT_EQ(list->title(), "北京-上海");

    list->getEarlierData();
    EXPECT_EQ(calls.back().params["page"].integerValue(), 2);
    EXPECT_EQ(calls.back().loadingType, 0);
    // A second request waits for the first.
    list->getLaterData();
    EXPECT_EQ(calls.size(), 2u);
    answer(pageReply(2, 5));
    // Earlier rows go in front, so the list stays in page order whatever order the pages were
    // loaded in.
    EXPECT_EQ(flights(*list), (std::vector<std::string>{"CA201", "CA202", "CA301", "CA302"}));

    list->getLaterData();
    EXPECT_EQ(calls.back().params["page"].integerValue(), 4);
    answer(pageReply(4, 5));
    list->getEarlierData();
    EXPECT_EQ(calls.back().params["page"].integerValue(), 1);
    answer(pageReply(1, 5));
    // Page 1 closes the earlier side, while page 5 is still to come on the other.
    EXPECT_FALSE(list->refreshHeaderView()->hasMore());
    EXPECT_TRUE(list->refreshFooterView()->hasMore());
    list->getLaterData();
    EXPECT_EQ(calls.back().params["page"].integerValue(), 5);
    answer(pageReply(5, 5));
    EXPECT_FALSE(list->refreshFooterView()->hasMore());
    // Five pages of two rows make 10, and the table has to agree with the data behind it.
    EXPECT_EQ(list->searchResults.size(), 10u);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 10);

    // Back from a pushed page: nothing is loaded or added again.
    const auto sent = calls.size();
    // The push hides the list and the pop makes it appear a second time. The refresh belongs to
    // the first appearance alone; another one here would raise the count above sent.
    nav->pushViewController(ui::ViewController::create(), false);
    ui::testing::advance(0.1);
    nav->popViewControllerAnimated(false);
    ui::testing::advance(0.1);
    EXPECT_EQ(calls.size(), sent);
    EXPECT_EQ(list->searchResults.size(), 10u);

    // A refresh replaces the list with the page the server chose.
    list->refreshButtonClicked();
    EXPECT_EQ(calls.back().params["page"].integerValue(), 0);
    answer(pageReply(2, 5));
    EXPECT_EQ(flights(*list), (std::vector<std::string>{"CA201", "CA202"}));
    EXPECT_TRUE(list->refreshHeaderView()->hasMore());
    // Both edges restart from the reply: page 2 leaves 1 before it and 3 after it, whatever had
    // been loaded earlier.
    EXPECT_EQ(list->previousPage(), 1);
    EXPECT_EQ(list->nextPage(), 3);
}

// setPage alone settles both pull views before a reply has come. With page 1 of 1 neither side has
// a neighbour, and the reply for the same page must not switch a pull back on or raise an alert.
TEST_F(FlightListTest, OnePageOfOneDisablesBothPullViewsFromTheStart) {
    auto list = open(1, 1);
    EXPECT_FALSE(list->refreshHeaderView()->hasMore());
    EXPECT_FALSE(list->refreshFooterView()->hasMore());
    answer(pageReply(1, 1));
    EXPECT_FALSE(list->refreshHeaderView()->hasMore());
    EXPECT_FALSE(list->refreshFooterView()->hasMore());
    EXPECT_TRUE(takeAlerts().empty());
}

// Page 2 of 3 has one neighbour on each side, so the later pull can meet an empty page and the
// earlier one a failed call and then a server error, without disturbing each other or the two rows
// already shown.
TEST_F(FlightListTest, AnEmptyOrFailedPageKeepsTheRowsAndEndsItsPull) {
    auto list = open(2, 3);
    answer(pageReply(2, 3));
    list->getLaterData();
    // The reply names no page and no pageSize, so the end of this direction has to follow from the
    // empty pcont.
    answer(envelope(ns::Value::dictionary({{"pcont", ns::Value::emptyArray()}})));
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{FlightListViewController::kNoFlightText}));
    EXPECT_FALSE(list->refreshFooterView()->hasMore());
    EXPECT_EQ(list->searchResults.size(), 2u);

    list->getEarlierData();
    fail();
    // The failed page no longer blocks the next one.
    list->getEarlierData();
    // Still page 1: the failure did not move the earlier edge, so no page is skipped on the next
    // try.
    EXPECT_EQ(calls.back().params["page"].integerValue(), 1);
    answer(envelope(ns::Value(), 3, "查询过于频繁"));
    // The server's own text is alerted here, not the fixed no-flight text. It is the single entry,
    // so the failed call before it raised no alert.
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"查询过于频繁"}));
    EXPECT_FALSE(list->refreshHeaderView()->hasMore());
    EXPECT_EQ(list->searchResults.size(), 2u);
}

// A refused request never gets a reply that could end it. If it left the list marked as loading,
// the pages asked for later would be held back for good.
TEST_F(FlightListTest, ARequestRefusedForWantOfANetworkLeavesTheListFree) {
    // Opened without a network: its first refresh is refused unsent.
    sc::Reachability::simulateNetwork(true);
    auto list = open(2, 3);
    EXPECT_TRUE(calls.empty());
    list->getLaterData();
    ui::testing::advance(0.1);
    EXPECT_TRUE(calls.empty());
    // value_or(true) makes a missing answer fail too, so the data source must plainly report that
    // it is not loading.
    EXPECT_FALSE(list->customPullRefreshDataSourceIsLoading(*list->refreshFooterView()).value_or(true));
    // The fixture's TearDown does not touch the simulated network, so the test lifts it itself.
    // The refresh that follows gets out, which shows that the refused requests no longer count as
    // running.
    sc::Reachability::simulateNetwork(std::nullopt);
    list->refreshButtonClicked();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.back().api, 64);
}

// A row asks for its flight by number, date and departure airport, then looks in the reply for the
// leg of its route. CAN to PEK alone does not fit PEK to SHA and gives the alert; when PEK to SHA
// comes second in the reply, that leg is found and a page opens.
TEST_F(FlightListTest, ARowOpensItsLegOfTheRouteOrSaysItWasNotFound) {
    auto list = open(1, 1);
    answer(pageReply(1, 1));
    // The route search stores this value when it opens a list. Here the list is opened directly,
    // so the test has to store it.
    ns::UserDefaults::standardUserDefaults()->setObject("PEK", "searchStartPlace");
    list->tableViewDidSelectRowAtIndexPath(*list->tableView(), ui::IndexPath(0, 1));
    ASSERT_EQ(calls.back().api, 59);
    EXPECT_EQ(calls.back().params["flightNo"].stringValue(), "CA102");
    EXPECT_EQ(calls.back().params["deptFlightDate"].stringValue(), "20261217");
    EXPECT_EQ(calls.back().params["deptAirportCode"].stringValue(), "PEK");
    auto leg = [](const char* dep, const char* dest) {
        return ns::Value::dictionary({{"flightNo", "CA102"}, {"deptCityCode", dep}, {"destCityCode", dest}});
    };
    answer(envelope(
        ns::Value::dictionary({{"isSuccess", true}, {"flightStatusList", ns::Value::array({leg("CAN", "PEK")})}})));
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"未查询到该航班"}));
    EXPECT_EQ(top(), list);

    list->tableViewDidSelectRowAtIndexPath(*list->tableView(), ui::IndexPath(0, 1));
    answer(envelope(ns::Value::dictionary(
        {{"isSuccess", true}, {"flightStatusList", ns::Value::array({leg("CAN", "PEK"), leg("PEK", "SHA")})}})));
    EXPECT_NE(top(), list);
    EXPECT_TRUE(takeAlerts().empty());
}

TEST_F(FlightListTest, CellsColourTheStatusAndAFollowedFlight) {
    struct Case {
        const char* status;
        bool sub;
        ui::Color statusColour, restColour;
    };
    const Case cases[] = {
        {"预警", false, qorinColor::hexColor("#ff7200"), qorinColor::hexColor("#ffffff")},
        {"备降", false, ui::Color::redColor(), qorinColor::hexColor("#ffffff")},
        {"到达", false, qorinColor::hexColor("#ffffff"), qorinColor::hexColor("#ffffff")},
        {"延误", true, ui::Color::redColor(), qorinColor::hexColor("ffc800")},
    };
    // One cell serves all the cases, as in a scrolling table, so a colour left over from the case
    // before shows up as a failure.
    auto cell = ui::TableViewCell::createWithStyle<FlightListCell>(ui::TableViewCellStyle::Default, "Cell");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // Set before fillFlightData, as the colours are checked straight after it. The last case
        // shows that the two colours are independent: a followed, delayed flight keeps its red
        // status while number and terminal take the followed colour.
        cell->isSub = c.sub;
        cell->fillFlightData(row("ZZ9999", c.status));
        EXPECT_EQ(cell->lblStatus->textColor(), c.statusColour);
        EXPECT_EQ(cell->lblFlightNo->textColor(), c.restColour);
        EXPECT_EQ(cell->lblStartTerm->textColor(), c.restColour);
        EXPECT_TRUE(cell->logoImageView->image());
    }
}

TEST_F(FlightListTest, PeekOnTheFifthRowShowsItsCardAndCommitOpensIt) {
    // open() gives two rows, so the five needed for a press on row 4 are built here.
    auto list = FlightListViewController::createWithResult(
        {row("CA1"), row("CA2"), row("CA3"), row("CA4"), row("CA5", "起飞")});
    list->setSearchTimeStr("20261217");
    list->setPage(1, 1);
    show(list);
    auto cell = list->tableView()->cellForRowAtIndexPath(ui::IndexPath(0, 4));
    ASSERT_TRUE(cell);
    auto preview = ui::testing::peek(*cell, {10, 10});
    ASSERT_TRUE(preview);
    EXPECT_EQ(list->flightData["pflycode"].stringValue(), "CA5");
    // The rectangle is in the cell's own coordinates: it equals the bounds, not the frame, which
    // for the fifth row would start four rows down.
    EXPECT_EQ(list->sourceRect, cell->bounds());
    // The card shows the date with hyphens although the list was given 20261217.
    EXPECT_TRUE(ui::testing::findViewWithText("2026-12-17", preview->view().get()));
    // On a 320-point screen every part of the card lies inside it, and the card on the screen.
    auto gate = ui::testing::findViewWithText("登机口", preview->view().get());
    ASSERT_TRUE(gate && gate->superview());
    // The gate title is just a way to reach the card's body: its superview holds the parts
    // measured below.
    const ui::View& body = *gate->superview();
    for (const auto& part : body.subviews()) {
        const auto f = part->frame();
        // Half a point is allowed for rounding in the layout.
        EXPECT_LE(f.origin.x + f.size.width, body.bounds().size.width + 0.5);
        EXPECT_LE(f.origin.y + f.size.height, body.bounds().size.height + 0.5);
    }
    // 568 is the screen height set in the fixture's SetUp.
    EXPECT_LE(body.frame().origin.y + body.frame().size.height, 568);
    EXPECT_EQ(ui::testing::peekActionTitles(), (std::vector<std::string>{"关注航班", "延误预测", "准点分析"}));
    ASSERT_TRUE(ui::testing::commitPeek());
    // A commit sends the same call as a tap on the row.
    EXPECT_EQ(calls.back().api, 59);
    EXPECT_EQ(calls.back().params["flightNo"].stringValue(), "CA5");
    // These colours are not the cell's: 延误 is red in a cell and #fc6120 here.
    EXPECT_EQ(FlightListViewController::colorByStateString("起飞"), qorinColor::hexColor("#54ab2a"));
    EXPECT_EQ(FlightListViewController::colorByStateString("延误"), qorinColor::hexColor("#fc6120"));
    // A status without a colour gives an empty result, so a caller must check it before use.
    EXPECT_FALSE(FlightListViewController::colorByStateString("备降"));
}

TEST_F(FlightListTest, PreviewActionsFollowOnceReportAndAskForPunctuality) {
    auto list = open(1, 1);
    answer(pageReply(1, 1));
    // Looks the cell up again at each use, since the table may hand out another one after a follow
    // has changed the row.
    auto firstCell = [&] { return list->tableView()->cellForRowAtIndexPath(ui::IndexPath(0, 0)); };
    ASSERT_TRUE(ui::testing::peek(*firstCell(), {5, 5}));
    ASSERT_TRUE(ui::testing::choosePeekAction("关注航班"));
    ASSERT_EQ(calls.back().api, 66);
    // A reference into calls, so it is read before anything can add a call and move the vector's
    // contents.
    const auto& p = calls.back().params;
    EXPECT_EQ(p["rairline"].stringValue(), "CA");
    EXPECT_EQ(p["rflightdate"].stringValue(), "20261217");
    EXPECT_EQ(p["rdeptime"].stringValue(), "08:00");
    // Logged out there is no user id, and the key is left out altogether, not sent empty.
    EXPECT_FALSE(p["rsenduserid"].exists());
    answer(envelope(ns::Value::dictionary({{"result", 1}, {"psubid", 4242}})));
    // The follow is stored under the hyphenated date, although the request carried 20261217.
    EXPECT_EQ(SubFlightStatusHelper().getNumberBySubType("1", "CA101", "2026-12-17", "PEK", "SHA"), 1);
    EXPECT_TRUE(list->searchResults[0].contains("subId"));

    // Followed already: no request, never a cancel.
    const auto sent = calls.size();
    ASSERT_TRUE(ui::testing::peek(*firstCell(), {5, 5}));
    ASSERT_TRUE(ui::testing::choosePeekAction("关注航班"));
    EXPECT_EQ(calls.size(), sent);
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"对不起，航班动态重复订阅!"}));

    ASSERT_TRUE(ui::testing::peek(*firstCell(), {5, 5}));
    ASSERT_TRUE(ui::testing::choosePeekAction("准点分析"));
    ASSERT_EQ(calls.back().api, 72);
    EXPECT_EQ(calls.back().params["deptFlightDate"].stringValue(), "20261217");
    answer(envelope(ns::Value::dictionary({{"error", "暂无该航班的准点数据"}})));
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"暂无该航班的准点数据"}));
    // The same caught call is answered a second time, now with a rate in place of an error, and
    // this reply opens a page above the list.
    answer(envelope(ns::Value::dictionary({{"rate", "92%"}})));
    EXPECT_NE(top(), list);
}

// A logged-in traveller's trip (kept with a hyphenated date) stops the follow; a follow that goes through is reported.
TEST_F(FlightListTest, PreviewFollowChecksTheTripsFirstAndReportsASuccess) {
    Activity trip;
    trip.ID = 1;
    // The trip is kept as an archived dictionary. Its number and airports are those of the list's
    // first row, and it has to be in the database before a follow looks for it.
    auto archived = ns::KeyedArchiver::archivedDataWithRootObject(ns::Value::dictionary(
        {{"pbegaddress", "PEK"}, {"pendaddress", "SHA"}, {"pflydate", "2026-12-17"}, {"pflynum", "CA101"}}));
    ASSERT_TRUE(archived);
    trip.contData = *archived;
    ASSERT_TRUE(ActivityHelper().insert(trip));
    auto list = open(1, 1);
    answer(pageReply(1, 1));
    // An ASSERT inside the lambda leaves only the lambda: a failed peek marks the test as failed,
    // but the test body runs on.
    auto follow = [&](long row) {
        ASSERT_TRUE(ui::testing::peek(*list->tableView()->cellForRowAtIndexPath(ui::IndexPath(0, row)), {5, 5}));
        ASSERT_TRUE(ui::testing::choosePeekAction("关注航班"));
    };
    const auto sent = calls.size();

    // Logged out the trips are not looked at.
    follow(0);
    ASSERT_EQ(calls.size(), sent + 1);
    EXPECT_EQ(calls.back().api, 66);
    // Dropped unanswered, so no follow is stored. Otherwise the next attempt on this row would run
    // into the notice for a repeated follow before the trip check could show.
    calls.pop_back();

    LocalDataManager::saveClientID(std::string("CID-10086"));
    // The uuid saved here is what the follow request later sends as rsenduserid.
    LocalDataManager::saveUserInfoNew(ns::Value::dictionary({{"uuid", "SID-10086"}, {"userName", "旅客小周"}}));
    follow(0);
    EXPECT_EQ(calls.size(), sent);
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"您的行程中已经存在该航班，系统会自动给您发消息!"}));

    // Another flight of the list is no trip: it is followed and the notice says so.
    follow(1);
    ASSERT_EQ(calls.size(), sent + 1);
    EXPECT_EQ(calls.back().params["rsenduserid"].stringValue(), "SID-10086");
    answer(envelope(ns::Value::dictionary({{"result", 1}, {"psubid", 77}})));
    EXPECT_TRUE(takeAlerts().empty());
    // Success is told through CustomAlertView, which takeAlerts does not collect; that is why the
    // alerts above are empty.
    EXPECT_EQ(CustomAlertView::getInstance()->messageLabel()->text(), "关注成功");
    EXPECT_EQ(SubFlightStatusHelper().getNumberBySubType("1", "CA102", "2026-12-17", "PEK", "SHA"), 1);
}

// Goes through touches where the tests above call the peek and commit helpers, so the recognisers
// and the card's own window take part as well.
TEST_F(FlightListTest, InTheWindowALongPressPeeksASecondPressCommitsAndASwipeUpOffersTheActions) {
    auto list = open(1, 1);
    answer(pageReply(1, 1));
    auto cell = [&](long row) { return list->tableView()->cellForRowAtIndexPath(ui::IndexPath(0, row)); };
    ASSERT_TRUE(ui::testing::pressAndHold(*cell(1), 0.8));
    EXPECT_EQ(ui::testing::peekActionTitles().size(), 3u);
    // The card's own text: the gate title.
    auto card = ui::testing::findViewWithText("登机口");
    ASSERT_TRUE(card);
    // The card sits in a window of its own, so its backdrop is looked for there and not in the
    // app's window.
    EXPECT_NE(card->window(), window.get());
    // Behind the card, the list is a blurred picture, not its rows.
    auto* overlay = card->window();
    ASSERT_TRUE(overlay && !overlay->subviews().empty());
    // The picture has to be the first subview, the lowest one drawn, or it would cover the card.
    auto backdrop = std::dynamic_pointer_cast<ui::ImageView>(overlay->subviews().front());
    ASSERT_TRUE(backdrop && backdrop->image());
    EXPECT_EQ(backdrop->frame(), overlay->bounds());
    shot(*overlay, "route-list-peek");
    const auto sent = calls.size();
    ASSERT_TRUE(ui::testing::tap(*card));
    ASSERT_EQ(calls.size(), sent + 1);
    ASSERT_EQ(calls.back().api, 59);
    EXPECT_EQ(calls.back().params["flightNo"].stringValue(), "CA102");

    // The status call above stays unanswered, so no page has covered the list and its first row
    // can be pressed.
    ASSERT_TRUE(ui::testing::pressAndHold(*cell(0), 0.8));
    card = ui::testing::findViewWithText("登机口");
    ASSERT_TRUE(card);
    ASSERT_TRUE(ui::testing::swipe(*card, ui::testing::SwipeDirection::Up));
    // The actions need time to come up before their text can be found and tapped.
    ui::testing::advance(0.5);
    auto action = ui::testing::findViewWithText("准点分析");
    ASSERT_TRUE(action);
    ASSERT_TRUE(ui::testing::tap(*action));
    ui::testing::advance(0.5);
    EXPECT_EQ(calls.back().api, 72);
    EXPECT_EQ(calls.back().params["flightNo"].stringValue(), "CA101");
    // One of the other titles stands for the whole sheet: after a choice the remaining actions
    // must be gone too.
    EXPECT_FALSE(ui::testing::findViewWithText("延误预测"));
}

}  // namespace flightsearch_list_test
