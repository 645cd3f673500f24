#pragma once
// Overlays: MKPolyline, and the looks the delegate gives one, either as an
// overlay view (MKPolylineView) or as a renderer (MKPolylineRenderer); both
// carry the same path style and are drawn by the map over its base.

#include <memory>
#include <optional>
#include <vector>

#include "mk/Annotation.h"
#include "mk/Geometry.h"
#include "ui/Color.h"

namespace mk {

class Polyline : public Annotation {
    ZEL_OBJECT(Polyline, Annotation)
public:
    static std::shared_ptr<Polyline> polylineWithPoints(const MapPoint* points, std::size_t count);
    static std::shared_ptr<Polyline> polylineWithCoordinates(const cl::LocationCoordinate2D* coords,
                                                             std::size_t count);
    const std::vector<MapPoint>& points() const { return points_; }
    std::size_t pointCount() const { return points_.size(); }
    MapRect boundingMapRect() const { return bounds_; }
    // The middle of the bounding rectangle.
    cl::LocationCoordinate2D coordinate() const override;

protected:
    void setPoints(std::vector<MapPoint> points);

private:
    std::vector<MapPoint> points_;
    MapRect bounds_ = MapRectNull;
};
using PolylinePtr = std::shared_ptr<Polyline>;

// The stroke and fill of an overlay path.
struct OverlayPathStyle {
    std::optional<ui::Color> strokeColor, fillColor;
    double lineWidth = 0;  // 0: a hairline of one point
    std::vector<double> lineDashPattern;
    double lineDashPhase = 0;
};

// The style's properties, shared by the renderer and the overlay view.
class OverlayPathStyled {
public:
    OverlayPathStyle& style() { return style_; }
    const OverlayPathStyle& style() const { return style_; }
    void setStrokeColor(std::optional<ui::Color> c) { style_.strokeColor = std::move(c); }
    void setFillColor(std::optional<ui::Color> c) { style_.fillColor = std::move(c); }
    void setLineWidth(double w) { style_.lineWidth = w; }
    void setLineDashPattern(std::vector<double> p) { style_.lineDashPattern = std::move(p); }
    void setLineDashPhase(double p) { style_.lineDashPhase = p; }

private:
    OverlayPathStyle style_;
};

class OverlayPathRenderer : public ns::Object, public OverlayPathStyled {
    ZEL_OBJECT(OverlayPathRenderer, ns::Object)
public:
    const PolylinePtr& overlay() const { return overlay_; }

protected:
    PolylinePtr overlay_;
};

class PolylineRenderer : public OverlayPathRenderer {
    ZEL_OBJECT(PolylineRenderer, OverlayPathRenderer)
public:
    static std::shared_ptr<PolylineRenderer> createWithPolyline(PolylinePtr polyline);
};

// The older overlay view: a view only in name; the map draws its path.
class PolylineView : public ui::View, public OverlayPathStyled {
    ZEL_VIEW(PolylineView, ui::View)
public:
    static std::shared_ptr<PolylineView> createWithPolyline(PolylinePtr polyline);
    const PolylinePtr& polyline() const { return polyline_; }

private:
    PolylinePtr polyline_;
};

}  // namespace mk
