#pragma once
// MapKit's geometry: spans and regions in degrees, and map points, the Web
// Mercator plane the map is drawn in (the world is MapSizeWorld on a side,
// x east, y south).

#include "cl/Location.h"

namespace mk {

struct CoordinateSpan {
    cl::LocationDegrees latitudeDelta = 0;
    cl::LocationDegrees longitudeDelta = 0;
};
struct CoordinateRegion {
    cl::LocationCoordinate2D center;
    CoordinateSpan span;
};
inline CoordinateSpan CoordinateSpanMake(double latitudeDelta, double longitudeDelta) {
    return {latitudeDelta, longitudeDelta};
}
inline CoordinateRegion CoordinateRegionMake(cl::LocationCoordinate2D center, CoordinateSpan span) {
    return {center, span};
}
// A region of that many metres north-south and east-west about the centre.
CoordinateRegion CoordinateRegionMakeWithDistance(cl::LocationCoordinate2D center, double latitudinalMeters,
                                                  double longitudinalMeters);

struct MapPoint {
    double x = 0, y = 0;
};
struct MapSize {
    double width = 0, height = 0;
};
struct MapRect {
    MapPoint origin;
    MapSize size;
};
inline constexpr double kMapSizeWorldSide = 268435456.0;  // 2^28
inline constexpr MapSize MapSizeWorld{kMapSizeWorldSide, kMapSizeWorldSide};
inline constexpr MapRect MapRectWorld{{0, 0}, {kMapSizeWorldSide, kMapSizeWorldSide}};
inline constexpr MapRect MapRectNull{{1e300, 1e300}, {0, 0}};

inline MapPoint MapPointMake(double x, double y) { return {x, y}; }
inline MapRect MapRectMake(double x, double y, double width, double height) { return {{x, y}, {width, height}}; }
inline double MapRectGetMinX(MapRect r) { return r.origin.x; }
inline double MapRectGetMinY(MapRect r) { return r.origin.y; }
inline double MapRectGetMaxX(MapRect r) { return r.origin.x + r.size.width; }
inline double MapRectGetMaxY(MapRect r) { return r.origin.y + r.size.height; }
inline double MapRectGetMidX(MapRect r) { return r.origin.x + r.size.width / 2; }
inline double MapRectGetMidY(MapRect r) { return r.origin.y + r.size.height / 2; }
inline bool MapRectIsNull(MapRect r) { return r.origin.x >= 1e299; }
bool MapRectContainsPoint(MapRect rect, MapPoint point);
bool MapRectIntersectsRect(MapRect a, MapRect b);
MapRect MapRectUnion(MapRect a, MapRect b);

// Latitudes beyond about 85.05 degrees land on the edge of the plane.
MapPoint MapPointForCoordinate(cl::LocationCoordinate2D coordinate);
cl::LocationCoordinate2D CoordinateForMapPoint(MapPoint point);
CoordinateRegion CoordinateRegionForMapRect(MapRect rect);
MapRect MapRectForCoordinateRegion(CoordinateRegion region);
double MapPointsPerMeterAtLatitude(cl::LocationDegrees latitude);
double MetersBetweenMapPoints(MapPoint a, MapPoint b);

}  // namespace mk
