#include <memory>
#include <string>
#include <vector>

#include "ZelCore/Categories/NSString+private.h"
#include "app/flightsearch/ChooseFlightViewController.h"
#include "app/flightsearch/MultistageFlightListViewController.h"
#include "app/flightsearch/tests/FlightSearchTestSupport.h"
#include "app/storage/SubFlightStatusHelper.h"
#include "app/subscription/AttentionHisView.h"
#include "app/subscription/AttentionHisViewController.h"
#include "app/uifoundation/CustomAlertView.h"
#include "ns/Reachability.h"
#include "ns/UserDefaults.h"

namespace followed_flights_test {

using flightsearch_testing::Call;
using flightsearch_testing::FlightSearchTest;

std::string day(int offset) {
    return private_::stringWithDate(ns::Date::now().dateByAddingTimeInterval(offset * 86400.0), "yyyy-MM-dd");
}

std::shared_ptr<SubFlightStatus> row(const std::string& no, const std::string& date, const std::string& status,
                                     long long subId = 0, const std::string& subType = "1") {
    auto r = SubFlightStatus::create();
    r->subId = subId;
    r->airline = no.substr(0, 2);
    r->flightNo = no;
    r->flightDate = date;
    r->depTime = "08:00";
    r->arrTime = "10:15";
    r->depCity = "PEK";
    r->arrCity = "SHA";
    r->depTerm = "T3";
    r->arrTerm = "T2";
    r->subType = subType;
    r->flightStatus = status;
    r->name = subType == "0" ? "小李" : "";
    return r;
}

TEST(FollowedCards, LookByDateAndStatus) {
    using followed::CardLook;
    const std::string today = "2026-12-17";
    struct Case {
        const char* date;
        const char* status;
        CardLook look;
    } cases[] = {
        {"2026-12-16", "延误", CardLook::Past},   {"2026-12-16", "计划", CardLook::Past},
        {"", "计划", CardLook::Past},             {"2026-12-17", "延误", CardLook::Warning},
        {"2026-12-18", "取消", CardLook::Warning}, {"2026-12-17", "到达", CardLook::Normal},
        {"2026-12-17", "计划", CardLook::Normal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.date) + c.status);
        EXPECT_EQ(followed::cardLook(c.date, c.status, today), c.look);
    }
}

TEST(FollowedCards, OnlyUnfinishedFlightsOfTodayAndEarlierAreRefreshed) {
    const std::string today = "2026-12-17";
    auto noAirport = row("HU7601", today, "计划");
    noAirport->arrCity = "";
    followed::FlightList all{row("CA1501", "2026-12-18", "计划"), row("MU5101", "2026-12-16", "起飞"),
                             row("CZ3101", today, "到达"),        row("CA1831", today, "取消"),
                             row("MU5183", today, "延误"),        noAirport};
    auto due = followed::dueForRefresh(all, today);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(*due[0]->flightNo, "MU5101");
    EXPECT_EQ(*due[1]->flightNo, "MU5183");
}

class FollowedScreenTest : public FlightSearchTest {
protected:
    void SetUp() override {
        FlightSearchTest::SetUp();
        ns::UserDefaults::standardUserDefaults()->setObject(ns::Value("1"), "attentionListFlag");
    }
    std::shared_ptr<AttentionHisViewController> open() {
        auto s = AttentionHisViewController::createWith(true);
        show(s);
        ui::testing::advance(0.1);
        return s;
    }
    static long rowsOf(const std::string& no) {
        return static_cast<long>(
            SubFlightStatusHelper().queryByFlightNo(no, day(0), "PEK", "SHA").value_or(followed::FlightList{}).size());
    }
    std::vector<Call> callsOf(long api) const {
        std::vector<Call> out;
        for (const auto& c : calls)
            if (c.api == api) out.push_back(c);
        return out;
    }
};

TEST_F(FollowedScreenTest, EmptyTableShowsTheHintAndSendsNothing) {
    auto s = open();
    EXPECT_FALSE(s->attentionHisView->teachView->isHidden());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(s->title(), "关注的航班");
}

