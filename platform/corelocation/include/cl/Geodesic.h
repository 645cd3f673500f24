#pragma once
// Distances between two points of the earth: the shortest path on the WGS84
// ellipsoid (Karney's geodesic algorithm), accurate to well under a millimetre
// for any pair of points, antipodes included.

#include "cl/Location.h"

namespace cl {

// Metres along the ellipsoid; NaN when either coordinate is not valid.
LocationDistance geodesicDistance(LocationCoordinate2D from, LocationCoordinate2D to);

// The same with the initial and final azimuths (degrees clockwise from north).
struct GeodesicLine {
    LocationDistance distance = 0;
    LocationDirection initialAzimuth = 0;
    LocationDirection finalAzimuth = 0;
};
GeodesicLine geodesicInverse(LocationCoordinate2D from, LocationCoordinate2D to);

// The point reached from `from` after distance metres on the azimuth.
LocationCoordinate2D geodesicDestination(LocationCoordinate2D from, LocationDirection azimuth,
                                         LocationDistance distance);

}  // namespace cl
