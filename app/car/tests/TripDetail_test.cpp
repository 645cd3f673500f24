/*
 * Checks the trip detail screen on the car display by feeding it server replies and reading its
 * labels. Opening the screen with a trip sends one status request; a test answers that call, often
 * many times over on the same open screen, and looks at the texts, colours and alerts that result.
 * The replies come from one complete entry with single members changed or removed, so each table
 * row shows one rule. Failures are read from the car's own alerts, and pressing their buttons
 * closes them or asks again.
 */
#include <gtest/gtest.h>

#include "CarTestSupport.h"
#include "app/car/MySpinDisconnectedViewController.h"
#include "app/car/MySpinMyTripDetailViewController.h"
#include "app/uifoundation/UIColor+qorinColor.h"

namespace car_trip_detail_test {

using car_testing::trip;
using Detail = MySpinMyTripDetailViewController;

// One flight status entry with the members a test changes.
ns::Value entry(const ns::Value& changes = ns::Value()) {
    // The defaults already take a side: flag -1 hides the zones, the departure has an actual time,
    // and the arrival has an empty one and so falls back to the estimate. Changing a default
    // shifts what the tables below expect.
    ns::Value e = ns::Value::dictionary({{"pstatus", "起飞"},
                                         {"preflightstatus", "前序航班已到达"},
                                         {"offTimeDesc", "已起飞"},
                                         {"pdate1", "2016-06-24"},
                                         {"pdate2", "2016-06-24"},
                                         {"timeZoneFlag", "-1"},
                                         {"deptTimeZone", "+0800"},
                                         {"destTimeZone", "+0900"},
                                         {"pplantime1", "08:00"},
                                         {"ptd", "08:15"},
                                         {"prealtime1", "08:20"},
                                         {"pplantime2", "10:10"},
                                         {"pta", "10:20"},
                                         {"prealtime2", ""},
                                         {"dateDif", "0"},
                                         {"pgate1", "C19"},
                                         {"baggageTurn", "28"}});
    if (changes.isDictionary())
        for (const auto& [k, v] : changes.asDictionary()) {
            // Null removes the member, which stands for a reply that lacks it; an empty string
            // stays as an empty value. The tables use both, since the screen has to cope with
            // either.
            if (v.isNull())
                e.remove(k);
            else
                e.set(k, v);
        }
    return e;
}

class TripDetail : public car_testing::CarTest {
protected:
    // The trip is set before the screen is shown, because showing it sends the request built from
    // that trip.
    std::shared_ptr<Detail> open(const ns::Value& userDic = trip("CA1501")) {
        auto d = Detail::createWithRemoteScreenSize<Detail>({674, 426});
        d->setUserDic(userDic);
        showOnCar(d, {674, 426});
        return d;
    }
    // Wraps one entry as the server sends it: a type and a list of flights. Type "1" is the one
    // that the screen takes in.
    static ns::Value status(const ns::Value& e, const std::string& type = "1") {
        return envelope(ns::Value::dictionary({{"ptype", type}, {"pflystatus", ns::Value::array({e})}}));
    }
};

TEST_F(TripDetail, LaysOutOnTheHeadUnitAndAsksForTheTripsFlight) {
    auto d = open();
    // The frames fit the 674 by 426 screen: 53.25 is an eighth of the height, 96.29 a seventh of
    // the width and 481.43 five sevenths of it.
    expectRect(d->titleLabel()->frame(), 0, 0, 674, 53.25);
    EXPECT_EQ(d->titleLabel()->text(), "中国国际航空 CA1501");
    expectRect(d->refreshButton()->frame(), 580, 0, 80, 53.25);
    expectRect(d->contentView()->frame(), 96.29, 71, 481.43, 337.25);
    EXPECT_NEAR(d->depDateLabel()->frame().origin.x, 51.55, 0.01);
    EXPECT_NEAR(d->arrDateLabel()->frame().origin.x, 315, 0.01);
    EXPECT_NEAR(d->flightStatusLabel()->frame().size.width, 135, 0.01);
    // Half of the label's width of 135, which makes the label a circle.
    EXPECT_NEAR(d->flightStatusLabel()->layer()->cornerRadius(), 67.5, 0.01);
    // Starts under the title and reaches the bottom edge: 53.25 + 372.75 = 426.
    expectRect(d->backButton()->frame(), 0, 53.25, 481.43 * 53 / 495, 372.75);
    // Before the first reply.
    EXPECT_EQ(d->arrDateLabel()->text(), "03-09");
    EXPECT_EQ(d->depDateLabel()->text(), "");
    EXPECT_EQ(d->depStatusLabel()->text(), "预计起飞");
    EXPECT_EQ(d->arrStatusLabel()->text(), "预计到达");
    EXPECT_EQ(d->depTimeLabel()->text(), "08:00");
    EXPECT_EQ(d->gateLabel()->text(), "--");
    EXPECT_EQ(d->baggageLabel()->textAlignment(), ui::TextAlignment::Left);
    EXPECT_EQ(d->arrTimeLabel()->textAlignment(), ui::TextAlignment::Right);

    // Opening asks exactly once; a second request here would mean that the screen loads twice.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].api, 58);
    EXPECT_EQ(calls[0].params, ns::Value::dictionary({{"rflycode", "CA1501"},
                                                      {"rdate", "20261218"},
                                                      {"rstartcity", "PEK"},
                                                      {"rendcity", "SHA"}}));
    // The reply fills in the gate and the baggage belt, which showed two dashes until now.
    answer(status(entry()));
    EXPECT_EQ(d->flightStatusLabel()->text(), "起飞");
    EXPECT_EQ(d->flightStatusDetailLabel()->text(), "已起飞");
    EXPECT_EQ(d->preFlightStatusLabel()->text(), "前序航班已到达");
    EXPECT_EQ(d->gateLabel()->text(), "C19");
    EXPECT_EQ(d->baggageLabel()->text(), "28");
    carShot("car_trip_detail");
}

// Missing trip members become empty strings: the request still goes out, with all four keys
// present.
TEST_F(TripDetail, AnEmptyTripAsksWithEmptyValues) {
    open(ns::Value::emptyDictionary());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].params, ns::Value::dictionary(
                                   {{"rflycode", ""}, {"rdate", ""}, {"rstartcity", ""}, {"rendcity", ""}}));
}

