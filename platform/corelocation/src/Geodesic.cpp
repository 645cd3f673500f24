/*
 * Checks coordinates and passes the work to GeographicLib's WGS84 solver, in degrees and metres.
 * Location::distanceFromLocation goes through geodesicDistance to geodesicInverse, which turns
 * away bad coordinates before the solver runs. geodesicDestination solves the opposite problem,
 * from a start, an azimuth and a length to an end point.
 */
#include "cl/Geodesic.h"

#include <GeographicLib/Geodesic.hpp>

#include <cmath>
#include <limits>

namespace cl {

bool LocationCoordinate2DIsValid(LocationCoordinate2D c) {
    // The bounds are inclusive: the poles and both -180 and 180 pass, while 90.1, an infinity or a
    // NaN fails.
    return std::isfinite(c.latitude) && std::isfinite(c.longitude) && c.latitude >= -90 && c.latitude <= 90 &&
           c.longitude >= -180 && c.longitude <= 180;
}

GeodesicLine geodesicInverse(LocationCoordinate2D from, LocationCoordinate2D to) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (!LocationCoordinate2DIsValid(from) || !LocationCoordinate2DIsValid(to)) return {nan, nan, nan};
    GeodesicLine line;
    GeographicLib::Geodesic::WGS84().Inverse(from.latitude, from.longitude, to.latitude, to.longitude, line.distance,
                                             line.initialAzimuth, line.finalAzimuth);
    return line;
}

LocationDistance geodesicDistance(LocationCoordinate2D from, LocationCoordinate2D to) {
    return geodesicInverse(from, to).distance;
}

LocationCoordinate2D geodesicDestination(LocationCoordinate2D from, LocationDirection azimuth,
                                         LocationDistance distance) {
    LocationCoordinate2D out;
    GeographicLib::Geodesic::WGS84().Direct(from.latitude, from.longitude, azimuth, distance, out.latitude,
                                            out.longitude);
    return out;
}

LocationDistance Location::distanceFromLocation(const Location& other) const {
    return geodesicDistance(coordinate_, other.coordinate_);
}

}  // namespace cl
