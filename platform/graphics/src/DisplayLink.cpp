#include "ca/DisplayLink.h"

#include <algorithm>
#include <cmath>

#include "ns/Clock.h"
#include "ns/Timer.h"

namespace ca {

ZEL_DEFINE_CLASS_NAMED(DisplayLink, "CADisplayLink")

namespace display_link_detail {
// The refresh period rounded down to whole nanoseconds, so that sixty
// refreshes fit in one second of the clock (whose timers count nanoseconds).
inline double period(long frames) { return std::floor(1e9 / 60) * 1e-9 * double(frames); }
}  // namespace display_link_detail

DisplayLinkPtr DisplayLink::displayLinkWithCallback(Callback callback) {
    auto l = DisplayLink::create();
    l->callback_ = std::move(callback);
    return l;
}

DisplayLink::~DisplayLink() {
    if (timer_) timer_->invalidate();
}

void DisplayLink::reschedule() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (!valid_ || paused_ || !loop_ || modes_.empty()) return;
    // The run loop keeps the link alive through the timer until it is invalidated.
    auto strong = self<DisplayLink>();
    timer_ = ns::Timer::timerWithTimeInterval(display_link_detail::period(frameInterval_), true,
                                              [strong](ns::Timer&) { strong->tick(); });
    for (const auto& m : modes_) loop_->addTimer(timer_, m);
}

void DisplayLink::tick() {
    if (!valid_ || paused_) return;
    timestamp_ = ns::Clock::mediaTime();
    // The callback may invalidate the link and with it the last reference to it.
    auto keep = self<DisplayLink>();
    auto cb = callback_;
    if (cb) cb(*this);
}

void DisplayLink::addToRunLoop(ns::RunLoop& loop, std::string_view mode) {
    if (!valid_ || mode.empty()) return;
    if (loop_ && loop_ != &loop) return;  // a display link runs on one loop
    loop_ = &loop;
    if (std::find(modes_.begin(), modes_.end(), mode) != modes_.end()) return;
    modes_.emplace_back(mode);
    if (timer_ && timer_->isValid()) {
        loop.addTimer(timer_, mode);
    } else {
        reschedule();
    }
}

void DisplayLink::removeFromRunLoop(ns::RunLoop& loop, std::string_view mode) {
    if (loop_ != &loop) return;
    auto it = std::find(modes_.begin(), modes_.end(), mode);
    if (it == modes_.end()) return;
    modes_.erase(it);
    if (modes_.empty()) loop_ = nullptr;
    // A timer cannot leave one mode: make a new one for the modes left.
    const ns::Date next = timer_ ? timer_->fireDate() : ns::Date();
    reschedule();
    if (timer_) timer_->setFireDate(next);
}

void DisplayLink::invalidate() {
    if (!valid_) return;
    valid_ = false;
    auto keep = self<DisplayLink>();
    if (timer_) timer_->invalidate();
    timer_.reset();
    loop_ = nullptr;
    modes_.clear();
    callback_ = nullptr;
}

void DisplayLink::setPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    reschedule();
}

void DisplayLink::setFrameInterval(long n) {
    n = std::max(1L, n);
    if (frameInterval_ == n) return;
    frameInterval_ = n;
    if (timer_) reschedule();
}

}  // namespace ca
