#pragma once
// The traveller's routes over the shared map, drawn by this transparent
// layer itself in screen coordinates: each route a circular arc between its
// two cities (a route flown again gets a wider arc: radius n x 0.75 x the
// chord), red when it heads up the screen and grey otherwise, with a plane
// at the middle of the arc pointing the way; a red pin with a callout on each
// city, put on the map once. The layer becomes the map's delegate, hides
// while the map moves and draws again when it stops, and centres the map on
// the routes inside the box 3-54 N, 73-136 E. It takes no touches. Main thread.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mk/Annotation.h"
#include "mk/MapView.h"
#include "ns/Value.h"
#include "ui/View.h"

// The pin of a city on the route map.
class mbAnnotationTest : public mk::Annotation {
    ZEL_OBJECT(mbAnnotationTest, mk::Annotation)
public:
    cl::LocationCoordinate2D coordinate() const override { return coordinate_; }
    void setCoordinate(cl::LocationCoordinate2D c) override { coordinate_ = c; }
    std::optional<std::string> title() const override { return showTitle; }
    std::optional<std::string> subtitle() const override { return detailTitle; }

    std::optional<std::string> showTitle, detailTitle, phoneNumber;
    long annotationIndex = 0;

private:
    cl::LocationCoordinate2D coordinate_{};
};

class MapRouteLayerView : public ui::View, public mk::MapViewDelegate {
    ZEL_VIEW(MapRouteLayerView, ui::View)
public:
    // The height of a city pin above its point, in points.
    static constexpr double kPinHeight = 40;
    static constexpr const char* kAnnotationIdentifier = "TravellerAnnotationIdentifier";

    // One arc of a drawing pass, in the layer's coordinates.
    struct Arc {
        std::string beginCity, endCity;
        int count = 0;  // the how-many-th time this route was met in the pass
        cg::Point start, end, center;
        double radius = 0, startAngle = 0, endAngle = 0;
        bool red = false;
        cg::Point icon;
        double heading = 0;  // counter-clockwise from the right, upward positive
    };

    // trips: objects answering deptCityCode and destCityCode.
    static std::shared_ptr<MapRouteLayerView> createWithTheMapView(const std::shared_ptr<mk::MapView>& mapView,
                                                                   const ns::Array& trips);

    const std::shared_ptr<mk::MapView> mapView() const { return mapView_.lock(); }
    void setMapView(const std::shared_ptr<mk::MapView>& m) { mapView_ = m; }
    // Route records: "beginLat", "beginLon", "beginCity", "endLat", "endLon", "endCity".
    const ns::Value& degreesArray() const { return degreesArray_; }
    void setDegreesArray(ns::Value v) { degreesArray_ = std::move(v); }
    // Pin entries: "latitude", "longitude" (texts, "%f"), "city".
    const ns::Value& annotationArray() const { return annotationArray_; }
    void setAnnotationArray(ns::Value v) { annotationArray_ = std::move(v); }
    int annotationSign() const { return annotationSign_; }
    // The arcs of the last drawing pass.
    const std::vector<Arc>& lastArcs() const { return lastArcs_; }

    // One drawing pass without a context: counts, pins and arcs, as drawRect does.
    std::vector<Arc> drawingPass();
    void drawRect(const cg::Rect& rect) override;

    // The two centres of the circles of radius r through p1 and p2 (NaN when
    // there is none): first the one with the larger x, or below a level chord.
    static std::pair<cg::Point, cg::Point> Circle_CenterByPoint1(cg::Point p1, cg::Point p2, double radius);
    static double Y_CoordinatesbX(double x, double y, double k, double x0) { return k * x0 - k * x + y; }
    static cg::Point Circle_SomePointByCenter(cg::Point center, cg::Point p1, cg::Point p2, double radius);
    static bool isInChinaBorders(const ns::Value& route);

    std::optional<mk::AnnotationViewPtr> mapViewViewForAnnotation(mk::MapView& mapView,
                                                                  const mk::AnnotationPtr& annotation) override;
    std::optional<std::shared_ptr<mk::PolylineView>> mapViewViewForOverlay(mk::MapView&,
                                                                         const mk::PolylinePtr& overlay) override;
    void mapViewRegionWillChangeAnimated(mk::MapView&, bool) override;
    void mapViewRegionDidChangeAnimated(mk::MapView&, bool) override;

private:
    void initData(const ns::Array& trips);
    void centerMap();
    bool isExistAnnotation(const std::string& city) const;
    void addPin(double latitude, double longitude, const std::string& city);

    std::weak_ptr<mk::MapView> mapView_;
    ns::Value degreesArray_ = ns::Value::emptyArray();
    ns::Value annotationArray_ = ns::Value::emptyArray();
    std::map<std::string, int> sameLines_;
    int annotationSign_ = 0;
    std::vector<Arc> lastArcs_;
};
