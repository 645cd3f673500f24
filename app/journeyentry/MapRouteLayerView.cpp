#include "app/journeyentry/MapRouteLayerView.h"

#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "cl/Geodesic.h"
#include "mk/Overlay.h"
#include "ns/String.h"

ZEL_DEFINE_CLASS(MapRouteLayerView)

namespace map_route_detail {

constexpr int kSegments = 32;
constexpr double kDot = 8;

std::string codeOf(const ns::Value& trip, const char* key) {
    if (!trip.isObject() || !trip.asObject()) return {};
    const ns::Value v = trip.asObject()->valueForKey(key);
    return v.isNil() ? std::string() : v.stringValue();
}

// A city of the table with its coordinates; false when either is missing.
bool cityAt(const std::string& code, double& latitude, double& longitude, std::string& name) {
    if (code.empty()) return false;
    auto city = LocalDataManager::getCityByCode(code);
    if (!city || !city->x || !city->y || city->x->empty() || city->y->empty()) return false;
    longitude = ns::Value(*city->x).doubleValue();
    latitude = ns::Value(*city->y).doubleValue();
    name = city->cityName.value_or(code);
    return true;
}

}  // namespace map_route_detail

std::shared_ptr<MapRouteLayerView> MapRouteLayerView::createWithTheMapView(const std::shared_ptr<mk::MapView>& mapView,
                                                                           const ns::Array& trips) {
    using namespace map_route_detail;
    auto layer = createWithFrame(mapView ? mapView->bounds() : cg::Rect());
    layer->setBackgroundColor(ui::Color::clearColor());
    layer->setUserInteractionEnabled(false);
    layer->mapView_ = mapView;
    mk::MapRect box = mk::MapRectNull;
    for (const ns::Value& trip : trips) {
        Route r;
        if (!cityAt(codeOf(trip, "deptCityCode"), r.beginLatitude, r.beginLongitude, r.beginName) ||
            !cityAt(codeOf(trip, "destCityCode"), r.endLatitude, r.endLongitude, r.endName))
            continue;
        layer->routes_.push_back(r);
        const cl::LocationCoordinate2D from{r.beginLatitude, r.beginLongitude}, to{r.endLatitude, r.endLongitude};
        const auto line = cl::geodesicInverse(from, to);
        std::vector<cl::LocationCoordinate2D> points;
        for (int i = 0; i <= kSegments; ++i) {
            auto p = cl::geodesicDestination(from, line.initialAzimuth, line.distance * i / kSegments);
            // Across the date line the longitudes go on past 180, so the line stays one piece.
            if (!points.empty()) {
                while (p.longitude - points.back().longitude > 180) p.longitude -= 360;
                while (p.longitude - points.back().longitude < -180) p.longitude += 360;
            }
            points.push_back(p);
        }
        auto polyline = mk::Polyline::polylineWithCoordinates(points.data(), points.size());
        // A line over the date line leaves the map's one world: the region fits the others.
        const mk::MapRect bounds = polyline->boundingMapRect();
        if (mk::MapRectGetMinX(bounds) >= 0 && mk::MapRectGetMaxX(bounds) <= mk::kMapSizeWorldSide)
            box = mk::MapRectUnion(box, bounds);
        layer->lines_.push_back(polyline);
        layer->addMark(r.beginLatitude, r.beginLongitude);
        layer->addMark(r.endLatitude, r.endLongitude);
    }
    if (mapView) {
        mapView->setDelegate(std::weak_ptr<mk::MapViewDelegate>(layer));
        if (!mk::MapRectIsNull(box)) mapView->setVisibleMapRect(box, ui::EdgeInsets{60, 40, 60, 40}, false);
    }
    return layer;
}

void MapRouteLayerView::addMark(double latitude, double longitude) {
    for (const Mark& m : marks_)
        if (m.coordinate.latitude == latitude && m.coordinate.longitude == longitude) return;
    Mark m{{latitude, longitude},
           ui::View::createWithFrame(cg::Rect(0, 0, map_route_detail::kDot, map_route_detail::kDot))};
    m.dot->setBackgroundColor(qorinColor::hexColor("#ff520f"));
    m.dot->layer()->setCornerRadius(map_route_detail::kDot / 2);
    addSubview(m.dot);
    marks_.push_back(std::move(m));
}

void MapRouteLayerView::layoutSubviews() {
    ui::View::layoutSubviews();
    auto map = mapView_.lock();
    if (!map) return;
    for (const Mark& m : marks_) m.dot->setCenter(map->convertCoordinateToPoint(m.coordinate, this));
}

void MapRouteLayerView::showLines(bool on) {
    auto map = mapView_.lock();
    if (!map || on == linesShown_) return;
    linesShown_ = on;
    if (on)
        for (const auto& line : lines_) map->addOverlay(line);
    else
        map->removeOverlays(lines_);
}

void MapRouteLayerView::didMoveToSuperview() {
    ui::View::didMoveToSuperview();
    showLines(superview() != nullptr);
    setNeedsLayout();
}

std::optional<std::shared_ptr<mk::OverlayPathRenderer>> MapRouteLayerView::mapViewRendererForOverlay(
    mk::MapView&, const mk::PolylinePtr& overlay) {
    auto renderer = mk::PolylineRenderer::createWithPolyline(overlay);
    renderer->setStrokeColor(qorinColor::hexColor("#53ab3a"));
    renderer->setLineWidth(2);
    return std::static_pointer_cast<mk::OverlayPathRenderer>(renderer);
}
