#include "ns/Timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ns/Clock.h"
#include "ns/RunLoop.h"

namespace timer_test {

// Seconds of virtual time since the test started.
double elapsed(ns::Date start) { return ns::Date::now().timeIntervalSinceDate(start); }

class Ticker : public ns::Object {
public:
    int ticks = 0;
    int stopAfter = 0;
    void tick(ns::Timer& t) {
        if (++ticks == stopAfter) t.invalidate();
    }
};

TEST(Timer, FiresInDeadlineOrderAsVirtualTimePasses) {
    const ns::Date start = ns::Date::now();
    std::vector<std::pair<std::string, double>> fired;
    auto record = [&](std::string name) {
        return [&fired, &start, name](ns::Timer&) { fired.emplace_back(name, elapsed(start)); };
    };
    auto c = ns::Timer::scheduledTimerWithTimeInterval(3, false, record("c"));
    auto a1 = ns::Timer::scheduledTimerWithTimeInterval(1, false, record("a1"));
    auto b = ns::Timer::scheduledTimerWithTimeInterval(2, false, record("b"));
    auto a2 = ns::Timer::scheduledTimerWithTimeInterval(1, false, record("a2"));

    ns::Clock::advanceBy(2.5);
    const std::vector<std::pair<std::string, double>> expected = {{"a1", 1.0}, {"a2", 1.0}, {"b", 2.0}};
    EXPECT_EQ(fired, expected);
    EXPECT_DOUBLE_EQ(elapsed(start), 2.5);
    EXPECT_TRUE(c->isValid());
    EXPECT_FALSE(a1->isValid());  // one-shot timers end after firing

    ns::Clock::advanceBy(10);
    ASSERT_EQ(fired.size(), 4u);
    EXPECT_EQ(fired.back(), std::make_pair(std::string("c"), 3.0));
}

TEST(Timer, RepeatingTimerFiresOncePerIntervalPassed) {
    const ns::Date start = ns::Date::now();
    int count = 0;
    auto t = ns::Timer::scheduledTimerWithTimeInterval(1, true, [&](ns::Timer&) { ++count; });
    ns::Clock::advanceBy(10.5);
    EXPECT_EQ(count, 10);
    EXPECT_DOUBLE_EQ(t->fireDate().timeIntervalSinceDate(start), 11.0);
    EXPECT_DOUBLE_EQ(t->timeInterval(), 1.0);
}

TEST(Timer, InvalidateInsideItsOwnBlockStopsItAndReleasesTheTarget) {
    auto ticker = std::make_shared<Ticker>();
    ticker->stopAfter = 3;
    std::weak_ptr<Ticker> weak = ticker;
    auto t = ns::Timer::scheduledTimerWithTimeInterval(1, ticker, &Ticker::tick, ns::Value("info"), true);
    EXPECT_EQ(t->userInfo().stringValue(), "info");
    ticker.reset();
    EXPECT_FALSE(weak.expired());  // a valid timer keeps its target

    ns::Clock::advanceBy(10);
    EXPECT_FALSE(t->isValid());
    EXPECT_TRUE(weak.expired());
}

TEST(Timer, RepeatingTimerThatFellBehindSkipsMissedFirings) {
    const ns::Date start = ns::Date::now();
    int count = 0;
    auto t = ns::Timer::scheduledTimerWithTimeInterval(1, true, [&](ns::Timer&) { ++count; });
    // A default-mode timer waits while the loop tracks a drag for 5.5 s.
    ns::RunLoop::main().runInMode(ns::RunLoop::kTrackingMode, 5.5, false);
    EXPECT_EQ(count, 0);
    EXPECT_DOUBLE_EQ(elapsed(start), 5.5);

    ns::Clock::advanceBy(0);
    EXPECT_EQ(count, 1);
    EXPECT_DOUBLE_EQ(t->fireDate().timeIntervalSinceDate(start), 6.0);
}

TEST(Timer, FireAndSetFireDate) {
    const ns::Date start = ns::Date::now();
    int oneShot = 0, repeating = 0;
    auto once = ns::Timer::scheduledTimerWithTimeInterval(5, false, [&](ns::Timer&) { ++oneShot; });
    auto every = ns::Timer::scheduledTimerWithTimeInterval(2, true, [&](ns::Timer&) { ++repeating; });

    once->fire();
    every->fire();
    EXPECT_EQ(oneShot, 1);
    EXPECT_FALSE(once->isValid());
    EXPECT_EQ(repeating, 1);
    EXPECT_DOUBLE_EQ(every->fireDate().timeIntervalSinceDate(start), 2.0);  // schedule kept

    every->setFireDate(ns::Date::distantFuture());
    ns::Clock::advanceBy(100);
    EXPECT_EQ(repeating, 1);
    EXPECT_EQ(every->fireDate(), ns::Date::distantFuture());

    every->setFireDate(ns::Date::now().dateByAddingTimeInterval(0.5));
    ns::Clock::advanceBy(4.6);
    EXPECT_EQ(repeating, 4);  // at +0.5, +2.5, +4.5
    EXPECT_EQ(oneShot, 1);
}

TEST(Timer, UnscheduledTimerWaitsForAddTimer) {
    int count = 0;
    auto t = ns::Timer::timerWithTimeInterval(1, false, [&](ns::Timer&) { ++count; });
    ns::Clock::advanceBy(2);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(t->isValid());
    ns::RunLoop::main().addTimer(t, ns::RunLoop::kCommonModes);
    ns::Clock::advanceBy(0);  // overdue: fires at the next turn
    EXPECT_EQ(count, 1);
}

TEST(Timer, RealTimeTimerFiresByTheSteadyClockAndLeavesVirtualTimeAlone) {
    const ns::Date start = ns::Date::now();
    bool fired = false;
    auto t = ns::Timer::timerWithTimeInterval(0.02, false, [&](ns::Timer&) { fired = true; });
    t->setUsesRealTime(true);
    ns::RunLoop::main().addTimer(t, ns::RunLoop::kDefaultMode);
    auto guard = ns::Timer::scheduledTimerWithTimeInterval(60, false, [](ns::Timer&) {});
    ns::Clock::advanceBy(0);
    EXPECT_FALSE(fired);
    EXPECT_TRUE(ns::Clock::runUntil([&] { return fired; }, 5));
    EXPECT_TRUE(guard->isValid());
    EXPECT_DOUBLE_EQ(elapsed(start), 0.0);
}

}  // namespace timer_test
