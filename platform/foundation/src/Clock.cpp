#include "ns/Clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <string>

#include "RunLoopInternals.h"
#include "ns/ReplyPatience.h"
#include "ns/RunLoop.h"

namespace ns {
namespace clock_internal {

namespace state {
std::atomic<bool> isVirtual{false};
std::atomic<std::int64_t> virtualNow{0};
}  // namespace state

std::int64_t steadyNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t timelineNow() {
    return state::isVirtual.load(std::memory_order_acquire) ? state::virtualNow.load(std::memory_order_acquire)
                                                            : steadyNow();
}

void setVirtualNow(std::int64_t t) { state::virtualNow.store(t, std::memory_order_release); }

std::int64_t toNanos(double seconds) {
    if (std::isnan(seconds)) return 0;
    const double ns = seconds * 1e9;
    if (ns >= static_cast<double>(kNever)) return kNever;
    if (ns <= -static_cast<double>(kNever)) return -kNever;
    return std::llround(ns);
}

namespace state {
std::atomic<std::size_t> awaited{0};
std::atomic<std::int64_t> latestSentAt{0};
std::atomic<double> patience{replyPatience::kDefaultSeconds};
}  // namespace state

void setAwaitedReplies(std::size_t count, std::int64_t latestSentAt) {
    state::latestSentAt.store(latestSentAt);
    state::awaited.store(count);
}

std::int64_t replyPatienceEnd() {
    if (state::awaited.load() == 0) return 0;
    return addSaturating(state::latestSentAt.load(), toNanos(replyPatience::seconds()));
}

std::int64_t addSaturating(std::int64_t a, std::int64_t b) {
    if (a >= kNever || b >= kNever) return kNever;
    // Both lie within +-kNever here, so the sum cannot overflow.
    const std::int64_t r = a + b;
    if (r >= kNever) return kNever;
    if (r <= -kNever) return -kNever;
    return r;
}

}  // namespace clock_internal

namespace clock_detail {

std::string loopMode(RunLoop& loop) {
    std::string mode = loop.currentMode();
    return mode.empty() ? std::string(RunLoop::kDefaultMode) : mode;
}

void switchClock(bool toVirtual, std::int64_t virtualStart) {
    RunLoop& loop = RunLoop::main();
    const std::int64_t before = clock_internal::timelineNow();
    if (toVirtual) clock_internal::setVirtualNow(virtualStart);
    clock_internal::state::isVirtual.store(toVirtual, std::memory_order_release);
    RunLoopInternals::rebaseTimers(loop, before, clock_internal::timelineNow());
}

}  // namespace clock_detail

Date Clock::now() {
    if (clock_internal::state::isVirtual.load(std::memory_order_acquire))
        return Date(static_cast<double>(clock_internal::state::virtualNow.load(std::memory_order_acquire)) / 1e9);
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const double s = std::chrono::duration<double>(sinceEpoch).count();
    return Date::dateWithTimeIntervalSince1970(s);
}

Date Date::now() { return Clock::now(); }

double Clock::mediaTime() { return static_cast<double>(clock_internal::timelineNow()) / 1e9; }

bool Clock::isVirtual() { return clock_internal::state::isVirtual.load(std::memory_order_acquire); }

void Clock::useVirtualTime(Date start) {
    clock_detail::switchClock(true, clock_internal::toNanos(start.timeIntervalSinceReferenceDate()));
}

void Clock::useRealTime() { clock_detail::switchClock(false, 0); }

void Clock::advanceBy(double seconds) {
    if (!isVirtual()) return;
    RunLoop& loop = RunLoop::main();
    const std::string mode = clock_detail::loopMode(loop);
    const std::int64_t target =
        clock_internal::addSaturating(clock_internal::timelineNow(), clock_internal::toNanos(std::max(seconds, 0.0)));
    for (;;) {
        const std::int64_t next = RunLoopInternals::nextVirtualDeadline(loop, mode);
        if (next > target) break;
        if (next > clock_internal::timelineNow()) clock_internal::setVirtualNow(next);
        RunLoopInternals::runPass(loop, mode);
    }
    if (clock_internal::timelineNow() < target) clock_internal::setVirtualNow(target);
    RunLoopInternals::runPass(loop, mode);
}

bool Clock::runUntil(const std::function<bool()>& predicate, double realTimeout) {
    RunLoop& loop = RunLoop::main();
    return loop.runUntil(predicate, realTimeout, clock_detail::loopMode(loop));
}

}  // namespace ns

namespace ns::replyPatience {
double seconds() { return clock_internal::state::patience.load(); }
void setSeconds(double s) { clock_internal::state::patience.store(s); }
}  // namespace ns::replyPatience
