#pragma once
// The run loop: timers, delayed performs, observers, file-descriptor sources
// and blocks posted from other threads, in modes, as NSRunLoop/CFRunLoop.
//
// One turn: BeforeTimers observers, due timers (deadline order), posted
// blocks, BeforeWaiting observers, the wait (epoll: descriptors, the
// wake-up eventfd, the next timer), AfterWaiting observers, ready
// descriptors, blocks posted meanwhile. BeforeWaiting runs every turn, also
// when the wait is zero.
//
// Libraries with an event loop of their own (curl multi) plug in through
// descriptor sources and a real-time Timer for their time-outs
// (Timer::setUsesRealTime).
//
// A run loop belongs to its thread: timers, performs, observers and sources
// are added, changed and removed on that thread. Other threads reach it
// through post() (and ns::dispatchAsync(ns::mainQueue(), ...)), stop() and
// wakeUp(), which are thread-safe.
//
// In virtual time (ns::Clock) waits follow the rule stated in ns/Clock.h.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ns/Date.h"

namespace ns {

class Object;
class Timer;
struct RunLoopInternals;

class RunLoop {
public:
    static constexpr std::string_view kDefaultMode = "kCFRunLoopDefaultMode";
    // While a scroll view is dragged.
    static constexpr std::string_view kTrackingMode = "UITrackingRunLoopMode";
    // Not a mode the loop runs in: an item added here is active in the
    // default and tracking modes.
    static constexpr std::string_view kCommonModes = "kCFRunLoopCommonModes";

    enum Activity : unsigned {
        BeforeTimers = 1u << 1,
        BeforeWaiting = 1u << 5,
        AfterWaiting = 1u << 6,
        AllActivities = BeforeTimers | BeforeWaiting | AfterWaiting,
    };
    enum FdEvents : unsigned {
        kRead = 1u << 0,
        kWrite = 1u << 1,
        kError = 1u << 2,  // reported only (error or hang-up; kRead is set with it)
    };
    enum class RunResult { Finished, Stopped, TimedOut, HandledSource };

    using ObserverId = std::uint64_t;
    using FdCallback = std::function<void(int fd, unsigned events)>;

    // The main thread's loop. The main thread is the one that started the
    // program (the loop is made during static initialisation).
    static RunLoop& main();
    // The calling thread's loop: main() on the main thread.
    static RunLoop& currentRunLoop();
    static bool isMainThread();

    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;
    ~RunLoop();

    // The innermost mode the loop is running in, or "" when it is not running.
    std::string currentMode() const;

    // Runs in the default mode until stop().
    void run();
    // Runs in mode until an input source (descriptor or posted block) has
    // been handled or beforeDate has come; timers fire meanwhile. False when
    // mode cannot be run (empty, or kCommonModes).
    bool runMode(std::string_view mode, Date beforeDate);
    // Runs in the default mode until limit (or stop()).
    void runUntilDate(Date limit);
    // CFRunLoopRunInMode: seconds on the clock (virtual in tests).
    RunResult runInMode(std::string_view mode, double seconds, bool returnAfterSourceHandled);
    // Runs in mode until predicate() is true or realTimeout real seconds have
    // passed; returns the predicate's last value. See ns::Clock::runUntil.
    bool runUntil(const std::function<bool()>& predicate, double realTimeout, std::string_view mode = kDefaultMode);
    // Makes the innermost run return (thread-safe).
    void stop();
    // Interrupts the wait (thread-safe).
    void wakeUp();

    // Schedules timer in mode (kCommonModes: default and tracking). A timer
    // belongs to one loop; adding it in a second mode makes it fire there too.
    void addTimer(const std::shared_ptr<Timer>& timer, std::string_view mode);

    // performSelector:withObject:afterDelay: -- runs fn after delay seconds
    // (0: at the next turn) in the default mode, keeping target alive until
    // it runs or is cancelled. key names the selector for cancelling.
    void performAfterDelay(std::shared_ptr<Object> target, std::string key, double delay, std::function<void()> fn);
    // The same in the given modes.
    void performInModes(std::shared_ptr<Object> target, std::string key, double delay,
                        const std::vector<std::string>& modes, std::function<void()> fn);
    // Cancels pending performs of target (those of key only); a cancelled
    // perform never runs. Takes a plain pointer so a destructor can call it.
    void cancelPreviousPerformRequests(const Object* target);
    void cancelPreviousPerformRequests(const Object* target, std::string_view key);

    // Observers of the loop's activities (bits of Activity), called in
    // ascending order, then in the order they were added.
    ObserverId addObserver(unsigned activities, std::function<void(Activity)> fn, int order = 0,
                           std::string_view mode = kCommonModes);
    void removeObserver(ObserverId id);

    // A descriptor watched for events (kRead | kWrite); one source per
    // descriptor (adding again replaces it). The loop never closes it.
    void addFileDescriptor(int fd, unsigned events, FdCallback callback, std::string_view mode = kCommonModes);
    void setFileDescriptorEvents(int fd, unsigned events);
    void removeFileDescriptor(int fd);
    // A descriptor that waits to be asked for again soon (a kept-alive
    // connection between requests): it stays registered, so that the next
    // setFileDescriptorEvents with the same events costs no system call, but
    // nothing is awaited from it; an event on it is not delivered and ends
    // the watch (events 0). The owner still removes it before closing it.
    void parkFileDescriptor(int fd);

    // Runs block at the loop's next turn in the common modes; thread-safe,
    // wakes the loop.
    void post(std::function<void()> block);

    // Test fixture: drops every timer, perform, observer, source and posted
    // block of the main loop (releasing what they hold) and clears stop().
    static void resetMain();

    struct Impl;

private:
    RunLoop();
    friend struct RunLoopInternals;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ns