TEST_F(FollowedScreenTest, CardsAndRefreshUpdateEveryRowOfTheFlight) {
    SubFlightStatusHelper helper;
    ASSERT_TRUE(helper.insert(*row("CA1501", day(0), "计划", 11)));
    ASSERT_TRUE(helper.insert(*row("CA1501", day(0), "计划", 12, "0")));
    ASSERT_TRUE(helper.insert(*row("MU5101", day(1), "计划", 13)));
    auto s = open();
    auto& v = *s->attentionHisView;
    EXPECT_TRUE(v.teachView->isHidden());
    EXPECT_EQ(v.cardsView->aryCards().size(), 3u);
    auto refresh = callsOf(71);
    ASSERT_EQ(refresh.size(), 1u);
    EXPECT_EQ(refresh[0].loadingType, 0);
    const auto list = refresh[0].params["searchFlyByCode"];
    ASSERT_EQ(list.asArray().size(), 2u);  // one per card of today; tomorrow's is left out
    EXPECT_EQ(list.asArray()[0]["rflycode"].stringValue(), "CA1501");
    EXPECT_EQ(list.asArray()[0]["rstartcity"].stringValue(), "PEK");

    answer(envelope(ns::Value::dictionary(
        {{"pcont", ns::Value(ns::Array{ns::Value::dictionary({{"pstatus", "延误"},
                                                              {"pflycode", "CA1501"},
                                                              {"pdate1", day(0)},
                                                              {"pairport1", "PEK"},
                                                              {"pairport2", "SHA"}})})}})));
    const auto rows = helper.queryByFlightNo("CA1501", day(0), "PEK", "SHA").value_or(followed::FlightList{});
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& r : rows) EXPECT_EQ(*r->flightStatus, "延误");
    ASSERT_EQ(v.cardsView->aryCards().size(), 3u);
    auto* card = dynamic_cast<AttentionFlightCard*>(v.cardsView->aryCards()[1].get());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->look, followed::CardLook::Warning);
    EXPECT_EQ(card->statusLabel->text(), "延误");
    EXPECT_TRUE(shot(*window, "followed-flight-cards"));
}

TEST_F(FollowedScreenTest, SwipeCancelsEveryRowOfTheFlightOnSuccess) {
    SubFlightStatusHelper helper;
    ASSERT_TRUE(helper.insert(*row("CA1501", day(0), "计划", 21)));
    auto s = open();
    auto& v = *s->attentionHisView;
    ASSERT_EQ(v.cardsView->aryCards().size(), 1u);
    v.cardsViewDeleteCardAtIndex(*v.cardsView, *v.cardsView->aryCards()[0], 0);
    auto cancel = callsOf(69);
    ASSERT_EQ(cancel.size(), 1u);
    EXPECT_EQ(cancel[0].loadingType, 2);
    EXPECT_EQ(cancel[0].params["subidList"].asArray().size(), 1u);
    EXPECT_EQ(cancel[0].params["subidList"].asArray()[0].stringValue(), "21");
    answer(envelope(ns::Value::dictionary({{"result", 0}})));
    EXPECT_EQ(rowsOf("CA1501"), 0);
    EXPECT_TRUE(v.dataArray.empty());
}

TEST_F(FollowedScreenTest, RefusedOrFailedCancelRestoresTheCardWithANotice) {
    SubFlightStatusHelper helper;
    ASSERT_TRUE(helper.insert(*row("CA1501", day(0), "计划", 31)));
    auto s = open();
    auto& v = *s->attentionHisView;
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_EQ(v.cardsView->aryCards().size(), 1u);
        auto card = v.cardsView->aryCards()[0];
        v.cardsViewDeleteCardAtIndex(*v.cardsView, *card, 0);
        card->removeFromSuperview();  // as the stack does after the report
        if (attempt == 0) answer(envelope(ns::Value::dictionary({{"result", 1}})));
        else if (attempt == 1) answer(envelope(ns::Value(), 5, "系统繁忙"));
        else fail();
        ui::testing::advance(0.1);
        EXPECT_EQ(rowsOf("CA1501"), 1);
        EXPECT_EQ(v.cardsView->aryCards().size(), 1u);
        EXPECT_EQ(CustomAlertView::getInstance()->messageLabel()->text(), followed::kCancelFailedNotice);
    }
}

