/*
 * The main run loop is exercised with timers, delayed performs, observers, pipe descriptors and
 * blocks posted from another thread. Callbacks write to local logs and flags, and ns::Clock turns
 * the loop until the expected entry appears. Time is virtual except in the last test: timers are
 * reached by moving the clock, while bytes on a pipe and work of other threads arrive in real
 * time. Several tests are about how these two kinds of time are kept in step.
 */
#include "ns/RunLoop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ns/Clock.h"
#include "ns/Timer.h"

namespace runloop_test {

using ns::RunLoop;

// ns::Date follows the virtual clock, so this gives virtual seconds, which can be compared
// exactly.
double elapsed(ns::Date start) { return ns::Date::now().timeIntervalSinceDate(start); }

// Gives the loop a real descriptor to watch: each byte written to one end makes the other
// readable.
struct Pipe {
    int fds[2] = {-1, -1};
    Pipe() { EXPECT_EQ(pipe(fds), 0); }
    ~Pipe() {
        // Unregistered before it is closed, because the system may hand the same number to the
        // next descriptor opened and the loop would then watch the wrong one. Some tests have
        // already removed it by this point, so a second removal has to be harmless.
        RunLoop::main().removeFileDescriptor(fds[0]);
        close(fds[0]);
        close(fds[1]);
    }
    int readEnd() const { return fds[0]; }
    void put(char c) const { EXPECT_EQ(write(fds[1], &c, 1), 1); }
};

TEST(RunLoop, DefaultModeTimerWaitsWhileTrackingCommonModesTimerDoesNot) {
    auto& loop = RunLoop::main();
    std::vector<std::string> fired;
    auto plain = ns::Timer::scheduledTimerWithTimeInterval(
        1, false, [&](ns::Timer&) { fired.push_back("default in " + loop.currentMode()); });
    // This call only makes the timer; it starts to count for the loop when addTimer puts it into
    // the common modes.
    auto common = ns::Timer::timerWithTimeInterval(
        2, false, [&](ns::Timer&) { fired.push_back("common in " + loop.currentMode()); });
    loop.addTimer(common, RunLoop::kCommonModes);

    // The run goes on for its full 5 s although the common timer fires at 2 s, hence TimedOut.
    EXPECT_EQ(loop.runInMode(RunLoop::kTrackingMode, 5, false), RunLoop::RunResult::TimedOut);
    EXPECT_EQ(fired, std::vector<std::string>{"common in UITrackingRunLoopMode"});
    // Its deadline at 1 s passed during tracking, yet the timer is held and not dropped.
    EXPECT_TRUE(plain->isValid());

    ns::Clock::advanceBy(0);  // back in the default mode the held timer fires
    EXPECT_EQ(fired.back(), "default in kCFRunLoopDefaultMode");
    // Outside a run there is no current mode, and the name is empty.
    EXPECT_EQ(loop.currentMode(), "");
}

TEST(RunLoop, CancelledPerformsNeverRunAndReleaseTheirTarget) {
    auto& loop = RunLoop::main();
    auto a = std::make_shared<ns::Object>();
    auto b = std::make_shared<ns::Object>();
    std::weak_ptr<ns::Object> weakA = a;
    std::vector<std::string> ran;
    // A request is identified by target and name together, so cancelling "refresh" for a leaves
    // a's "reload" and b's "refresh" alone. Requests with the same delay run in the order they
    // were made.
    loop.performAfterDelay(a, "refresh", 1, [&] { ran.push_back("a.refresh"); });
    loop.performAfterDelay(a, "reload", 1, [&] { ran.push_back("a.reload"); });
    loop.performAfterDelay(b, "refresh", 1, [&] { ran.push_back("b.refresh"); });
    loop.performAfterDelay(a, "later", 5, [&] { ran.push_back("a.later"); });

    loop.cancelPreviousPerformRequests(a.get(), "refresh");
    ns::Clock::advanceBy(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"a.reload", "b.refresh"}));

    a.reset();
    EXPECT_FALSE(weakA.expired());  // the pending "later" holds it
    // Without a name every pending request of the target goes. The pointer from lock() lives until
    // the end of this statement, so the target stays alive during the call and is freed only
    // afterwards.
    loop.cancelPreviousPerformRequests(weakA.lock().get());
    EXPECT_TRUE(weakA.expired());
    // Goes past the 5 s at which "later" would have run.
    ns::Clock::advanceBy(10);
    EXPECT_EQ(ran.size(), 2u);
}

