#pragma once
// A timer on a run loop, as NSTimer. A scheduled timer is held by its run
// loop until invalidated; the target of a target-style timer is kept alive
// while the timer is valid (NSTimer retains its target) and released by
// invalidate(). A one-shot timer is invalidated after it fires. A repeating
// timer that falls behind skips the missed firings: the next one is the first
// multiple of the interval after the last scheduled time that lies in the
// future. Used on the thread of its run loop.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ns/Date.h"
#include "ns/Object.h"
#include "ns/RunLoop.h"
#include "ns/Value.h"

namespace ns {

class Timer : public Object {
    ZEL_OBJECT(Timer, Object)
public:
    using Block = std::function<void(Timer&)>;

    // Made now, firing interval seconds from now; not scheduled.
    static std::shared_ptr<Timer> timerWithTimeInterval(double interval, bool repeats, Block block);
    // The same, scheduled in the default mode of the current run loop.
    static std::shared_ptr<Timer> scheduledTimerWithTimeInterval(double interval, bool repeats, Block block);

    // Target-style: calls (target.*selector)(timer) or (target.*selector)().
    template <class T, class S>
    static std::shared_ptr<Timer> timerWithTimeInterval(double interval, const std::shared_ptr<T>& target, S selector,
                                                        Value userInfo, bool repeats) {
        return make(interval, repeats, bindTarget(target, selector), std::move(userInfo));
    }
    template <class T, class S>
    static std::shared_ptr<Timer> scheduledTimerWithTimeInterval(double interval, const std::shared_ptr<T>& target,
                                                                 S selector, Value userInfo, bool repeats) {
        auto t = make(interval, repeats, bindTarget(target, selector), std::move(userInfo));
        scheduleInCurrentLoop(t);
        return t;
    }

    ~Timer() override;

    // Stops the timer for good and releases its block (and target).
    void invalidate();
    bool isValid() const { return valid_; }
    // Runs the block now; a one-shot timer is then invalidated, a repeating
    // one keeps its schedule.
    void fire();

    Date fireDate() const;
    // Moves the next firing (distantFuture pauses the timer).
    void setFireDate(Date date);
    double timeInterval() const { return repeats_ ? interval_ : 0.0; }
    const Value& userInfo() const { return userInfo_; }
    double tolerance() const { return tolerance_; }
    void setTolerance(double t) { tolerance_ = t; }  // kept, not used

    // For libraries with their own real clock (curl's time-outs): the timer
    // keeps steady-clock time even under virtual time and never moves it.
    void setUsesRealTime(bool realTime);
    bool usesRealTime() const { return realTime_; }

private:
    friend class RunLoop;
    friend struct RunLoop::Impl;
    friend struct RunLoopInternals;

    static std::shared_ptr<Timer> make(double interval, bool repeats, Block block, Value userInfo);
    static void scheduleInCurrentLoop(const std::shared_ptr<Timer>& t);

    template <class T>
    static Block bindTarget(const std::shared_ptr<T>& target, void (T::*selector)(Timer&)) {
        return [target, selector](Timer& t) { ((*target).*selector)(t); };
    }
    template <class T>
    static Block bindTarget(const std::shared_ptr<T>& target, void (T::*selector)()) {
        return [target, selector](Timer&) { ((*target).*selector)(); };
    }

    void fireFromLoop(std::int64_t now);
    std::int64_t now() const;

    std::shared_ptr<Block> block_;
    Value userInfo_;
    double interval_ = 0;
    double tolerance_ = 0;
    std::int64_t intervalNs_ = 0;
    std::int64_t deadline_ = 0;  // on the clock's timeline (steady for real-time timers)
    std::uint64_t order_ = 0;    // ties between equal deadlines go in scheduling order
    RunLoop* loop_ = nullptr;
    std::vector<std::string> modes_;
    bool repeats_ = false;
    bool valid_ = true;
    bool firing_ = false;
    bool rescheduled_ = false;  // setFireDate during its own block
    bool realTime_ = false;
};

}  // namespace ns
