// The animation driver: one timer on the main run loop, armed for the next
// start or end of an animation of any layer, delivers the delegates' starts
// and stops at the times they happen (virtual time in tests) and removes
// finished animations.
#include <algorithm>
#include <cmath>
#include <limits>

#include "LayerInternal.h"
#include "ns/Clock.h"
#include "ns/RunLoop.h"
#include "ns/Singleton.h"
#include "ns/Timer.h"

namespace ca::animation_driver {

namespace driver_detail {

// Media time is a double of seconds on a long timeline, so the timer is armed
// a little early and whatever is due within the slack counts as due.
constexpr double kLead = 1e-6;
// An event at 10.0 fires the timer at about 9.999999, and fire() then works with 10.000001. The
// slack must stay larger than the lead, or an early timer would find nothing due and be armed
// again.
constexpr double kSlack = 2e-6;
constexpr double kNever = std::numeric_limits<double>::infinity();

// A stop reported through stopped(), held here until the next fire() delivers it. It owns its
// entry, so delivery does not depend on the layer's list.
struct Stop {
    layer_detail::AttachedAnimation entry;
    bool finished = false;
};

struct Driver {
    // Weak, so that tracking a layer does not keep it alive. schedule() drops those that have
    // expired or have no animations left.
    std::vector<std::weak_ptr<ns::Object>> layers;
    std::vector<Stop> stops;
    std::shared_ptr<ns::Timer> timer;
    // The time of the event itself, not the slightly earlier moment at which the timer fires;
    // kNever while no timer is armed.
    double armedFor = kNever;
    // True while fire() runs. layerChanged() and stopped() then only record their change, and the
    // schedule() call that ends fire() picks it up.
    bool firing = false;
    ~Driver() {
        if (timer) timer->invalidate();
    }
};

std::shared_ptr<Driver> driver() {
    return ns::sharedInstance<Driver>([] { return std::make_shared<Driver>(); });
}

void fire();

// The layer time at which the animation's own time reaches 0.
double startTime(const Animation& a, double begin) {
    // With begin 10, offset 1 and speed 2 the result is 9.5. At zero or negative speed own time
    // never grows, so the animation has either started at begin or never does.
    if (a.speed() > 0) return begin - a.timeOffset() / a.speed();
    return a.timeOffset() >= 0 ? begin : kNever;
}

void schedule(Driver& d) {
    const double now = ns::Clock::mediaTime();
    double next = d.stops.empty() ? kNever : now;
    // This must come before the loop below, which dereferences lock() without a check.
    std::erase_if(d.layers, [](const std::weak_ptr<ns::Object>& w) {
        auto o = w.lock();
        return !o || layer_detail::Access::animations(static_cast<Layer&>(*o)).empty();
    });
    for (const auto& w : d.layers) {
        auto o = w.lock();
        auto& layer = static_cast<Layer&>(*o);
        for (const auto& e : layer_detail::Access::animations(layer)) {
            if (!e.started)
                next = std::min(next, layer_detail::Access::globalTime(layer, startTime(*e.animation, e.begin)));
            if (!e.finished)
                next = std::min(next,
                                layer_detail::Access::globalTime(layer, layer_detail::endTime(*e.animation, e.begin)));
        }
    }
    if (std::isinf(next) || std::isnan(next)) {
        if (d.timer) d.timer->invalidate();
        d.timer.reset();
        d.armedFor = kNever;
        return;
    }
    // Changes that leave the next event where it was keep the running timer.
    if (d.timer && d.timer->isValid() && d.armedFor == next) return;
    if (d.timer) d.timer->invalidate();
    // An overdue event gives 0. One beyond the cap fires early, finds nothing due and is armed
    // again.
    const double interval = std::clamp(next - now - kLead, 0.0, 1e9);
    d.timer = ns::Timer::timerWithTimeInterval(interval, false, [](ns::Timer&) { fire(); });
    d.armedFor = next;
    ns::RunLoop::main().addTimer(d.timer, ns::RunLoop::kCommonModes);
}

// Events are collected from every layer first and delivered afterwards, so no delegate runs while
// a layer's list is being walked. Times are global, which makes events of different layers
// comparable.
struct Event {
    double time = 0;
    int kind = 0;  // 0 start, 1 stop
    std::uint64_t serial = 0;
    AnimationPtr animation;
    bool finished = false;
    std::vector<std::shared_ptr<void>> groups;
};

void fire() {
    auto keep = driver();
    Driver& d = *keep;
    d.firing = true;
    d.timer.reset();
    d.armedFor = kNever;
    const double now = ns::Clock::mediaTime() + kSlack;
    std::vector<Event> events;
    for (auto& s : d.stops) {
        // Minus infinity sorts the queued stops ahead of everything found due below; among
        // themselves they go by serial.
        events.push_back(
            {-kNever, 1, s.entry.serial, s.entry.animation, s.finished, std::move(s.entry.completionGroups)});
    }
    d.stops.clear();
    // Strong references keep the layers alive until delivery is over, and walking this copy leaves
    // d.layers free to grow through layerChanged().
    std::vector<std::shared_ptr<ns::Object>> alive;
    for (const auto& w : d.layers)
        if (auto o = w.lock()) alive.push_back(std::move(o));
    for (const auto& o : alive) {
        auto& layer = static_cast<Layer&>(*o);
        auto& list = layer_detail::Access::animations(layer);
        const double local = layer_detail::Access::localTime(layer, now);
        bool removed = false;
        for (auto& e : list) {
            const layer_detail::Phase ph = layer_detail::phaseAt(*e.animation, e.begin, local);
            if (!e.started && ph.started) {
                e.started = true;
                events.push_back({layer_detail::Access::globalTime(layer, startTime(*e.animation, e.begin)),
                                  0,
                                  e.serial,
                                  e.animation,
                                  false,
                                  {}});
            }
            if (!e.finished && ph.finished) {
                e.finished = true;
                events.push_back({layer_detail::Access::globalTime(layer, layer_detail::endTime(*e.animation, e.begin)),
                                  1, e.serial, e.animation, true, std::move(e.completionGroups)});
                e.completionGroups.clear();
                // Only noted here, because erasing now would break the loop over the list.
                if (e.animation->isRemovedOnCompletion()) removed = true;
            }
        }
        if (removed) {
            std::erase_if(list, [](const layer_detail::AttachedAnimation& e) {
                return e.finished && e.animation->isRemovedOnCompletion();
            });
            layer_detail::Access::changed(layer);
        }
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        if (a.time != b.time) return a.time < b.time;
        // For equal times a start precedes a stop, so an animation of zero length still reports
        // its start first.
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.serial < b.serial;
    });
    for (auto& ev : events) {
        if (auto delegate = ev.animation->delegate()) {
            if (ev.kind == 0) {
                delegate->animationDidStart(ev.animation);
            } else {
                delegate->animationDidStop(ev.animation, ev.finished);
            }
        }
        // Groups are told after the delegate, and also when there is no delegate.
        if (ev.kind == 1) transaction_internal::animationEnded(ev.groups);
    }
    // Cleared before scheduling. Stops that delegates queued meanwhile make schedule() arm a timer
    // with interval 0, so they arrive in a later fire() and not by recursion.
    d.firing = false;
    schedule(d);
}

}  // namespace driver_detail

void layerChanged(Layer& layer) {
    auto w = layer.weak_from_this();
    // A layer that no shared_ptr owns, as during its construction or destruction, cannot be
    // tracked.
    if (w.expired()) return;
    auto d = driver_detail::driver();
    bool known = false;
    for (const auto& x : d->layers)
        if (x.lock().get() == &layer) known = true;
    if (!known) d->layers.push_back(std::move(w));
    if (!d->firing) driver_detail::schedule(*d);
}

// Queues the stop instead of calling the delegate at once, so the caller never has delegate code
// running inside its own call.
void stopped(layer_detail::AttachedAnimation entry, bool finished) {
    // A finished animation kept on the layer has been reported already.
    if (entry.finished) return;
    auto d = driver_detail::driver();
    d->stops.push_back({std::move(entry), finished});
    if (!d->firing) driver_detail::schedule(*d);
}

}  // namespace ca::animation_driver
