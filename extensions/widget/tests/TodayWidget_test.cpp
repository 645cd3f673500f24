// The widget's page: what it shows from the app group, the calls of each
// appearance and what their replies do, the heights of its table, the
// journey cell's check-in area and the commands each tap hands on.

#include <gtest/gtest.h>

#include "WidgetTesting.h"
#include "ZelCore/Utils/ExtensionDataManager.h"
#include "extensions/common/UIColorUtil.h"
#include "ns/FileManager.h"
#include "ns/Sandbox.h"
#include "ns/Settings.h"
#include "ui/Testing.h"
#include "wc/Session.h"

namespace today_widget_test {

using widget_testing::followed;
using widget_testing::homeData;

class TodayWidgetTest : public widget_testing::WidgetTest {
protected:
    using WidgetTest::envelope;
};

TEST_F(TodayWidgetTest, StartShowsTheAppGroupInTheCurrentFormatAndSendsNothing) {
    ExtensionDataManager::saveHomePageInfo(homeData());
    const ns::Value older = ns::Value(ns::Array{
        ns::Value::dictionary({{"SUBID", "7"},
                               {"FLIGHTNO", "CA1501"},
                               {"FLIGHTDATE", "2016-05-10"},
                               {"DEPCITYNAME", "北京首都"},
                               {"ARRCITYNAME", "上海虹桥"},
                               {"DEPTIME", "08:00"},
                               {"ARRTIME", "10:15"},
                               {"FlightStatus", "起飞"},
                               {"DEPTERM", "T3"},
                               {"ARRTERM", "T2"},
                               {"AIRLINE", "CA"},
                               {"ARRCITY", "SHA"}}),
        ns::Value::dictionary({{"SUBID", "8"}}),  // neither form: left out
        followed("MU5101", "20160511", "计划")});
    ExtensionDataManager::saveSubFlightArray(older);
    open(false);

    EXPECT_TRUE(requests.empty());
    const ns::Value list = page->subFlightArray();
    ASSERT_EQ(list.asArray().size(), 2u);
    EXPECT_EQ(list[0], ns::Value::dictionary({{"flightNo", "CA1501"},
                                              {"deptFlightDate", "2016-05-10"},
                                              {"deptAirportName", "北京首都"},
                                              {"destAirportName", "上海虹桥"},
                                              {"sta", "10:15"},
                                              {"std", "08:00"},
                                              {"flightStatusDesc", "起飞"},
                                              {"deptTerminal", "T3"},
                                              {"destTerminal", "T2"}}));
    EXPECT_EQ(list[1]["flightNo"], ns::Value("MU5101"));
    EXPECT_EQ(ExtensionDataManager::getSubFlightArray(), older);  // the conversion is not written back

    host->show();
    auto flight = std::dynamic_pointer_cast<TESubFlightCell>(page->contentTable()->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(flight);
    EXPECT_EQ(flight->flightInfoLabel()->text(), "CA1501 05月10日");
    EXPECT_EQ(flight->startAirportLabel()->text(), "北京首都T3");
    auto trip = std::dynamic_pointer_cast<TEMyJourneyCell>(page->contentTable()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(trip);
    EXPECT_EQ(trip->myJourneyFlightInfoLabel()->text(), "HU7601 05月11日");
    EXPECT_EQ(trip->myJourneyStartAirportLabel()->text(), "北京T1");
    EXPECT_EQ(trip->myJourneyStartStatusLabel()->text(), "预计");  // no actual time, an expected one
    EXPECT_EQ(trip->myJourneyStartTimeLabel()->text(), "14:50");
    EXPECT_EQ(trip->myJourneyEndStatusLabel()->text(), "计划");
    EXPECT_EQ(trip->myJourneyFlightStatusLabel()->textColor(), UIColorUtil::colorFromHexNumber(0xFFEA1A14));
}

TEST_F(TodayWidgetTest, HeightsAndHeadersFollowTheDataScreenAndSystem) {
    struct Case {
        const char* name;
        int width, height;
        const char* version;
        bool trip;
        int flights;
        double row0, row1, header, preferred;
        long titleFont;
    };
    const Case cases[] = {
        {"trip and three followed", 320, 568, "9.0", true, 3, 105, 105, 45, 405, 15},
        {"nothing", 320, 568, "9.0", false, 0, 62, 62, 45, 214, 15},
        {"a larger phone", 375, 667, "9.3", true, 1, 123.046875, 123.046875, 52.734375, 351.5625, 17},
        {"system 10", 320, 568, "10.0", true, 3, 105, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto settings = ns::Settings::shared();
        settings->setOverride("screen.width", ns::Value(c.width));
        settings->setOverride("screen.height", ns::Value(c.height));
        settings->setOverride("systemVersion", ns::Value(c.version));
        ExtensionDataManager::saveHomePageInfo(c.trip ? homeData() : ns::Value::dictionary({{"pflystatus", ns::Value::emptyDictionary()}}));
        ns::Array flights;
        for (int i = 0; i < c.flights; ++i) flights.push_back(followed("CA1501", "2016-05-10", "计划"));
        ExtensionDataManager::saveSubFlightArray(ns::Value(flights));
        open(false);
        auto& table = *page->contentTable();
        const bool ten = std::string(c.version) == "10.0";
        ASSERT_EQ(table.numberOfSections(), ten ? 1 : 2);
        EXPECT_EQ(table.numberOfRowsInSection(0), 1);
        EXPECT_EQ(page->tableViewHeightForRowAtIndexPath(table, {0, 0}), c.row0);
        EXPECT_EQ(page->tableViewHeightForHeaderInSection(table, 0), c.header);
        if (ten) {
            EXPECT_EQ(table.frame().size.height, 105);
            EXPECT_EQ(page->preferredContentSize().height, 0);  // left to the host
            EXPECT_TRUE(page->tableViewViewForHeaderInSection(table, 0)->subviews().empty());
            continue;
        }
        EXPECT_EQ(table.numberOfRowsInSection(1), std::max(1, std::min(c.flights, 2)));
        EXPECT_EQ(page->tableViewHeightForRowAtIndexPath(table, {1, 0}), c.row1);
        EXPECT_EQ(page->preferredContentSize().height, c.preferred);
        EXPECT_EQ(table.frame().size.height, c.preferred);
        for (long section : {0L, 1L}) {
            auto header = page->tableViewViewForHeaderInSection(table, section);
            auto title = std::dynamic_pointer_cast<ui::Label>(header->subviews()[0]);
            auto link = std::dynamic_pointer_cast<ui::Label>(header->subviews()[1]);
            EXPECT_EQ(title->text(), section == 0 ? "我的行程" : "我的关注");
            EXPECT_EQ(title->frame().origin.x, 30);
            EXPECT_EQ(title->font()->pointSize(), c.titleFont);
            const bool full = section == 0 ? c.trip : c.flights > 0;
            EXPECT_EQ(link->text(), full ? (section == 0 ? "查看全部行程" : "查看全部关注") : "");
            // The arrow, after the link, ends the widget's margin short of the edge.
            const cg::Rect arrow = header->subviews()[2]->frame();
            EXPECT_EQ(header->subviews()[2]->isHidden(), !full);
            EXPECT_DOUBLE_EQ(arrow.maxX(), header->frame().size.width - te_design::edgeMargin());
            EXPECT_LE(link->frame().maxX(), arrow.origin.x);
        }
    }
}

TEST_F(TodayWidgetTest, EachAppearanceAsksAgainAndLeavingCancelsEveryCall) {
    ExtensionDataManager::saveSubFlightArray(ns::Value(ns::Array{
        followed("CA1501", "2016-05-10", "起飞"), ns::Value::dictionary({{"flightNo", "HU7601"}}),
        followed("CA1831", "20160510", "计划")}));
    open();
    EXPECT_EQ(postedApis(), (std::vector<long>{222, 71, 70}));
    EXPECT_EQ(rparams(*held(222)[0]), ns::Value::dictionary({{"userAuthenFlag", 1}}));
    // The first two followed flights, the one without a date left out.
    EXPECT_EQ(rparams(*held(71)[0]),
              ns::Value::dictionary({{"searchFlyByCode", ns::Value(ns::Array{ns::Value::dictionary(
                                                             {{"rflycode", "CA1501"},
                                                              {"rdate", "2016-05-10"},
                                                              {"rstartcity", "北京首都"},
                                                              {"rendcity", "上海虹桥"}})})}}));
    EXPECT_EQ(service_testing::postedEnvelope(*held(222)[0]->sent).envelope["rsid"], ns::Value("SID-XIAOZHOU"));

    const ns::Value before = ExtensionDataManager::getSubFlightArray();
    host->hide();
    for (const auto& r : requests) EXPECT_FALSE(r->requestDelegate()) << "still running";
    EXPECT_EQ(ExtensionDataManager::getSubFlightArray(), before);

    ns::Settings::shared()->setOverride("systemVersion", ns::Value("10.0"));
    requests.clear();
    host->show();
    EXPECT_EQ(postedApis(), std::vector<long>{222});
}

TEST_F(TodayWidgetTest, RepliesReplaceWhatShowsAndTheAppGroupOnlyWhenTheySucceed) {
    ExtensionDataManager::saveHomePageInfo(homeData());
    open();
    answer(held(222)[0], envelope(ns::Value(), 3));
    EXPECT_TRUE(page->hasNextTrip());

    host->hide();
    host->show();
    ns::Value fresh = homeData();
    ns::Value status = fresh["pflystatus"];
    status.set("pstatus", "起飞");
    fresh.set("pflystatus", status);
    answer(held(222)[1], envelope(fresh));
    EXPECT_EQ(ExtensionDataManager::getHomePageInfo()["pflystatus"]["pstatus"], ns::Value("起飞"));
    auto trip = std::dynamic_pointer_cast<TEMyJourneyCell>(page->contentTable()->cellForRowAtIndexPath({0, 0}));
    EXPECT_EQ(trip->myJourneyFlightStatusLabel()->text(), "起飞");

    // A reply without data, or without a code, is no success: the trip shown
    // and the one stored stay.
    for (const ns::Value& failed : {envelope(ns::Value()), ns::Value::dictionary({{"code", 1}})}) {
        host->hide();
        host->show();
        answer(held(222).back(), failed);
        EXPECT_TRUE(page->hasNextTrip());
        EXPECT_EQ(ExtensionDataManager::getHomePageInfo()["pflystatus"]["pstatus"], ns::Value("起飞"));
    }

    // The widget never takes the phone's side of the watch session, nor hands it data.
    EXPECT_EQ(wc::Session::defaultSession()->activationState(), wc::ActivationState::NotActivated);
    EXPECT_FALSE(ns::FileManager::defaultManager()->fileExistsAtPath(
        ns::appGroupDirectory("group.ZelvanePro") + "/Library/ApplicationContext/phone.plist"));
}

TEST_F(TodayWidgetTest, StatusesMergeIntoTheWholeListByFlightAndDateAndAStaleReplyIsDropped) {
    ExtensionDataManager::saveSubFlightArray(ns::Value(ns::Array{
        followed("CA1501", "2016-05-10", "计划"), followed("MU5101", "20160511", "计划"),
        followed("CA1831", "2016-05-10", "计划")}));
    open();
    // Another order than asked, an unasked flight, and one whose date differs.
    const ns::Value statuses = ns::Value::dictionary(
        {{"pcont", ns::Value(ns::Array{
                       ns::Value::dictionary({{"pflycode", "MU5101"}, {"pdate1", "2016-05-11"}, {"pstatus", "延误"},
                                              {"pplantime1", "07:00"}}),
                       ns::Value::dictionary({{"pflycode", "CZ3101"}, {"pdate1", "2016-05-10"}, {"pstatus", "延误"}}),
                       ns::Value::dictionary({{"pflycode", "CA1831"}, {"pdate1", "2016-05-12"}, {"pstatus", "取消"}}),
                       ns::Value::dictionary({{"pflycode", "CA1501"}, {"pdate1", "2016-05-10"}, {"pstatus", "起飞"},
                                              {"prealtime1", "08:10"}})})}});
    answer(held(71)[0], envelope(statuses));
    ns::Value stored = ExtensionDataManager::getSubFlightArray();
    ASSERT_EQ(stored.asArray().size(), 3u);
    EXPECT_EQ(stored[0]["flightStatusDesc"], ns::Value("起飞"));
    EXPECT_EQ(stored[0]["prealtime1"], ns::Value("08:10"));
    EXPECT_EQ(stored[0]["deptTerminal"], ns::Value("T3"));
    EXPECT_EQ(stored[1]["flightStatusDesc"], ns::Value("延误"));
    EXPECT_EQ(stored[1]["std"], ns::Value("07:00"));
    EXPECT_EQ(stored[2]["flightStatusDesc"], ns::Value("计划"));

    // The followed list replaces the flights and asks for their statuses; the
    // first status call's reply, late, belongs to the old list.
    host->hide();
    host->show();
    const auto oldStatus = held(71)[1];
    answer(held(70)[1], envelope(ns::Value::dictionary(
                            {{"result", 1},
                             {"subForSelfList", ns::Value(ns::Array{followed("HU7601", "2016-05-11", "计划")})}})));
    EXPECT_EQ(ExtensionDataManager::getSubFlightArray()[0]["flightNo"], ns::Value("HU7601"));
    ASSERT_EQ(held(71).size(), 3u);
    EXPECT_EQ(rparams(*held(71)[2])["searchFlyByCode"][0]["rflycode"], ns::Value("HU7601"));
    answer(oldStatus, envelope(ns::Value::dictionary({{"pcont", ns::Value(ns::Array{ns::Value::dictionary(
                                                                 {{"pflycode", "HU7601"},
                                                                  {"pdate1", "2016-05-11"},
                                                                  {"pstatus", "到达"}})})}})));
    EXPECT_EQ(ExtensionDataManager::getSubFlightArray()[0]["flightStatusDesc"], ns::Value("计划"));

    // A list that is not a success changes nothing.
    answer(held(70)[0], envelope(ns::Value::dictionary({{"result", 0}})));
    EXPECT_EQ(ExtensionDataManager::getSubFlightArray()[0]["flightNo"], ns::Value("HU7601"));

    // Entries that are no records are passed over: the rows show the flights
    // around them, never the no-flight line.
    host->hide();
    host->show();
    answer(held(70).back(),
           envelope(ns::Value::dictionary(
               {{"result", 1},
                {"subForSelfList", ns::Value(ns::Array{ns::Value("x"), followed("CA1501", "2016-05-10", "计划"),
                                                       ns::Value(12), followed("MU5101", "2016-05-11", "计划")})}})));
    for (long row = 0; row < 2; ++row) {
        auto cell = std::dynamic_pointer_cast<TESubFlightCell>(page->contentTable()->cellForRowAtIndexPath({1, row}));
        ASSERT_TRUE(cell) << row;
        EXPECT_FALSE(cell->noDataLabel() && !cell->noDataLabel()->isHidden()) << row;
        EXPECT_EQ(cell->flightInfoLabel()->text().substr(0, 6), row == 0 ? "CA1501" : "MU5101");
    }
    EXPECT_EQ(rparams(*held(71).back())["searchFlyByCode"].count(), 2u);
}

// A logout on the phone leaves nothing of the account on the page: a reply
// asked for the old session and arriving after it is dropped, and the next
// appearance shows the app group as the phone left it, not what the page held.
TEST_F(TodayWidgetTest, ALogoutOnThePhoneLeavesNothingOfTheAccount) {
    ExtensionDataManager::saveHomePageInfo(homeData());
    ExtensionDataManager::saveSubFlightArray(ns::Value(ns::Array{followed("CA1501", "2016-05-10", "起飞")}));
    open();
    ASSERT_TRUE(page->hasNextTrip());
    ASSERT_TRUE(page->hasSubFlights());
    // What the phone's logout does to the app group.
    ExtensionDataManager::removeUserInfo();
    ExtensionDataManager::removeHomePageInfo();
    ExtensionDataManager::saveSubFlightArray(ns::Value::emptyArray());
    answer(held(222)[0], envelope(homeData()));
    answer(held(70)[0], envelope(ns::Value::dictionary(
                            {{"result", 1}, {"subForSelfList", ns::Value(ns::Array{followed("MU5101", "2016-05-11", "计划")})}})));
    answer(held(71)[0], envelope(ns::Value::dictionary(
                            {{"pcont", ns::Value(ns::Array{ns::Value::dictionary(
                                           {{"pflycode", "CA1501"}, {"pdate1", "2016-05-10"}, {"pstatus", "到达"}})})}})));
    EXPECT_FALSE(ExtensionDataManager::getHomePageInfo().exists());
    EXPECT_EQ(ExtensionDataManager::getSubFlightArray().count(), 0u);

    host->hide();
    host->show();
    EXPECT_FALSE(page->hasNextTrip());
    EXPECT_FALSE(page->hasSubFlights());
    auto flight = std::dynamic_pointer_cast<TESubFlightCell>(page->contentTable()->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(flight);
    EXPECT_TRUE(flight->noDataLabel() && !flight->noDataLabel()->isHidden());
    EXPECT_EQ(rparams(*held(71).back())["searchFlyByCode"].count(), 0u);
}

TEST_F(TodayWidgetTest, TwentyThousandFollowedFlightsAreKeptAsTheFirstFew) {
    open();
    answer(held(70)[0],
           envelope(ns::Value::dictionary(
               {{"result", 1}, {"subForSelfList", ns::Value(ns::Array(20000, followed("HU7601", "2016-05-11", "计划")))}})));
    EXPECT_EQ(ExtensionDataManager::getSubFlightArray().count(), ExtensionDataManager::kMaxHomeListItems);
    // Only the two shown are asked for.
    ASSERT_FALSE(held(71).empty());
    EXPECT_EQ(rparams(*held(71).back())["searchFlyByCode"].count(), 2u);
}

TEST_F(TodayWidgetTest, TheCheckInAreaFollowsTheTicketAndKeepsOneAction) {
    struct Case {
        const char* name;
        ns::Value ticket;
        const char* title;
        const char* subtitle;
        const char* command;  // what a tap on the area opens; "" for nothing
    };
    const Case cases[] = {
        {"check-in not yet open",
         ns::Value::dictionary({{"pmobcheckin2", 1}, {"pcheckinavail", 0}, {"ptkstatus", "OPEN FOR USE"}, {"ckiMsg", "起飞前24小时开放"}}),
         "值机", "起飞前24小时开放", "MyTripDetail"},
        {"at the counter", ns::Value::dictionary({{"pmobcheckin2", 0}, {"ptkstatus", "OPEN FOR USE"}}), "值机",
         "柜台办理", ""},
        {"check in now", ns::Value::dictionary({{"pmobcheckin2", 1}, {"pcheckinavail", 1}, {"ptkstatus", "OPEN FOR USE"}}),
         "值机", "点击立即值机", "CheckIn"},
        {"boarding pass", ns::Value::dictionary({{"boardingPassFlag", 1}, {"ptkstatus", "CHECKED IN"}}), "",
         "查看登机牌", "PassCard"},
        {"seat", ns::Value::dictionary({{"ptkstatus", "CHECKED IN"}, {"pseatnum", "32K"}}), "32K", "座位号", ""},
        // A check-in cancelled: the seat shown before is no longer held.
        {"the seat given back",
         ns::Value::dictionary(
             {{"pmobcheckin2", 1}, {"pcheckinavail", 1}, {"ptkstatus", "OPEN FOR USE"}, {"pseatnum", "32K"}}),
         "值机", "点击立即值机", "CheckIn"},
        {"boarding pass again",
         ns::Value::dictionary({{"boardingPassFlag", 1}, {"ptkstatus", "CHECKED IN"}, {"pseatnum", "32K"}}), "32K",
         "查看登机牌", "PassCard"},
        // A filling that sets no label leaves the cell's own texts, not the last trip's.
        {"used", ns::Value::dictionary({{"ptkstatus", "USED"}}), "值机", "", ""},
    };
    ExtensionDataManager::saveHomePageInfo(homeData(cases[0].ticket));
    open();
    std::size_t urls = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExtensionDataManager::saveHomePageInfo(homeData(c.ticket));
        answer(held(222).back(), envelope(homeData(c.ticket)));
        auto cell = std::dynamic_pointer_cast<TEMyJourneyCell>(page->contentTable()->cellForRowAtIndexPath({0, 0}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->myJourneyButtonTitleLabel()->text(), c.title);
        EXPECT_EQ(cell->myJourneyButtonSubTitleLabel()->text(), c.subtitle);
        EXPECT_EQ(cell->checkinButton()->allTargets().size(), *c.command ? 1u : 0u);
        ASSERT_TRUE(ui::testing::tap(*cell->checkinButton()));
        if (*c.command) {
            EXPECT_EQ(openedURLs(++urls).back(), std::string("ZelvaneProTodayWidget://") + c.command);
        }
        host->hide();
        host->show();
    }
    // The left part opens the detail; the row itself does nothing.
    auto cell = page->contentTable()->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(ui::testing::tap(*std::dynamic_pointer_cast<TEMyJourneyCell>(cell)->myJourneyDetailButton()));
    EXPECT_EQ(openedURLs(++urls).back(), "ZelvaneProTodayWidget://MyTripDetail");
    page->tableViewDidSelectRowAtIndexPath(*page->contentTable(), {0, 0});
    ASSERT_TRUE(ui::testing::tap(*ui::testing::findViewWithText("查看全部行程")));
    const auto all = openedURLs(urls + 1);
    EXPECT_EQ(all.size(), urls + 1);
    EXPECT_EQ(all.back(), "ZelvaneProTodayWidget://MyTrip");
}

TEST_F(TodayWidgetTest, TapsOpenTheListsAndTheFlightWithItsNumberAndDateEncoded) {
    ExtensionDataManager::saveSubFlightArray(
        ns::Value(ns::Array{followed("CA 15&01", "2016-05-10", "起飞"), followed("MU5101", "20160511", "计划")}));
    open();
    const auto table = page->contentTable();
    ASSERT_TRUE(ui::testing::tap(*table->cellForRowAtIndexPath({1, 1})));
    ASSERT_TRUE(ui::testing::tap(*table->cellForRowAtIndexPath({1, 0})));
    ASSERT_TRUE(ui::testing::tap(*ui::testing::findViewWithText("查看全部关注")));
    ASSERT_TRUE(ui::testing::tap(*table->cellForRowAtIndexPath({0, 0})));  // no next trip: the list
    EXPECT_EQ(openedURLs(4), (std::vector<std::string>{
                                 "ZelvaneProTodayWidget://SubFlightDetail?flightNo=MU5101&flightDate=20160511",
                                 "ZelvaneProTodayWidget://SubFlightDetail?flightNo=CA%2015%2601&flightDate=20160510",
                                 "ZelvaneProTodayWidget://SubFlightList", "ZelvaneProTodayWidget://MyTrip"}));

    // Without followed flights the row opens the followed list.
    answer(held(70)[0], envelope(ns::Value::dictionary({{"result", 1}, {"subForSelfList", ns::Value(ns::Array{})}})));
    ASSERT_FALSE(page->hasSubFlights());
    ASSERT_TRUE(ui::testing::tap(*table->cellForRowAtIndexPath({1, 0})));
    EXPECT_EQ(openedURLs(5).back(), "ZelvaneProTodayWidget://SubFlightList");
}

}  // namespace today_widget_test
