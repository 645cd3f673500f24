#pragma once
// Positions between the three map coordinate systems used in China:
// Earth (WGS-84, as the location service reports), Mars (GCJ-02) and
// BearPaw (BD-09). Each result keeps the fix's altitude, accuracies, course,
// speed and time stamp.

#include <optional>

#include "cl/Location.h"

namespace Sino {
cl::Location locationMarsFromEarth(const cl::Location& location);
// The reverse of the offset is not provided.
std::optional<cl::Location> locationEarthFromMars(const cl::Location& location);
cl::Location locationBearPawFromMars(const cl::Location& location);
cl::Location locationMarsFromBearPaw(const cl::Location& location);

// The same on bare coordinates.
cl::LocationCoordinate2D marsFromEarth(cl::LocationCoordinate2D earth);
cl::LocationCoordinate2D bearPawFromMars(cl::LocationCoordinate2D mars);
cl::LocationCoordinate2D marsFromBearPaw(cl::LocationCoordinate2D bearPaw);
}  // namespace Sino
