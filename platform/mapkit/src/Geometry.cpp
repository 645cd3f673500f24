/*
 * Converts between coordinates and the flat Web Mercator plane that the map is drawn on, and does
 * the rectangle arithmetic there. On the plane x grows eastward and y southward, from longitude
 * -180 and the northernmost latitude kept.
 */
#include "mk/Geometry.h"

#include <algorithm>
#include <cmath>

#include "cl/Geodesic.h"

namespace mk {

namespace geometry_detail {
// At this latitude s in MapPointForCoordinate reaches pi, so y runs from 0 to the full side and
// the world is square. Latitudes beyond are clamped, as the poles would lie at infinity;
// longitudes are not wrapped.
constexpr double kMaxLatitude = 85.0511287798066;
constexpr double kEarthCircumference = 40075016.68557849;  // WGS84 equator, metres
}  // namespace geometry_detail

MapPoint MapPointForCoordinate(cl::LocationCoordinate2D c) {
    double lat = std::clamp(c.latitude, -geometry_detail::kMaxLatitude, geometry_detail::kMaxLatitude);
    double x = (c.longitude + 180.0) / 360.0 * kMapSizeWorldSide;
    double s = std::log(std::tan(M_PI / 4 + lat * M_PI / 360.0));
    double y = (1.0 - s / M_PI) / 2.0 * kMapSizeWorldSide;
    return {x, y};
}

cl::LocationCoordinate2D CoordinateForMapPoint(MapPoint p) {
    double lon = p.x / kMapSizeWorldSide * 360.0 - 180.0;
    double n = M_PI * (1.0 - 2.0 * p.y / kMapSizeWorldSide);
    double lat = std::atan(std::sinh(n)) * 180.0 / M_PI;
    return {lat, lon};
}

CoordinateRegion CoordinateRegionForMapRect(MapRect r) {
    auto nw = CoordinateForMapPoint(r.origin);
    auto se = CoordinateForMapPoint({MapRectGetMaxX(r), MapRectGetMaxY(r)});
    auto mid = CoordinateForMapPoint({MapRectGetMidX(r), MapRectGetMidY(r)});
    return {mid, {nw.latitude - se.latitude, se.longitude - nw.longitude}};
}

// Latitude is stretched towards the poles, so away from the equator the rectangle's middle is not
// the projected centre, and a region converted there and back can return with another centre.
MapRect MapRectForCoordinateRegion(CoordinateRegion region) {
    auto c = region.center;
    MapPoint a = MapPointForCoordinate({c.latitude + region.span.latitudeDelta / 2,
                                        c.longitude - region.span.longitudeDelta / 2});
    MapPoint b = MapPointForCoordinate({c.latitude - region.span.latitudeDelta / 2,
                                        c.longitude + region.span.longitudeDelta / 2});
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::fabs(b.x - a.x), std::fabs(b.y - a.y)}};
}

CoordinateRegion CoordinateRegionMakeWithDistance(cl::LocationCoordinate2D center, double latitudinalMeters,
                                                  double longitudinalMeters) {
    // Metres in a degree here: at latitude 60 about 111412.9 north to south and 55706.4 east to
    // west.
    double perDegreeLat = 111132.954 - 559.822 * std::cos(2 * center.latitude * M_PI / 180);
    double perDegreeLon = 111412.84 * std::cos(center.latitude * M_PI / 180);
    return {center, {latitudinalMeters / perDegreeLat, perDegreeLon > 0 ? longitudinalMeters / perDegreeLon : 360}};
}

bool MapRectContainsPoint(MapRect r, MapPoint p) {
    // The right and lower edges are outside, so a point on an edge shared by two rectangles
    // belongs to one only.
    return p.x >= r.origin.x && p.x < MapRectGetMaxX(r) && p.y >= r.origin.y && p.y < MapRectGetMaxY(r);
}

bool MapRectIntersectsRect(MapRect a, MapRect b) {
    // Strict comparisons: rectangles that merely touch do not intersect.
    return a.origin.x < MapRectGetMaxX(b) && b.origin.x < MapRectGetMaxX(a) && a.origin.y < MapRectGetMaxY(b) &&
           b.origin.y < MapRectGetMaxY(a);
}

MapRect MapRectUnion(MapRect a, MapRect b) {
    // A null rectangle adds nothing, so a running union can start from one.
    if (MapRectIsNull(a)) return b;
    if (MapRectIsNull(b)) return a;
    double x0 = std::min(a.origin.x, b.origin.x), y0 = std::min(a.origin.y, b.origin.y);
    double x1 = std::max(MapRectGetMaxX(a), MapRectGetMaxX(b)), y1 = std::max(MapRectGetMaxY(a), MapRectGetMaxY(b));
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

double MapPointsPerMeterAtLatitude(cl::LocationDegrees latitude) {
    // Mercator stretches lengths by 1 / cos(latitude): twice the equator's value at 60 degrees.
    return kMapSizeWorldSide / geometry_detail::kEarthCircumference / std::cos(latitude * M_PI / 180);
}

double MetersBetweenMapPoints(MapPoint a, MapPoint b) {
    return cl::geodesicDistance(CoordinateForMapPoint(a), CoordinateForMapPoint(b));
}

}  // namespace mk
