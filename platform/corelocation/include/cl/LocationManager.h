#pragma once
// CLLocationManager: the authorisation to use the device's position and the
// stream of fixes. The position source is the setting "location":
//   {"source": "fixed", "latitude": ..., "longitude": ..., "accuracy": 65}  one fix;
//   {"source": "route", "route": [[seconds, latitude, longitude], ...]}     a fix at each
//       point, that many seconds after the updates started;
//   {"source": "none"}    authorised, but no fix comes (kCLErrorLocationUnknown);
//   {"source": "denied"}  the person refuses (kCLErrorDenied);
// with "delay" (seconds before the first fix, 0.5 unless given). Tests may set
// a route directly (setRoute). Fixes arrive on the main run loop's clock.
//
// Authorisation is the process's: not determined until a request, then what
// the source says; a request when it is already determined changes nothing.
// On system versions before 8 starting the updates asks as a request does;
// from 8 on an undetermined manager waits for the answer before any fix.
//
// Main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "cl/Location.h"
#include "ns/Error.h"
#include "ns/Object.h"

namespace ns {
class Timer;
}

namespace cl {

// CLAuthorizationStatus, Core Location's values.
enum class AuthorizationStatus : int {
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    AuthorizedAlways = 3,
    AuthorizedWhenInUse = 4,
};

inline constexpr LocationAccuracy kLocationAccuracyBestForNavigation = -2;
inline constexpr LocationAccuracy kLocationAccuracyBest = -1;
inline constexpr LocationAccuracy kLocationAccuracyNearestTenMeters = 10;
inline constexpr LocationAccuracy kLocationAccuracyHundredMeters = 100;
inline constexpr LocationAccuracy kLocationAccuracyKilometer = 1000;
inline constexpr LocationAccuracy kLocationAccuracyThreeKilometers = 3000;
inline constexpr LocationDistance kDistanceFilterNone = -1;

inline constexpr const char* kErrorDomain = "kCLErrorDomain";
enum ErrorCode : long { kCLErrorLocationUnknown = 0, kCLErrorDenied = 1 };

class LocationManager;

// CLLocationManagerDelegate; every operation is optional.
class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    // The new fixes, oldest first.
    virtual void locationManagerDidUpdateLocations(LocationManager& manager, const std::vector<Location>& locations) {
        (void)manager;
        (void)locations;
    }
    virtual void locationManagerDidFailWithError(LocationManager& manager, const ns::Error& error) {
        (void)manager;
        (void)error;
    }
    virtual void locationManagerDidChangeAuthorizationStatus(LocationManager& manager, AuthorizationStatus status) {
        (void)manager;
        (void)status;
    }
};

// One point of a scripted route: seconds after the updates started.
struct RoutePoint {
    double seconds = 0;
    LocationCoordinate2D coordinate;
};

class LocationManager : public ns::Object {
    ZEL_OBJECT(LocationManager, ns::Object)
public:
    ~LocationManager() override;

    static AuthorizationStatus authorizationStatus();
    // NO while the source is "denied" and the person has refused.
    static bool locationServicesEnabled();

    // The answer reaches every manager's delegate at the next turn of the loop.
    void requestWhenInUseAuthorization();
    void requestAlwaysAuthorization();

    // Held weakly.
    std::shared_ptr<LocationManagerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) { delegate_ = std::move(delegate); }
    LocationAccuracy desiredAccuracy() const { return desiredAccuracy_; }
    void setDesiredAccuracy(LocationAccuracy accuracy) { desiredAccuracy_ = accuracy; }
    // A fix nearer than this to the last one reported is not reported (<= 0: every fix).
    LocationDistance distanceFilter() const { return distanceFilter_; }
    void setDistanceFilter(LocationDistance metres) { distanceFilter_ = metres; }

    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdatingLocation() const { return updating_; }
    // The last fix reported, if any.
    const std::optional<Location>& location() const { return location_; }

    // For tests: the route every manager follows from its next start, in
    // place of the setting; nullopt goes back to the setting.
    static void setRoute(std::optional<std::vector<RoutePoint>> route);

private:
    void request();
    void listen();
    void beginRoute();
    void scheduleNext();
    void deliver(const RoutePoint& point);
    void fail(long code);
    void authorizationChanged(AuthorizationStatus status);
    static void broadcast(AuthorizationStatus status);

    std::weak_ptr<LocationManagerDelegate> delegate_;
    LocationAccuracy desiredAccuracy_ = kLocationAccuracyBest;
    LocationDistance distanceFilter_ = kDistanceFilterNone;
    bool updating_ = false;
    bool routeRunning_ = false;
    std::optional<Location> location_;
    std::vector<RoutePoint> route_;
    std::size_t next_ = 0;
    double startedAt_ = 0;
    double accuracy_ = 65;
    std::shared_ptr<ns::Timer> timer_;
};

using LocationManagerPtr = std::shared_ptr<LocationManager>;

}  // namespace cl