TEST_F(FollowedScreenTest, WithoutANetworkTheSwipedCardComesBackWithTheNotice) {
    ASSERT_TRUE(SubFlightStatusHelper().insert(*row("CA1501", day(0), "计划", 35)));
    auto s = open();
    auto& v = *s->attentionHisView;
    ASSERT_EQ(v.cardsView->aryCards().size(), 1u);
    flightsearch::setInvokeHook(nullptr);  // the real request entry, which refuses the call unsent
    sc::Reachability::simulateNetwork(true);
    auto card = v.cardsView->aryCards()[0];
    v.cardsViewDeleteCardAtIndex(*v.cardsView, *card, 0);
    card->removeFromSuperview();
    ui::testing::advance(0.1);
    sc::Reachability::simulateNetwork(std::nullopt);
    EXPECT_EQ(v.cardsView->aryCards().size(), 1u);
    EXPECT_EQ(rowsOf("CA1501"), 1);
    EXPECT_EQ(CustomAlertView::getInstance()->messageLabel()->text(), followed::kCancelFailedNotice);
}

TEST_F(FollowedScreenTest, SwipeAsksFirstWhenOtherPeopleWouldBeCancelledToo) {
    SubFlightStatusHelper helper;
    ASSERT_TRUE(helper.insert(*row("CA1501", day(0), "计划", 41)));
    ASSERT_TRUE(helper.insert(*row("CA1501", day(0), "计划", 42, "0")));
    ASSERT_TRUE(helper.insert(*row("CA1501", day(0), "计划", 43, "0")));
    auto s = open();
    auto& v = *s->attentionHisView;
    ASSERT_FALSE(v.cardsView->aryCards().empty());
    const auto cardCount = v.cardsView->aryCards().size();
    // Declined: nothing sent, the card comes back.
    v.cardsViewDeleteCardAtIndex(*v.cardsView, *v.cardsView->aryCards()[0], 0);
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0]->message().find("2位"), std::string::npos);
    alerts[0]->clickButtonAtIndex(0);
    ui::testing::advance(0.1);
    EXPECT_TRUE(callsOf(69).empty());
    EXPECT_EQ(v.cardsView->aryCards().size(), cardCount);
    // Confirmed: all three ids go.
    v.cardsViewDeleteCardAtIndex(*v.cardsView, *v.cardsView->aryCards()[0], 0);
    ui::AlertView::visibleAlerts()[0]->clickButtonAtIndex(1);
    auto cancel = callsOf(69);
    ASSERT_EQ(cancel.size(), 1u);
    EXPECT_EQ(cancel[0].params["subidList"].asArray().size(), 3u);
    answer(envelope(ns::Value::dictionary({{"result", 0}})));
    EXPECT_EQ(rowsOf("CA1501"), 0);
    // The flight's card for the others goes with its own card, and the empty
    // list shows the first-use panel again.
    EXPECT_TRUE(v.dataArray.empty());
    ui::testing::advance(0.5);
    EXPECT_TRUE(v.cardsView->aryCards().empty());
    EXPECT_FALSE(v.teachView->isHidden());
}