TEST(RunLoop, ZeroDelayPerformRunsAtTheNextTurnNotInline) {
    auto& loop = RunLoop::main();
    std::vector<std::string> seen;
    int turn = 0;
    // Counts how often the loop is about to wait, which numbers the turns. "first" runs in turn 0
    // and finishes before anything else, the loop reaches its wait and the count becomes 1, and
    // only then does "second" run.
    loop.addObserver(RunLoop::BeforeWaiting, [&](RunLoop::Activity) { ++turn; });
    loop.performAfterDelay(nullptr, "first", 0, [&] {
        seen.push_back("first@" + std::to_string(turn));
        loop.performAfterDelay(nullptr, "second", 0, [&] { seen.push_back("second@" + std::to_string(turn)); });
        seen.push_back("first done");
    });
    EXPECT_TRUE(seen.empty());
    // Advancing by nothing still turns the loop until work that is already due is done, including
    // the request made during the first one.
    ns::Clock::advanceBy(0);
    EXPECT_EQ(seen, (std::vector<std::string>{"first@0", "first done", "second@1"}));
}

TEST(RunLoop, ObserversRunAroundTimersInOrder) {
    auto& loop = RunLoop::main();
    std::vector<std::string> log;
    // Added first but with order 10, so it runs after the observer below, which has order 1: the
    // number decides, not the time of registration.
    loop.addObserver(
        RunLoop::BeforeWaiting, [&](RunLoop::Activity) { log.push_back("layout"); }, 10);
    // One registration covers two activities through a mask; the callback receives the single
    // activity that is happening.
    auto early = loop.addObserver(
        RunLoop::BeforeTimers | RunLoop::BeforeWaiting,
        [&](RunLoop::Activity a) { log.push_back(a == RunLoop::BeforeTimers ? "before timers" : "before waiting"); },
        1);
    auto t = ns::Timer::scheduledTimerWithTimeInterval(1, false, [&](ns::Timer&) { log.push_back("timer"); });
    ns::Clock::advanceBy(1);
    // One turn at the deadline, one at the end of the step.
    const std::vector<std::string> turn = {"before timers", "timer", "before waiting", "layout"};
    // Must stop the test on failure, since the next line reads four entries from the start of the
    // log.
    ASSERT_GE(log.size(), turn.size());
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 4), turn);

    loop.removeObserver(early);
    log.clear();
    ns::Clock::advanceBy(0);
    EXPECT_EQ(log, std::vector<std::string>{"layout"});
}

// Nothing but the timer ends this run: the clock moves to the deadline at 3 s, the callback stops
// the loop and run() returns.
TEST(RunLoop, StopEndsRun) {
    const ns::Date start = ns::Date::now();
    auto t = ns::Timer::scheduledTimerWithTimeInterval(3, false, [](ns::Timer&) { RunLoop::main().stop(); });
    RunLoop::main().run();
    EXPECT_DOUBLE_EQ(elapsed(start), 3.0);
}

TEST(RunLoop, DescriptorSourceOnAPipe) {
    auto& loop = RunLoop::main();
    Pipe p;
    std::string got;
    loop.addFileDescriptor(p.readEnd(), RunLoop::kRead, [&](int fd, unsigned events) {
        EXPECT_TRUE(events & RunLoop::kRead);
        char c;
        // Only one byte is taken per call, so "ab" arrives only if the loop calls again while data
        // remains unread.
        if (read(fd, &c, 1) == 1) got += c;
    });
    p.put('a');
    p.put('b');
    EXPECT_TRUE(ns::Clock::runUntil([&] { return got == "ab"; }, 5));

    // Not served in a mode it was not added to; served once the loop is back.
    loop.addFileDescriptor(
        p.readEnd(), RunLoop::kRead,
        [&](int fd, unsigned) {
            char c;
            if (read(fd, &c, 1) == 1) got += c;
        },
        RunLoop::kDefaultMode);
    p.put('c');
    // The byte waits in the pipe during the tracking run and is not lost; the next run in the
    // default mode reads it.
    loop.runInMode(RunLoop::kTrackingMode, 0.5, true);
    EXPECT_EQ(got, "ab");
    EXPECT_TRUE(ns::Clock::runUntil([&] { return got == "abc"; }, 5));

    loop.removeFileDescriptor(p.readEnd());
    p.put('d');
    ns::Clock::advanceBy(0);
    EXPECT_EQ(got, "abc");
}

