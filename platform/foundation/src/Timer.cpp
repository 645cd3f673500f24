/*
 * Runs blocks at deadlines kept in nanoseconds on one of two clocks, the timeline or the steady
 * real-time one. A run loop drives fireFromLoop, which calls the block and then moves the deadline
 * on; fire() calls the block by hand and leaves the deadline alone. Invalidation is final, since
 * nothing here makes a timer valid again.
 */
#include "ns/Timer.h"

#include <algorithm>

#include "RunLoopInternals.h"
#include "ns/Clock.h"

namespace ns {

ZEL_DEFINE_CLASS_NAMED(Timer, "NSTimer")

namespace timer_detail {
// NSTimer's floor for the interval of a repeating timer.
constexpr double kMinInterval = 0.0001;
}  // namespace timer_detail

std::shared_ptr<Timer> Timer::make(double interval, bool repeats, Block block, Value userInfo) {
    auto t = Timer::create();
    // Written as a negation so that NaN is caught along with zero and negative intervals.
    if (!(interval > 0)) interval = repeats ? timer_detail::kMinInterval : 0;
    t->interval_ = interval;
    // At least 1, because fireFromLoop divides by it.
    t->intervalNs_ = std::max<std::int64_t>(clock_internal::toNanos(interval), 1);
    t->repeats_ = repeats;
    t->block_ = std::make_shared<Block>(std::move(block));
    t->userInfo_ = std::move(userInfo);
    t->deadline_ = clock_internal::addSaturating(clock_internal::timelineNow(), clock_internal::toNanos(interval));
    return t;
}

void Timer::scheduleInCurrentLoop(const std::shared_ptr<Timer>& t) {
    RunLoop::currentRunLoop().addTimer(t, RunLoop::kDefaultMode);
}

std::shared_ptr<Timer> Timer::timerWithTimeInterval(double interval, bool repeats, Block block) {
    return make(interval, repeats, std::move(block), Value());
}

std::shared_ptr<Timer> Timer::scheduledTimerWithTimeInterval(double interval, bool repeats, Block block) {
    auto t = make(interval, repeats, std::move(block), Value());
    scheduleInCurrentLoop(t);
    return t;
}

Timer::~Timer() = default;

std::int64_t Timer::now() const { return realTime_ ? clock_internal::steadyNow() : clock_internal::timelineNow(); }

void Timer::invalidate() {
    if (!valid_) return;
    valid_ = false;
    // Declared first so it goes last: the loop's reference may be the final one.
    std::shared_ptr<Timer> held = loop_ ? RunLoopInternals::takeTimer(*loop_, this) : nullptr;
    loop_ = nullptr;
    modes_.clear();
    // Releases the target; a block that is running keeps its own reference.
    auto block = std::move(block_);
    block_.reset();
}

void Timer::fire() {
    if (!valid_) return;
    // This copy keeps the block alive if it invalidates its own timer while running.
    auto block = block_;
    // The block may call fire() on its own timer. Restoring the old value leaves invalidation of a
    // one-shot timer to the outermost call.
    const bool wasFiring = firing_;
    firing_ = true;
    if (block && *block) (*block)(*this);
    firing_ = wasFiring;
    if (!repeats_ && !firing_) invalidate();
}

void Timer::fireFromLoop(std::int64_t current) {
    const std::int64_t scheduled = deadline_;
    auto block = block_;
    firing_ = true;
    rescheduled_ = false;
    if (block && *block) (*block)(*this);
    firing_ = false;
    if (!valid_) return;
    if (!repeats_) {
        invalidate();
        return;
    }
    // The block called setFireDate, and that date wins over the regular step.
    if (rescheduled_) return;
    // The block may have moved the clock; missed firings are skipped.
    current = std::max(current, now());
    std::int64_t next = clock_internal::addSaturating(scheduled, intervalNs_);
    if (next <= current) {
        // Stays on the original grid and lands strictly after the current time. With scheduled
        // 100, interval 10 and current 135, k is 35 / 10 + 1 = 4 and next is 140. The test below
        // keeps k * intervalNs_ from overflowing.
        const std::int64_t k = (current - scheduled) / intervalNs_ + 1;
        next = (k > clock_internal::kNever / intervalNs_) ? clock_internal::kNever
                                                          : clock_internal::addSaturating(scheduled, k * intervalNs_);
    }
    deadline_ = next;
}

Date Timer::fireDate() const {
    if (deadline_ >= clock_internal::kNever) return Date::distantFuture();
    // The deadline is on the timer's own clock, so only the time left is carried over to a Date.
    return Clock::now().dateByAddingTimeInterval(static_cast<double>(deadline_ - now()) / 1e9);
}

void Timer::setFireDate(Date date) {
    if (!valid_) return;
    if (date >= Date::distantFuture()) {
        deadline_ = clock_internal::kNever;
    } else {
        deadline_ = clock_internal::addSaturating(now(), clock_internal::toNanos(date.timeIntervalSinceNow()));
    }
    if (firing_) rescheduled_ = true;
}

void Timer::setUsesRealTime(bool realTime) {
    if (realTime == realTime_) return;
    const std::int64_t before = now();
    realTime_ = realTime;
    // Keeps the time left across the switch: a deadline of 1500 at 1000 becomes 9500 if the new
    // clock reads 9000. A timer set to never stays so.
    if (deadline_ < clock_internal::kNever) deadline_ = clock_internal::addSaturating(now(), deadline_ - before);
}

}  // namespace ns