// A delay or a cancellation turns the text, the circle's border and the detail line red; the other
// three words make them green. Bad and good words alternate in the table, so a colour left over
// from the row before would show.
TEST_F(TripDetail, TheStatusWordColoursTheCircleAndTheLine) {
    auto d = open();
    const ui::Color green = qorinColor::hexColor("#5ba438");
    const struct {
        const char* status;
        bool good;
    } cases[] = {{"延误", false}, {"起飞", true}, {"计划", true}, {"到达", true}, {"取消", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        answer(status(entry(ns::Value::dictionary({{"pstatus", c.status}}))));
        const ui::Color want = c.good ? green : ui::Color::redColor();
        EXPECT_EQ(d->flightStatusLabel()->text(), c.status);
        EXPECT_EQ(d->flightStatusLabel()->textColor(), want);
        EXPECT_EQ(d->flightStatusLabel()->layer()->borderColor(), want);
        EXPECT_EQ(d->flightStatusDetailLabel()->textColor(), want);
    }
    // The check-in state wins over the departure note; no previous flight says so.
    answer(status(entry(ns::Value::dictionary({{"ckiStatus", "值机中"}, {"preflightstatus", ""}}))));
    EXPECT_EQ(d->flightStatusDetailLabel()->text(), "值机中");
    EXPECT_EQ(d->preFlightStatusLabel()->text(), "暂无前序航班");
}

// The flag counts as -1 whether it comes as text or as a number. With any other value in the
// table, or with none, a date gets its zone in brackets, provided that the zone is there.
TEST_F(TripDetail, DatesTakeTheZoneUnlessTheFlagIsMinusOne) {
    auto d = open();
    const struct {
        ns::Value flag;
        ns::Value destZone;
        const char* dep;
        const char* arr;
    } cases[] = {
        {ns::Value("-1"), ns::Value("+0900"), "06-24", "06-24"},
        {ns::Value(-1), ns::Value("+0900"), "06-24", "06-24"},
        {ns::Value("0"), ns::Value("+0900"), "06-24 (+0800)", "06-24 (+0900)"},
        {ns::Value::null(), ns::Value::null(), "06-24 (+0800)", "06-24"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dep);
        // In the last row both values are null, so entry removes them: the departure shows its
        // default +0800 and the arrival stands alone.
        answer(status(entry(ns::Value::dictionary({{"timeZoneFlag", c.flag}, {"destTimeZone", c.destZone}}))));
        EXPECT_EQ(d->depDateLabel()->text(), c.dep);
        EXPECT_EQ(d->arrDateLabel()->text(), c.arr);
    }
}

// With a day difference the arrival is reckoned from the departure day, not read from pdate2:
// 2016-12-31 plus 1 is 01-01, although pdate2 says 12-30. 2016-02-28 plus 2 is 03-01, as that year
// has a 29th. Without a planned arrival time pdate2 is shown instead: 01-01, not 06-25. With a
// difference of 0 and no pdate2 the departure day serves for both.
TEST_F(TripDetail, ArrivalDateFollowsTheDayDifference) {
    auto d = open();
    const struct {
        ns::Value changes;
        const char* arr;
    } cases[] = {
        {ns::Value::dictionary({{"dateDif", "1"}, {"pdate1", "2016-12-31"}, {"pdate2", "2016-12-30"}}), "01-01"},
        {ns::Value::dictionary({{"dateDif", 2}, {"pdate1", "2016-02-28"}}), "03-01"},
        {ns::Value::dictionary({{"dateDif", "1"}, {"pdate2", "2017-01-01"}, {"pplantime2", ns::Value::null()}}),
         "01-01"},
        {ns::Value::dictionary({{"dateDif", "1"}, {"pdate2", "2017-01-01"}, {"pplantime2", ""}}), "01-01"},
        {ns::Value::dictionary({{"dateDif", "0"}, {"pdate2", ns::Value::null()}}), "06-24"},
        {ns::Value::dictionary({{"pdate1", ns::Value::null()}, {"pdate2", ns::Value::null()}}), ""},
        // A departure day that does not read keeps the arrival day.
        {ns::Value::dictionary({{"dateDif", "1"}, {"pdate1", "24.06.2016"}, {"pdate2", "2016-06-25"}}), "06-25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arr);
        // The default flag of -1 stays in force, so these dates come without a zone.
        answer(status(entry(c.changes)));
        EXPECT_EQ(d->arrDateLabel()->text(), c.arr);
    }
}

// Each end picks its time by itself, and the label names the kind picked. In the first row the
// departure has an actual 08:20, while the arrival's actual time is empty and the estimate of
// 10:20 is used. Empty and missing values are passed over alike; with no time at all the label
// says planned and the time is blank.
TEST_F(TripDetail, TimesAreActualElseEstimatedElsePlanned) {
    auto d = open();
    const struct {
        ns::Value changes;
        const char *depKind, *depTime, *arrKind, *arrTime;
    } cases[] = {
        {ns::Value(), "实际起飞", "08:20", "预计到达", "10:20"},
        {ns::Value::dictionary({{"prealtime1", ""}, {"prealtime2", "10:05"}}), "预计起飞", "08:15", "实际到达",
         "10:05"},
        {ns::Value::dictionary({{"prealtime1", ""}, {"ptd", ""}, {"pta", ns::Value::null()}}), "计划起飞", "08:00",
         "计划到达", "10:10"},
        {ns::Value::dictionary({{"prealtime1", ns::Value::null()},
                                {"ptd", ns::Value::null()},
                                {"pplantime1", ns::Value::null()},
                                {"pgate1", ns::Value::null()},
                                {"baggageTurn", ns::Value::null()}}),
         "计划起飞", "", "预计到达", "10:20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depKind);
        answer(status(entry(c.changes)));
        EXPECT_EQ(d->depStatusLabel()->text(), c.depKind);
        EXPECT_EQ(d->depTimeLabel()->text(), c.depTime);
        EXPECT_EQ(d->arrStatusLabel()->text(), c.arrKind);
        EXPECT_EQ(d->arrTimeLabel()->text(), c.arrTime);
    }
    // These two look at what the last row left on the screen. That row removes the gate and the
    // baggage belt, so it has to stay last in the table.
    EXPECT_EQ(d->gateLabel()->text(), "--");
    EXPECT_EQ(d->baggageLabel()->text(), "--");
}

TEST_F(TripDetail, OtherReplyTypesLeaveTheScreenAndRepliesWithoutCodeOrDataFail) {
    auto d = open();
    // Neither another type nor an empty list is a failure: no alert comes up and the screen does
    // not change.
    answer(status(entry(), "0"));
    answer(envelope(ns::Value::dictionary({{"ptype", "1"}, {"pflystatus", ns::Value::emptyArray()}})));
    EXPECT_TRUE(kitAlerts().empty());
    // No reply of the server's: the screen's own text, and the screen as it was.
    for (const ns::Value& bad : {envelope(ns::Value()), ns::Value("not a reply"), ns::Value::dictionary({{"code", 1}})}) {
        SCOPED_TRACE(bad.description());
        answer(bad);
        ASSERT_EQ(kitAlerts().size(), 1u);
        EXPECT_EQ(kitAlerts()[0]->message(), myspincar::kServerBusyText);
        // Closes the alert with its first button, which does not ask again, so that the next round
        // can expect exactly one.
        ASSERT_TRUE(myspin::ServerSDK::sharedInstance()->pressAlertButtonForTesting(0));
    }
    // After five replies the labels still hold what they showed before the first one.
    EXPECT_EQ(d->flightStatusLabel()->text(), "");
    EXPECT_EQ(d->arrDateLabel()->text(), "03-09");
}

TEST_F(TripDetail, FailuresAskOnTheCarAndRetryAsksAgain) {
    auto d = open();
    // With an error code the server's own message is shown under the screen's fixed title.
    answer(envelope(ns::Value(), 1001, "暂无该航班的动态信息"));
    ASSERT_EQ(kitAlerts().size(), 1u);
    EXPECT_EQ(kitAlerts()[0]->title(), "获取行程失败");
    EXPECT_EQ(kitAlerts()[0]->message(), "暂无该航班的动态信息");
    // Button 1 is the retry, as the titles at the end of the test show; it sends the second
    // request.
    ASSERT_TRUE(myspin::ServerSDK::sharedInstance()->pressAlertButtonForTesting(1));
    EXPECT_EQ(count(58), 2);
    expectEachFailureTold(58);
    // Being told of failures does not by itself send the request again; the count moves only
    // through the retry.
    EXPECT_EQ(count(58), 2);
    // Cancelled for no reason of the server's: no word.
    cancel();
    ASSERT_EQ(kitAlerts().size(), 1u);
    EXPECT_EQ(kitAlerts()[0]->message(), "");
    ASSERT_EQ(kitAlerts().size(), 1u);
    EXPECT_EQ(kitAlerts()[0]->buttonTitles(), (std::vector<std::string>{"取消", "重试"}));
}

TEST_F(TripDetail, TheBackButtonPopsAndStopsTheTimer) {
    // A root screen lies underneath so that the back button has something to return to.
    auto root = ui::ViewController::create();
    showOnCar(root, {674, 426});
    auto d = Detail::createWithRemoteScreenSize<Detail>({674, 426});
    d->setUserDic(trip("HU7601"));
    nav->pushViewController(d, false);
    // Lets the pushed screen appear and start its timer before the timer is checked.
    ui::testing::advance(0.1);
    ASSERT_TRUE(d->refreshTimer());
    ASSERT_TRUE(tapOnCar(*d->backButton()));
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_FALSE(d->refreshTimer());
    // Counted after the pop, so a timer that outlived the screen would show up as a further call
    // once the clock has run on.
    const long asked = count(58);
    ui::testing::advance(301);
    EXPECT_EQ(count(58), asked);
}

// The text fills the whole view, so a touch anywhere on the screen lands on it. The touch takes
// the view off the display and sends nothing to the server.
TEST_F(TripDetail, TheConnectionFailedScreenGoesAtATouch) {
    auto failed = MySpinDisconnectedViewController::createWithRemoteScreenSize<MySpinDisconnectedViewController>(
        {674, 426});
    showOnCar(failed, {674, 426});
    auto label = std::dynamic_pointer_cast<ui::Label>(ui::testing::findViewWithText("连接失败", carWindow.get()));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->frame(), failed->view()->bounds());
    EXPECT_EQ(label->textColor(), ui::Color::redColor());
    ASSERT_TRUE(tapOnCar(*label));
    EXPECT_FALSE(failed->view()->superview());
    EXPECT_TRUE(calls.empty());
}

// Needs no fixture, since the function is static and works on the text alone. 2016-02-30 has the
// right form but is no real day, so it gives nothing, just as empty text does.
TEST(TripDetailDates, MonthAndDayOfAFlightDate) {
    EXPECT_EQ(Detail::getDateStringWith("2016-12-31"), std::optional<std::string>("12-31"));
    EXPECT_EQ(Detail::getDateStringWith("2016-02-30"), std::nullopt);
    EXPECT_EQ(Detail::getDateStringWith(""), std::nullopt);
}

}  // namespace car_trip_detail_test
