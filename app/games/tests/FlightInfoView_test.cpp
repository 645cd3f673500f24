/*
 * Feeds flights to the header view under a virtual clock and reads back its caption and its one
 * value label. That label shows a number of days, a countdown, a running delay or the actual
 * departure time, and the tests check which of these wins and that a running count stops when
 * another takes over. The clock has to be set before the view is updated, because the choice
 * between days and countdown depends on the current calendar day.
 */
#include <gtest/gtest.h>

#include "app/AppClasses.h"
#include "app/games/FlightInfoView.h"
#include "app/storage/DbHelper.h"
#include "ns/Clock.h"
#include "ui/Testing.h"

namespace {

// 2026-12-17 in Asia/Shanghai, the tests' zone.
constexpr double k20h = 1797508800.0, k22h = 1797516000.0;
// In milliseconds, the unit of the model's departure and delay values.
constexpr long long kHour = 3600000;

class FlightHeader : public ::testing::Test {
protected:
    void SetUp() override {
        appRegisterClasses();
        // A failed copy ends SetUp before the view exists, and the test body is then not run.
        ASSERT_TRUE(DbHelper().copyDatabase(DbHelper::kPrimaryDB));
        view = FlightInfoView::createWithFrame({0, 0, 375, 127.5});
    }
    void at(double epoch) { ns::Clock::useVirtualTime(ns::Date::dateWithTimeIntervalSince1970(epoch)); }
    // T is the time left until departure, negative once it has passed, and D the delay, both in
    // milliseconds. The date and planned time are fixed and do not follow T.
    static FlightInfoModelPtr flight(long long T, long long D = 0, std::string takeOff = "") {
        auto m = FlightInfoModel::create();
        m->flightNo = "CA1501";
        m->deptFlightDate = "2026-12-18";
        m->deptTimeStamp = T;
        m->delayTime = D;
        m->takeOffTime = std::move(takeOff);
        m->std = "21:30";
        return m;
    }
    std::string value() const { return view->timeLabel()->text(); }
    std::string caption() const { return view->depTimeLabel()->text(); }
    FlightInfoViewPtr view;
};

TEST_F(FlightHeader, DaysOrCountdownByTheCalendarOnTheGamesHome) {
    struct Case {
        double now;
        long long T;
        const char* shown;  // "" for a running countdown
        bool prediction;
    };
    // The home form counts calendar days: 26 h from 20:00 is 22:00 tomorrow, one day, but from
    // 22:00 it is midnight two dates on, so two. Five hours from 20:00 is 01:00 tomorrow, already
    // a day. The prediction form goes by length alone: 5 h and 24 h count down, 25 h is one day.
    const Case cases[] = {
        {k20h, 26 * kHour, "1天", false},   // tomorrow 22:00
        {k22h, 26 * kHour, "2天", false},   // the day after tomorrow, 00:00
        {k20h, 5 * kHour, "1天", false},    // after midnight
        {k20h, 3 * kHour, "", false},       // tonight: counts down
        {k20h, 24 * kHour, "1天", false},   // exactly one day
        {k20h, 5 * kHour, "", true},        // the prediction header counts down whatever the day
        {k20h, 24 * kHour, "", true},
        {k20h, 25 * kHour, "1天", true},    // no calendar correction
    };
    for (const auto& c : cases) {
        // Called again by hand for a new view, so no count or text from the previous case carries
        // over.
        SetUp();
        at(c.now);
        if (c.prediction)
            view->updateViewWithTime(flight(c.T));
        else
            view->updateView(flight(c.T));
        EXPECT_EQ(caption(), "距离起飞时间");
        if (*c.shown) {
            EXPECT_EQ(value(), c.shown) << c.T;
            EXPECT_FALSE(view->timeCountLabel()->isCounting());
        } else {
            EXPECT_TRUE(view->isCountDown()) << c.T;
            // The label counts in seconds: 3 h is 10800000 ms, so 10800 s.
            EXPECT_EQ(value(), TimerLabel::formatSeconds(static_cast<double>(c.T / 1000), "HH:mm:ss"));
        }
    }
}

TEST_F(FlightHeader, CountdownRunsOnTheClock) {
    at(k20h);
    view->updateView(flight(3 * kHour));
    EXPECT_EQ(value(), "03:00:00");
    ui::testing::advance(61);
    // 10800 s less 61 s is 10739 s, which is 2 h 58 min 59 s.
    EXPECT_EQ(value(), "02:58:59");
}

TEST_F(FlightHeader, DelayCountsUpInOrangeAndReplacesTheCountdown) {
    at(k20h);
    view->updateView(flight(-60000, 600000));
    EXPECT_EQ(caption(), "航班延误时间");
    EXPECT_EQ(value(), "00:10:00");
    EXPECT_TRUE(view->isCountUp());
    ui::testing::advance(5);
    EXPECT_EQ(value(), "00:10:05");

    // Departure is still three hours ahead, yet the delay takes precedence. The count starts again
    // from the given ten minutes instead of going on from 00:10:05.
    view->updateView(flight(3 * kHour, 600000));
    EXPECT_TRUE(view->isCountUp());
    EXPECT_FALSE(view->isCountDown());
    EXPECT_EQ(value(), "00:10:00");
}

TEST_F(FlightHeader, StaticValuesStopTheRunningCount) {
    at(k20h);
    view->updateView(flight(-60000, 600000));
    // Same delay, but a real departure time outranks it and ends the count.
    view->updateView(flight(-60000, 600000, "20:40"));
    EXPECT_EQ(caption(), "实际起飞时间");
    EXPECT_EQ(value(), "20:40");
    ui::testing::advance(3);
    EXPECT_EQ(value(), "20:40");  // not written over by the stopped count

    view->updateView(flight(3 * kHour));
    // 30 h from 20:00 is 02:00 two dates on, hence two days. The three seconds that follow would
    // let a countdown left running write over it.
    view->updateView(flight(30 * kHour));
    ui::testing::advance(3);
    EXPECT_EQ(value(), "2天");
}

TEST_F(FlightHeader, AirlineFromTheTableOrABlank) {
    at(k20h);
    view->updateView(flight(30 * kHour));
    EXPECT_EQ(view->airlineLabel()->text(), "中国国航 CA1501");
    auto unknown = flight(30 * kHour);
    unknown->flightNo = "XY123";
    view->updateView(unknown);
    // With no name found for the code, the separating space stays in front of the number.
    EXPECT_EQ(view->airlineLabel()->text(), " XY123");
    // The date is the model's own text: 30 h from the set clock would fall on the 19th.
    EXPECT_EQ(view->flightdateLabel()->text(), "2026-12-18");
}

TEST_F(FlightHeader, PredictionFormShowsThePlannedDeparture) {
    at(k20h);
    view->updateViewWithTime(flight(30 * kHour));
    EXPECT_FALSE(view->stdTimeLabel()->isHidden());
    EXPECT_EQ(view->stdValue()->text(), "21:30");
    // The planned departure takes the upper place, so the value label has to sit below it.
    EXPECT_GT(view->timeLabel()->frame().origin.y, view->stdValue()->frame().origin.y);
    // The same view goes back to the home form, which must hide the planned departure again.
    view->updateView(flight(30 * kHour));
    EXPECT_TRUE(view->stdTimeLabel()->isHidden());
}

}  // namespace
