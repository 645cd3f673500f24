/*
 * Builds polylines from map points or from coordinates projected on the way in, keeps their
 * bounding rectangle in step with the points, and attaches polylines to the renderers and views
 * that carry a style.
 */
#include "mk/Overlay.h"

#include <algorithm>

ZEL_DEFINE_CLASS_NAMED(mk::Polyline, "MKPolyline")
ZEL_DEFINE_CLASS_NAMED(mk::OverlayPathRenderer, "MKOverlayPathRenderer")
ZEL_DEFINE_CLASS_NAMED(mk::PolylineRenderer, "MKPolylineRenderer")
ZEL_DEFINE_CLASS_NAMED(mk::PolylineView, "MKPolylineView")

namespace mk {

std::shared_ptr<Polyline> Polyline::polylineWithPoints(const MapPoint* points, std::size_t count) {
    auto p = std::make_shared<Polyline>();
    // Copies count points, so the caller's array need not outlive the call.
    p->setPoints(std::vector<MapPoint>(points, points + count));
    return p;
}

std::shared_ptr<Polyline> Polyline::polylineWithCoordinates(const cl::LocationCoordinate2D* coords,
                                                            std::size_t count) {
    std::vector<MapPoint> pts;
    pts.reserve(count);
    for (std::size_t i = 0; i < count; ++i) pts.push_back(MapPointForCoordinate(coords[i]));
    auto p = std::make_shared<Polyline>();
    p->setPoints(std::move(pts));
    return p;
}

void Polyline::setPoints(std::vector<MapPoint> points) {
    points_ = std::move(points);
    // Starts from the null rectangle, which adds nothing to a union; a zero one would pull in the
    // map's origin. Points (2, 5) and (6, 1) give origin (2, 1) and size 4 by 4.
    bounds_ = MapRectNull;
    for (auto& p : points_) bounds_ = MapRectUnion(bounds_, {p, {0, 0}});
}

cl::LocationCoordinate2D Polyline::coordinate() const {
    if (points_.empty()) return {};
    // The middle of the bounding rectangle, which need not lie on the line.
    return CoordinateForMapPoint({MapRectGetMidX(bounds_), MapRectGetMidY(bounds_)});
}

std::shared_ptr<PolylineRenderer> PolylineRenderer::createWithPolyline(PolylinePtr polyline) {
    auto r = std::make_shared<PolylineRenderer>();
    r->overlay_ = std::move(polyline);
    return r;
}

std::shared_ptr<PolylineView> PolylineView::createWithPolyline(PolylinePtr polyline) {
    auto v = PolylineView::createWithFrame({{0, 0}, {0, 0}});
    v->polyline_ = std::move(polyline);
    return v;
}

}  // namespace mk
