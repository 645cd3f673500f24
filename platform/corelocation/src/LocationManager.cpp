/*
 * Plays position fixes from the settings or a set route to a manager's delegate once the
 * process-wide authorisation allows it. One shared State holds the status, the pending question
 * and weak references to the managers to be told the answer. startUpdatingLocation begins the
 * route, reports a refusal, or waits for the answer that request queues and broadcast hands to
 * authorizationChanged. beginRoute then loads the points, and scheduleNext and deliver take turns,
 * with one single-shot timer per point, until the route ends or updates stop.
 */
#include "cl/LocationManager.h"

#include <algorithm>
#include <string>

#include "ns/Clock.h"
#include "ns/Device.h"
#include "ns/Dispatch.h"
#include "ns/Settings.h"
#include "ns/Singleton.h"
#include "ns/Timer.h"

ZEL_DEFINE_CLASS_NAMED(cl::LocationManager, "CLLocationManager")

namespace cl {

namespace location_manager_detail {

// What the process has been told, and who is listening.
struct State {
    AuthorizationStatus status = AuthorizationStatus::NotDetermined;
    bool asking = false;  // the prompt is up
    std::optional<std::vector<RoutePoint>> route;
    std::vector<std::weak_ptr<LocationManager>> managers;
};

State& state() {
    static State s;
    // Kept outside State, so resetting s does not clear it and the reset is registered only once.
    static bool registered = false;
    if (!registered) {
        registered = true;
        ns::registerSingletonReset([] { s = State{}; });
    }
    return s;
}

std::string source() { return ns::Settings::shared()->string("location.source", "none"); }

double startDelay() { return std::max(0.0, ns::Settings::shared()->real("location.delay", 0.5)); }

// The points of the source; empty for "none" and "denied".
std::vector<RoutePoint> routeOfSettings() {
    auto settings = ns::Settings::shared();
    const std::string s = source();
    std::vector<RoutePoint> out;
    if (s == "fixed") {
        out.push_back({0, {settings->real("location.latitude"), settings->real("location.longitude")}});
    } else if (s == "route") {
        const ns::Value route = settings->value("location.route");
        for (std::size_t i = 0; i < route.count(); ++i) {
            const ns::Value& p = route[i];
            // A row needs seconds, latitude and longitude; a shorter one is skipped and the rest
            // of the route still counts.
            if (p.count() < 3) continue;
            out.push_back({p[0].doubleValue(), {p[1].doubleValue(), p[2].doubleValue()}});
        }
    }
    // Dropping invalid points can empty the route: a fixed latitude of 91 ends as "location
    // unknown", just as the source "none" does.
    out.erase(std::remove_if(out.begin(), out.end(),
                             [](const RoutePoint& p) { return !LocationCoordinate2DIsValid(p.coordinate); }),
              out.end());
    // scheduleNext walks the points by index and expects rising times. The stable sort keeps
    // points with equal seconds in the order given.
    std::stable_sort(out.begin(), out.end(),
                     [](const RoutePoint& a, const RoutePoint& b) { return a.seconds < b.seconds; });
    return out;
}

bool isAuthorized(AuthorizationStatus s) {
    return s == AuthorizationStatus::AuthorizedAlways || s == AuthorizationStatus::AuthorizedWhenInUse;
}

}  // namespace location_manager_detail

using namespace location_manager_detail;

LocationManager::~LocationManager() {
    if (timer_) timer_->invalidate();
}

AuthorizationStatus LocationManager::authorizationStatus() { return state().status; }

bool LocationManager::locationServicesEnabled() { return state().status != AuthorizationStatus::Denied; }

void LocationManager::requestWhenInUseAuthorization() { request(); }

void LocationManager::requestAlwaysAuthorization() { request(); }

void LocationManager::listen() {
    auto self = std::static_pointer_cast<LocationManager>(shared_from_this());
    auto& list = state().managers;
    // Managers are never removed when they die, so dead entries are swept out here, before the
    // duplicate check.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& w) { return w.expired(); }), list.end());
    if (std::none_of(list.begin(), list.end(), [&](const auto& w) { return w.lock() == self; })) list.push_back(self);
}

void LocationManager::request() {
    State& s = state();
    // Comes before the early return, so a manager that asks while another's prompt is up still
    // hears the answer.
    listen();
    if (s.status != AuthorizationStatus::NotDetermined || s.asking) return;
    // The person answers the prompt after this turn; until then it is undetermined.
    s.asking = true;
    ns::dispatchAsync(ns::mainQueue(), [] {
        State& st = state();
        // A state reset between the question and this turn clears asking, and the stale answer is
        // then dropped.
        if (!st.asking) return;
        st.asking = false;
        st.status = source() == "denied" ? AuthorizationStatus::Denied : AuthorizationStatus::AuthorizedWhenInUse;
        broadcast(st.status);
    });
}

void LocationManager::broadcast(AuthorizationStatus status) {
    // Strong references are collected first: a delegate may create or release managers during its
    // callback, which could change the list being walked or destroy a manager still to be told.
    std::vector<LocationManagerPtr> live;
    for (const auto& w : state().managers)
        if (auto m = w.lock()) live.push_back(m);
    for (const auto& m : live) m->authorizationChanged(status);
}

void LocationManager::authorizationChanged(AuthorizationStatus status) {
    if (auto d = delegate()) d->locationManagerDidChangeAuthorizationStatus(*this, status);
    // Read after the delegate call, because the delegate may have started or stopped updates
    // inside it.
    if (!updating_) return;
    // The new status is stored before the broadcast, so a delegate that starts updates in its
    // callback has already begun the route. routeRunning_ keeps it from being restarted here.
    if (isAuthorized(status) && !routeRunning_)
        beginRoute();
    else if (status == AuthorizationStatus::Denied)
        fail(kCLErrorDenied);
}

void LocationManager::startUpdatingLocation() {
    if (updating_) return;
    updating_ = true;
    const AuthorizationStatus status = state().status;
    if (status == AuthorizationStatus::NotDetermined) {
        // Older systems ask when updates start; newer ones wait for a request.
        if (ns::Device::current()->systemVersionFloat() < 8)
            request();
        else
            listen();
        return;
    }
    if (status == AuthorizationStatus::Denied || status == AuthorizationStatus::Restricted) {
        // The error is queued so that it arrives after this call returns. The weak reference does
        // not keep the manager alive, and the updating_ check drops the error if updates stop
        // first.
        std::weak_ptr<LocationManager> weak = std::static_pointer_cast<LocationManager>(shared_from_this());
        ns::dispatchAsync(ns::mainQueue(), [weak] {
            if (auto m = weak.lock(); m && m->updating_) m->fail(kCLErrorDenied);
        });
        return;
    }
    beginRoute();
}

void LocationManager::stopUpdatingLocation() {
    // A failure already queued tests this flag, so clearing it silences that too. routeRunning_
    // must also fall, or a later authorisation change would not begin the route.
    updating_ = false;
    routeRunning_ = false;
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void LocationManager::beginRoute() {
    routeRunning_ = true;
    const State& s = state();
    // A copy, so a later setRoute does not disturb a route in progress.
    route_ = s.route ? *s.route : routeOfSettings();
    if (s.route)
        std::stable_sort(route_.begin(), route_.end(),
                         [](const RoutePoint& a, const RoutePoint& b) { return a.seconds < b.seconds; });
    accuracy_ = ns::Settings::shared()->real("location.accuracy", 65);
    next_ = 0;
    // The delay shifts the whole route, not just its first point: with a delay of 0.5, points at 0
    // and 10 seconds are due 0.5 and 10.5 seconds from now.
    startedAt_ = ns::Clock::mediaTime() + startDelay();
    scheduleNext();
}

void LocationManager::scheduleNext() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    // Also reached straight after deliver, whose delegate may have stopped the updates.
    if (!updating_) return;
    std::weak_ptr<LocationManager> weak = std::static_pointer_cast<LocationManager>(shared_from_this());
    if (next_ >= route_.size()) {
        // Nothing at all to report: the position stays unknown.
        if (route_.empty()) {
            const double wait = std::max(0.0, startedAt_ - ns::Clock::mediaTime());
            timer_ = ns::Timer::scheduledTimerWithTimeInterval(wait, false, [weak](ns::Timer&) {
                if (auto m = weak.lock(); m && m->updating_) m->fail(kCLErrorLocationUnknown);
            });
        }
        return;
    }
    // Measured from the fixed start rather than the previous fix, so a late timer does not push
    // back the points after it. An overdue point gets a wait of 0.
    const double wait = std::max(0.0, startedAt_ + route_[next_].seconds - ns::Clock::mediaTime());
    timer_ = ns::Timer::scheduledTimerWithTimeInterval(wait, false, [weak](ns::Timer&) {
        auto m = weak.lock();
        if (!m || !m->updating_ || m->next_ >= m->route_.size()) return;
        // The point is copied and next_ advanced before delivery, because the delegate may restart
        // updates, which replaces route_ and sets next_ to 0.
        const RoutePoint point = m->route_[m->next_++];
        m->deliver(point);
        m->scheduleNext();
    });
}

void LocationManager::deliver(const RoutePoint& point) {
    Location fix(point.coordinate, 0, accuracy_, -1, -1, -1, ns::Date::now());
    // Compares with the last fix reported, not the last route point, so small steps add up: with a
    // filter of 100, steps of 60 m and 60 m report the second. The first fix has nothing to
    // compare with and passes.
    if (location_ && distanceFilter_ > 0 && fix.distanceFromLocation(*location_) < distanceFilter_) return;
    // Stored before the callback, so a delegate that reads location() sees the fix it is being
    // told about.
    location_ = fix;
    if (auto d = delegate()) d->locationManagerDidUpdateLocations(*this, {fix});
}

void LocationManager::fail(long code) {
    if (auto d = delegate())
        d->locationManagerDidFailWithError(
            *this,
            ns::Error(kErrorDomain, code,
                      code == kCLErrorDenied ? "The operation couldn't be completed. (kCLErrorDomain error 1.)"
                                             : "The operation couldn't be completed. (kCLErrorDomain error 0.)"));
}

void LocationManager::setRoute(std::optional<std::vector<RoutePoint>> route) { state().route = std::move(route); }

}  // namespace cl
