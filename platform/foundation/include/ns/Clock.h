#pragma once
// The one clock of the process: ns::Date::now() and every timer deadline.
//
// Real time (the default): dates come from the system clock, intervals and
// deadlines from the steady clock, so a change of the wall clock does not move
// timers.
//
// Virtual time (tests): time stands still until advanceBy() or a wait of the
// main run loop moves it, so 60-second time-outs and countdowns take no real
// time. Waits on file descriptors always use real time.
//
// How waits of the main run loop behave in virtual time (runUntil, run,
// runMode, runUntilDate): the loop never sleeps on a virtual timer. It moves
// virtual time to the next timer deadline of the running mode (or to the
// wait's own limit, if that comes first) only when it is idle, which means:
//   1. nothing is ready: no posted block or main-queue block, no timer due,
//      no descriptor ready on a zero-time poll;
//   2. no block is queued or running on a global or serial dispatch queue
//      (its result may be on its way to the main queue);
//   3. while I/O is in flight (a descriptor source or a real-time timer is
//      active in the running mode), no descriptor event and no real-time
//      timer has fired for kVirtualQuietPeriod of real time (the reply
//      patience while a URL request awaits its reply, ReplyPatience.h; once
//      that has run out, I/O holds virtual time no longer).
// Until then it waits in real time (epoll) for descriptors, wake-ups and
// real-time timers. So a loopback reply that comes within the quiet period
// of the last I/O arrives before a 60 s guard timer; a server that never
// answers costs one quiet period of real time before the guard fires.

#include <cstdint>
#include <functional>

#include "ns/Date.h"

namespace ns {

class Clock {
public:
    // Real seconds without descriptor activity before a virtual jump while
    // I/O is in flight (rule 3 above).
    static constexpr double kVirtualQuietPeriod = 0.2;
    // runUntil re-checks its predicate at least this often (real seconds),
    // since the predicate may read state that other threads change.
    static constexpr double kPollSlice = 0.01;

    // The current date (virtual in tests).
    static Date now();
    // Monotonic seconds for animations and intervals: the steady clock, or
    // the virtual time.
    static double mediaTime();

    static bool isVirtual();
    // The switches and advanceBy are made on the main thread.
    // Switches to virtual time starting at start (again: sets the virtual
    // date). Scheduled timers keep the time they have left.
    static void useVirtualTime(Date start);
    static void useRealTime();

    // Virtual time only (does nothing in real time): moves time forward by
    // seconds, stopping at each timer deadline on the way, in order, and
    // running one turn of the main run loop there without waiting (timers,
    // posted and main-queue blocks, ready descriptors, observers). A
    // repeating timer therefore fires once per interval passed. The loop
    // turns in the mode it is running in, or the default mode.
    static void advanceBy(double seconds);

    // Runs the main run loop in the default mode (or the mode it is running
    // in, when called from inside it) until predicate() is true or
    // realTimeout real seconds have passed. Returns the predicate's last
    // value. In virtual time waits follow the rule above.
    static bool runUntil(const std::function<bool()>& predicate, double realTimeout);
};

}  // namespace ns