// A parked descriptor stays registered but is not served: what arrives on it
// ends the watch (the loop does not spin on it) until events are asked again.
TEST(RunLoop, AParkedDescriptorIsNotServedUntilAskedAgain) {
    auto& loop = RunLoop::main();
    Pipe p;
    std::string got;
    loop.addFileDescriptor(p.readEnd(), RunLoop::kRead, [&](int fd, unsigned) {
        char c;
        if (read(fd, &c, 1) == 1) got += c;
    });
    p.put('a');
    EXPECT_TRUE(ns::Clock::runUntil([&] { return got == "a"; }, 5));

    loop.parkFileDescriptor(p.readEnd());
    p.put('b');
    int turns = 0;
    // The count of waits is what exposes a busy loop, because got would look right either way.
    const auto observer = loop.addObserver(RunLoop::BeforeWaiting, [&](RunLoop::Activity) { ++turns; });
    EXPECT_FALSE(ns::Clock::runUntil([] { return false; }, 0.2));  // a fifth of a second of real time
    loop.removeObserver(observer);
    EXPECT_EQ(got, "a");
    EXPECT_LT(turns, 200);  // ~20 (the loop wakes every slice); one left armed turns it thousands of times

    // Asking for events again is enough to deliver "b", which has been waiting in the pipe since
    // the descriptor was parked.
    loop.setFileDescriptorEvents(p.readEnd(), RunLoop::kRead);
    EXPECT_TRUE(ns::Clock::runUntil([&] { return got == "ab"; }, 5));
    loop.removeFileDescriptor(p.readEnd());
}

// A request guarded by a 60 s timer: the reply (real time) beats the guard;
// with no reply the guard fires after a short real wait, in virtual time.
TEST(RunLoop, VirtualTimeWaitsForDescriptorsBeforeJumpingToTimers) {
    auto& loop = RunLoop::main();
    const ns::Date start = ns::Date::now();
    bool timedOut = false;
    auto guard = ns::Timer::scheduledTimerWithTimeInterval(60, false, [&](ns::Timer&) { timedOut = true; });

    Pipe answering;
    bool answered = false;
    loop.addFileDescriptor(answering.readEnd(), RunLoop::kRead, [&](int fd, unsigned) {
        char c;
        answered = read(fd, &c, 1) == 1;
    });
    std::thread server([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        answering.put('x');
    });
    // Either flag ends the wait, and the checks below tell which came first. The limit of 5 is not
    // in virtual seconds: the later wait has the same limit and still reaches the guard at 60.
    EXPECT_TRUE(ns::Clock::runUntil([&] { return answered || timedOut; }, 5));
    // The thread uses the pipe by reference, so it must be finished before the descriptor is given
    // up.
    server.join();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(timedOut);
    EXPECT_LT(elapsed(start), 1.0);
    loop.removeFileDescriptor(answering.readEnd());

    Pipe silent;
    // A descriptor that stays quiet makes the loop wait for real before it may jump to the guard.
    loop.addFileDescriptor(silent.readEnd(), RunLoop::kRead, [](int, unsigned) {});
    EXPECT_TRUE(ns::Clock::runUntil([&] { return timedOut; }, 5));
    // Exact, because the clock lands on the guard's deadline however long the real waits took.
    EXPECT_DOUBLE_EQ(elapsed(start), 60.0);
}

TEST(RunLoop, PostFromAnotherThreadWakesTheLoop) {
    // Plain bools are enough: the posted block and the waiting condition both run on the main
    // thread, and the other thread only posts.
    bool ran = false;
    bool onMain = false;
    std::thread other([&] {
        RunLoop::main().post([&] {
            ran = true;
            onMain = RunLoop::isMainThread();
        });
    });
    EXPECT_TRUE(ns::Clock::runUntil([&] { return ran; }, 5));
    other.join();
    EXPECT_TRUE(onMain);
}

TEST(RunLoop, RealTimeTimerSleepsUntilItsDeadline) {
    // From here timers have to be waited for, so the duration is measured with the system's steady
    // clock and not with ns::Date.
    ns::Clock::useRealTime();
    const auto realStart = std::chrono::steady_clock::now();
    bool fired = false;
    auto t = ns::Timer::scheduledTimerWithTimeInterval(0.03, false, [&](ns::Timer&) { fired = true; });
    EXPECT_TRUE(ns::Clock::runUntil([&] { return fired; }, 5));
    // Only a lower bound is checked, as a busy machine may wake the loop late but never early.
    EXPECT_GE(std::chrono::steady_clock::now() - realStart, std::chrono::milliseconds(30));
}

}  // namespace runloop_test
