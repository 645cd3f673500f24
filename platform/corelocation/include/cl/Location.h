#pragma once
// CLLocation: one position fix. A value: the coordinate with the fix's
// altitude, accuracies, course, speed and time stamp. Distances are geodesics
// on the WGS84 ellipsoid (Geodesic.h).

#include "ns/Date.h"

namespace cl {

using LocationDegrees = double;
using LocationDistance = double;
using LocationAccuracy = double;
using LocationDirection = double;
using LocationSpeed = double;

struct LocationCoordinate2D {
    LocationDegrees latitude = 0;
    LocationDegrees longitude = 0;
};

// Latitude within -90..90 and longitude within -180..180 (NaN is not).
bool LocationCoordinate2DIsValid(LocationCoordinate2D coordinate);

inline LocationCoordinate2D LocationCoordinate2DMake(LocationDegrees latitude, LocationDegrees longitude) {
    return {latitude, longitude};
}

class Location {
public:
    Location() = default;
    Location(LocationDegrees latitude, LocationDegrees longitude) : coordinate_{latitude, longitude} {}
    Location(LocationCoordinate2D coordinate, LocationDistance altitude, LocationAccuracy horizontalAccuracy,
             LocationAccuracy verticalAccuracy, LocationDirection course, LocationSpeed speed, ns::Date timestamp)
        : coordinate_(coordinate),
          altitude_(altitude),
          horizontalAccuracy_(horizontalAccuracy),
          verticalAccuracy_(verticalAccuracy),
          course_(course),
          speed_(speed),
          timestamp_(timestamp) {}

    LocationCoordinate2D coordinate() const { return coordinate_; }
    LocationDistance altitude() const { return altitude_; }
    LocationAccuracy horizontalAccuracy() const { return horizontalAccuracy_; }
    LocationAccuracy verticalAccuracy() const { return verticalAccuracy_; }
    LocationDirection course() const { return course_; }
    LocationSpeed speed() const { return speed_; }
    ns::Date timestamp() const { return timestamp_; }

    // distanceFromLocation: the geodesic between the two coordinates, in
    // metres (altitudes are not counted).
    LocationDistance distanceFromLocation(const Location& other) const;

private:
    LocationCoordinate2D coordinate_;
    LocationDistance altitude_ = 0;
    LocationAccuracy horizontalAccuracy_ = 0;
    LocationAccuracy verticalAccuracy_ = -1;
    LocationDirection course_ = -1;
    LocationSpeed speed_ = -1;
    ns::Date timestamp_ = ns::Date::now();
};

}  // namespace cl
