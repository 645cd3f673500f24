#include "mapindoorsdk/engine/Projection.h"

#include <atomic>
#include <cmath>

#include "mapindoorsdk/engine/Vectors.h"

namespace indoor {

namespace projection_detail {
// Before any map: a point in Beijing.
Point2d origin{12956622.42325961, 4854490.844945763};

Point2d mercator(double lon, double lat) {
    return {lon / 180 * kHalfExtent, std::log(std::tan((lat + 90) * M_PI / 360)) / (M_PI / 180) / 180 * kHalfExtent};
}
}  // namespace projection_detail

Point2d setProjectionOrigin(double lon, double lat) {
    projection_detail::origin = projection_detail::mercator(lon, lat);
    return projection_detail::origin;
}

Point2d projectionOrigin() { return projection_detail::origin; }

Point2d lonLatToLocal(double lon, double lat) {
    const auto m = projection_detail::mercator(lon, lat);
    return {m.x - projection_detail::origin.x, m.y - projection_detail::origin.y};
}

Point2d localToMercator(double x, double y) {
    return {projection_detail::origin.x + x, projection_detail::origin.y + y};
}

Point2d mercatorToLocal(double x, double y) {
    return {x - projection_detail::origin.x, y - projection_detail::origin.y};
}

Point2d localToLonLat(double x, double y) {
    const double lon = (projection_detail::origin.x + x) / kHalfExtent * 180;
    const double lat = (2 * std::atan(std::exp((projection_detail::origin.y + y) / kHalfExtent * M_PI)) - M_PI / 2) *
                       57.29577951308232;
    return {lon, lat};
}

}  // namespace indoor
