#pragma once
// Map coordinates: Web Mercator metres on a sphere less a process-wide
// origin (local metres), which loading a map sets from its centre.

namespace indoor {

struct Point2d {
    double x = 0, y = 0;
};

// Origin = the Mercator point of (lon, lat); returns it.
Point2d setProjectionOrigin(double lon, double lat);
Point2d projectionOrigin();
Point2d lonLatToLocal(double lon, double lat);
Point2d localToMercator(double x, double y);
Point2d mercatorToLocal(double x, double y);
Point2d localToLonLat(double x, double y);

}  // namespace indoor
