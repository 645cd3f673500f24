#pragma once
// Shared between Clock.cpp, RunLoop.cpp, Timer.cpp and Dispatch.cpp.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ns {

class RunLoop;
class Timer;

namespace clock_internal {

// Nanoseconds on the clock's timeline: since the reference date in virtual
// time, since the steady clock's epoch in real time. kNever is "no deadline".
constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max() / 2;

std::int64_t steadyNow();
std::int64_t timelineNow();
void setVirtualNow(std::int64_t t);
// Seconds to nanoseconds, saturating at +-kNever (NaN is 0).
std::int64_t toNanos(double seconds);
std::int64_t addSaturating(std::int64_t a, std::int64_t b);
// URL transfers of the main run loop waiting for their replies (the URL
// driver keeps them): how many, and when (steady time) the latest was sent.
void setAwaitedReplies(std::size_t count, std::int64_t latestSentAt);
// Until when (steady time) virtual time waits for them: the reply patience
// after the latest was sent, and not a moment longer however they trickle
// in (a time past); 0 when none is awaited.
std::int64_t replyPatienceEnd();

}  // namespace clock_internal

namespace dispatch_internal {
// Blocks queued or running on a global or serial queue.
bool workPending();
}  // namespace dispatch_internal

namespace runloop_detail {
// Whether something scheduled in these modes runs in mode (the common modes
// stand for the default and the tracking mode).
bool anyModeMatches(const std::vector<std::string>& modes, std::string_view mode);
}  // namespace runloop_detail

struct RunLoopInternals {
    // The innermost running mode, "" outside any run; valid until that run ends.
    static std::string_view currentMode(const RunLoop& loop);
    // Earliest deadline of a virtual-time timer active in mode, kNever if none.
    static std::int64_t nextVirtualDeadline(RunLoop& loop, std::string_view mode);
    // One turn without waiting, in mode.
    static void runPass(RunLoop& loop, std::string_view mode);
    // Keeps each virtual-time timer's remaining time across a clock switch.
    static void rebaseTimers(RunLoop& loop, std::int64_t oldNow, std::int64_t newNow);
    // Closed: posted blocks are dropped (now and until reopened), which
    // releases anyone waiting for them.
    static void setPostingClosed(RunLoop& loop, bool closed);
    // Moves a scheduled repeating timer's next firing to delayNs from now on
    // its own clock (kNever: paused), as a new timer would: a real-time one
    // counts as activity, and when moved from its own block it may fire again
    // in a nested turn of the loop before that block returns.
    static void restartTimer(Timer& timer, std::int64_t delayNs);
    // Removes timer from its loop; returns the loop's reference to it.
    static std::shared_ptr<Timer> takeTimer(RunLoop& loop, const Timer* timer);
};

}  // namespace ns