TEST_F(FollowedScreenTest, CardTapSearchesTheFlightAndRoutesTheReply) {
    SubFlightStatusHelper helper;
    ASSERT_TRUE(helper.insert(*row("MU5183", day(1), "计划", 51)));
    auto s = open();
    s->itemSelected(s->attentionHisView->dataArray[0]);
    ASSERT_EQ(calls.back().api, 59);
    EXPECT_EQ(calls.back().params["deptAirportCode"].stringValue(), "PEK");
    EXPECT_EQ(calls.back().params["deptFlightDate"].stringValue(), day(1));
    auto legs = ns::Array{ns::Value::dictionary({{"flightNo", "MU5183"}, {"deptFlightDate", day(1)}}),
                          ns::Value::dictionary({{"flightNo", "MU5183"}, {"deptFlightDate", day(1)}})};
    answer(envelope(ns::Value::dictionary(
        {{"isSuccess", true}, {"type", 1}, {"flightStatusList", ns::Value(legs)}})));
    EXPECT_TRUE(std::dynamic_pointer_cast<MultistageFlightListViewController>(top()));

    struct Case {
        ns::Value reply;
        const char* alert;
    } cases[] = {
        {envelope(ns::Value(), 3, "系统维护中"), "系统维护中"},
        {envelope(ns::Value()), "对不起，没有符合您所查询的航班!"},
        {envelope(ns::Value::dictionary({{"isSuccess", false}})), "未查询到该航班"},
        {envelope(ns::Value::dictionary({{"isSuccess", true}, {"type", 2}})), "对不起，没有符合您所查询的航班!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alert);
        s->recommitHttpservice("mu5183");
        EXPECT_EQ(calls.back().params["flightNo"].stringValue(), "MU5183");
        answer(c.reply);
        EXPECT_EQ(takeAlerts(), (std::vector<std::string>{c.alert}));
    }
    s->recommitHttpservice("MU51");
    answer(envelope(ns::Value::dictionary(
        {{"isSuccess", true}, {"type", 2}, {"flightNoList", ns::Value(ns::Array{ns::Value("MU5183")})}})));
    EXPECT_TRUE(std::dynamic_pointer_cast<ChooseFlightViewController>(top()));
}

TEST_F(FollowedScreenTest, DrawerOpensWithCoverAndCollapsesAfterARouteResult) {
    auto s = open();
    s->addFlight();
    ui::testing::advance(0.6);
    EXPECT_NE(s->navigationItem()->rightBarButtonItem(), s->rightItem);
    EXPECT_TRUE(s->coverGrayView && s->coverGrayView->superview());
    s->commitHttpservice(2);
    ASSERT_EQ(calls.back().api, 64);
    EXPECT_EQ(calls.back().params["rdate"].stringValue(), s->addFlightDrawerView->date2Str);
    answer(envelope(ns::Value::dictionary({{"pcont", ns::Value(ns::Array{})}})));
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"很抱歉，没有为您找到符合条件的航班动态！"}));
    EXPECT_TRUE(s->addFlightDrawerView->isExpand());
    auto defaults = ns::UserDefaults::standardUserDefaults();
    EXPECT_TRUE(defaults->objectForKey("searchStartPlace").isNil());
    s->addFlightDrawerView->startCode = "CAN";
    s->addFlightDrawerView->endCode = "PEK";
    s->commitHttpservice(2);
    answer(envelope(ns::Value::dictionary({{"pcont", ns::Value(ns::Array{ns::Value::dictionary({{"flightNo", "CA1501"}})})},
                                           {"page", 1},
                                           {"pageSize", 3}})));
    EXPECT_FALSE(s->addFlightDrawerView->isExpand());
    // The route found is what a flight opened from its list is recorded with.
    EXPECT_EQ(defaults->objectForKey("searchStartPlace").stringValue(), "CAN");
    EXPECT_EQ(defaults->objectForKey("searchEndPlace").stringValue(), "PEK");
    EXPECT_EQ(s->navigationItem()->rightBarButtonItem(), s->rightItem);
    EXPECT_FALSE(s->coverGrayView);
}

TEST_F(FollowedScreenTest, FirstTimeHintCoversTheWindowUntilTouched) {
    ns::UserDefaults::standardUserDefaults()->removeObjectForKey("attentionListFlag");
    auto s = open();
    ASSERT_TRUE(s->fullScreenImageView);
    EXPECT_EQ(s->fullScreenImageView->superview(), window.get());
    s->removeFullScreenView();
    EXPECT_FALSE(s->fullScreenImageView);
    EXPECT_EQ(ns::UserDefaults::standardUserDefaults()->stringForKey("attentionListFlag").value_or(""), "1");
}

}  // namespace followed_flights_test
