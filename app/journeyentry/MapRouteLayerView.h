#pragma once
// The traveller's routes over the shared map: one great-circle line per trip
// whose two cities the city table knows (an overlay of the map), and a mark
// on each such city. The view itself takes no touches; it
// becomes the map's delegate, gives the lines their look, keeps the marks on
// their cities as the map moves, and fits the region to the routes. Its lines
// leave the map with it, so a new layer never doubles them.

#include <memory>
#include <string>
#include <vector>

#include "mk/MapView.h"
#include "ns/Value.h"
#include "ui/View.h"

class MapRouteLayerView : public ui::View, public mk::MapViewDelegate {
    ZEL_VIEW(MapRouteLayerView, ui::View)
public:
    struct Route {
        double beginLatitude = 0, beginLongitude = 0, endLatitude = 0, endLongitude = 0;
        std::string beginName, endName;
    };

    // trips: objects answering deptCityCode and destCityCode.
    static std::shared_ptr<MapRouteLayerView> createWithTheMapView(const std::shared_ptr<mk::MapView>& mapView,
                                                                   const ns::Array& trips);

    const std::vector<Route>& routes() const { return routes_; }
    const std::vector<mk::PolylinePtr>& lines() const { return lines_; }

    void didMoveToSuperview() override;
    void layoutSubviews() override;
    std::optional<std::shared_ptr<mk::OverlayPathRenderer>> mapViewRendererForOverlay(
        mk::MapView&, const mk::PolylinePtr& overlay) override;
    void mapViewRegionDidChangeAnimated(mk::MapView&, bool) override { setNeedsLayout(); }

private:
    struct Mark {
        cl::LocationCoordinate2D coordinate;
        ui::ViewPtr dot;  // the base map labels the city
    };
    void addMark(double latitude, double longitude);
    void showLines(bool on);

    std::weak_ptr<mk::MapView> mapView_;
    std::vector<Route> routes_;
    std::vector<mk::PolylinePtr> lines_;
    std::vector<Mark> marks_;
    bool linesShown_ = false;
};
