#include "ns/Dispatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "ns/Clock.h"
#include "ns/RunLoop.h"

namespace dispatch_test {

TEST(Dispatch, GlobalQueueWorkReportsBackOnTheMainQueue) {
    std::atomic<bool> workerOffMain{false};
    bool done = false;
    bool doneOnMain = false;
    ns::dispatchAsync(ns::globalQueue(), [&] {
        workerOffMain = !ns::isMainThread();
        ns::dispatchAsync(ns::mainQueue(), [&] {
            done = true;
            doneOnMain = ns::isMainThread();
        });
    });
    EXPECT_FALSE(done);
    EXPECT_TRUE(ns::Clock::runUntil([&] { return done; }, 5));
    EXPECT_TRUE(workerOffMain);
    EXPECT_TRUE(doneOnMain);
}

TEST(Dispatch, WaitingForTheMainThreadFromItRunsInline) {
    EXPECT_TRUE(ns::isMainThread());
    int step = 0;
    ns::performOnMainThread([&] { step = 1; }, true);
    EXPECT_EQ(step, 1);
    ns::dispatchSync(ns::mainQueue(), [&] { step = 2; });
    EXPECT_EQ(step, 2);

    // Without waiting it goes to the next turn.
    ns::performOnMainThread([&] { step = 3; }, false);
    EXPECT_EQ(step, 2);
    ns::Clock::advanceBy(0);
    EXPECT_EQ(step, 3);
}

TEST(Dispatch, SyncToMainFromAWorkerWhileMainSpins) {
    std::vector<int> order;  // touched on the main thread only
    std::atomic<bool> workerDone{false};
    ns::dispatchAsync(ns::globalQueue(ns::QueuePriority::High), [&] {
        ns::dispatchSync(ns::mainQueue(), [&] { order.push_back(ns::isMainThread() ? 1 : -1); });
        ns::performOnMainThread([&] { order.push_back(2); }, true);
        workerDone = true;
    });
    EXPECT_TRUE(ns::Clock::runUntil([&] { return workerDone.load(); }, 5));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(Dispatch, AfterOnTheMainQueueRunsInVirtualTime) {
    const ns::Date start = ns::Date::now();
    std::vector<double> ran;
    ns::dispatchAfter(2, ns::mainQueue(), [&] { ran.push_back(ns::Date::now().timeIntervalSinceDate(start)); });
    ns::dispatchAfter(0.5, ns::mainQueue(), [&] { ran.push_back(ns::Date::now().timeIntervalSinceDate(start)); });
    ns::Clock::advanceBy(1.9);
    EXPECT_EQ(ran, std::vector<double>{0.5});
    // Main-queue blocks run in the common modes, so also while tracking.
    ns::RunLoop::main().runInMode(ns::RunLoop::kTrackingMode, 0.2, false);
    EXPECT_EQ(ran, (std::vector<double>{0.5, 2.0}));
}

TEST(Dispatch, AfterOnAGlobalQueue) {
    std::atomic<bool> ran{false};
    std::atomic<bool> offMain{false};
    ns::dispatchAfter(30, ns::globalQueue(ns::QueuePriority::Low), [&] {
        offMain = !ns::isMainThread();
        ran = true;
    });
    EXPECT_TRUE(ns::Clock::runUntil([&] { return ran.load(); }, 5));
    EXPECT_TRUE(offMain);
}

TEST(Dispatch, SerialQueueRunsBlocksOneAtATimeInOrder) {
    auto q = ns::createSerialQueue("test.serial");
    std::vector<int> seen;  // unguarded on purpose: the queue serialises
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    for (int i = 0; i < 200; ++i) {
        ns::dispatchAsync(q, [&, i] {
            if (running.fetch_add(1) != 0) overlapped = true;
            seen.push_back(i);
            running.fetch_sub(1);
        });
    }
    ns::dispatchSync(q, [] {});
    ASSERT_EQ(seen.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
    EXPECT_FALSE(overlapped);
}

// A worker blocked waiting for the main thread must not hang the reset that
// joins it (the test fixture's reset, or exit).
TEST(Dispatch, ResetReleasesAWorkerWaitingForTheMainThread) {
    std::atomic<bool> waiting{false};
    std::atomic<bool> returned{false};
    bool ran = false;
    ns::dispatchAsync(ns::globalQueue(), [&] {
        waiting = true;
        ns::dispatchSync(ns::mainQueue(), [&] { ran = true; });
        returned = true;
    });
    while (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ns::resetDispatch();
    EXPECT_TRUE(returned);
    EXPECT_FALSE(ran);

    // The pool starts again on next use.
    std::atomic<bool> again{false};
    ns::dispatchAsync(ns::globalQueue(), [&] { again = true; });
    EXPECT_TRUE(ns::Clock::runUntil([&] { return again.load(); }, 5));
}

}  // namespace dispatch_test
