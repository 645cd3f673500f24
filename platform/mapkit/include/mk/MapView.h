#pragma once
// MKMapView: the map drawn from the shipped map data in Web Mercator, with
// annotations (views placed at their points), overlays drawn over the base,
// and the gestures a person uses: tap to select, drag to pan, pinch to zoom.
//
// The region is kept as a centre and a scale (map points per view point);
// a region asked for is fitted to the view's aspect, as MapKit does. Every
// change of region, programmatic or by a gesture, tells the delegate
// regionWillChange at once and regionDidChange once, at the next turn of the
// main run loop. Animated changes take effect at once.

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "mk/Annotation.h"
#include "mk/Geometry.h"
#include "mk/MapData.h"
#include "mk/Overlay.h"
#include "ui/EdgeInsets.h"
#include "ui/View.h"

namespace ui {
class Image;
class GestureRecognizer;
}  // namespace ui

namespace mk {

class MapView;

// MKMapViewDelegate; every operation is optional.
class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;
    // nullopt: does not answer (a red pin); nullptr: no view.
    virtual std::optional<AnnotationViewPtr> mapViewViewForAnnotation(MapView&, const AnnotationPtr&) {
        return std::nullopt;
    }
    virtual void mapViewDidSelectAnnotationView(MapView&, const AnnotationViewPtr&) {}
    virtual void mapViewDidDeselectAnnotationView(MapView&, const AnnotationViewPtr&) {}
    virtual void mapViewRegionWillChangeAnimated(MapView&, bool) {}
    virtual void mapViewRegionDidChangeAnimated(MapView&, bool) {}
    virtual std::optional<std::shared_ptr<OverlayPathRenderer>> mapViewRendererForOverlay(MapView&,
                                                                                         const PolylinePtr&) {
        return std::nullopt;
    }
    virtual std::optional<std::shared_ptr<PolylineView>> mapViewViewForOverlay(MapView&, const PolylinePtr&) {
        return std::nullopt;
    }
};

class MapView : public ui::View {
    ZEL_VIEW(MapView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;
    ~MapView() override;

    std::shared_ptr<MapViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MapViewDelegate> d) { delegate_ = std::move(d); }
    MapType mapType() const { return mapType_; }
    void setMapType(MapType type);
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool on) { scrollEnabled_ = on; }
    bool isZoomEnabled() const { return zoomEnabled_; }
    void setZoomEnabled(bool on) { zoomEnabled_ = on; }

    CoordinateRegion region() const;
    void setRegion(CoordinateRegion region, bool animated = false);
    // The region as it would be shown: fitted to the view's aspect.
    CoordinateRegion regionThatFits(CoordinateRegion region) const;
    cl::LocationCoordinate2D centerCoordinate() const { return CoordinateForMapPoint(center_); }
    void setCenterCoordinate(cl::LocationCoordinate2D c, bool animated = false);
    MapRect visibleMapRect() const;
    void setVisibleMapRect(MapRect rect, bool animated = false);
    // The rectangle fits inside the view less the padding, centred there.
    void setVisibleMapRect(MapRect rect, ui::EdgeInsets padding, bool animated);

    cg::Point convertCoordinateToPoint(cl::LocationCoordinate2D c, const ui::View* toView) const;
    cl::LocationCoordinate2D convertPointToCoordinate(cg::Point p, const ui::View* fromView) const;

    // Annotations, in the order added. Adding, finding and removing one take
    // constant time on the whole, so a map of thousands of planes stays quick.
    const std::vector<AnnotationPtr>& annotations() const;
    void addAnnotation(const AnnotationPtr& a);
    void addAnnotations(const std::vector<AnnotationPtr>& list);
    void removeAnnotation(const AnnotationPtr& a);
    void removeAnnotations(const std::vector<AnnotationPtr>& list);
    AnnotationViewPtr viewForAnnotation(const AnnotationPtr& a) const;
    AnnotationViewPtr dequeueReusableAnnotationViewWithIdentifier(const std::string& identifier);
    // Views a removed annotation leaves for reuse, per identifier and in all,
    // at most (the longest waiting go first). A view waiting for reuse lets
    // its annotation go.
    static constexpr std::size_t kMaxReusableViews = 32;
    static constexpr std::size_t kMaxReusableViewsInAll = 256;
    // Centres the view on its annotation's point (plus centerOffset), with its
    // frame on whole pixels so that its picture is copied as it is; for an
    // annotation that moves.
    void placeAnnotationView(AnnotationView& view) const;
    // Tells the delegate; at most one is selected.
    void selectAnnotation(const AnnotationPtr& a, bool animated = false);
    void deselectAnnotation(const AnnotationPtr& a, bool animated = false);
    std::vector<AnnotationPtr> selectedAnnotations() const;

    const std::vector<PolylinePtr>& overlays() const { return overlays_; }
    void addOverlay(const PolylinePtr& overlay);
    void removeOverlay(const PolylinePtr& overlay);
    void removeOverlays(const std::vector<PolylinePtr>& list);

    // The base (sea, land and lines) is kept in tiles of kBaseTilePixels
    // square, drawn at the scale of the first frame of a zoom band: panning
    // draws only the tiles that come into view, zooming within a quarter
    // octave of that scale shows the tiles scaled. Another zoom band, size or
    // type drops them. While the map moves, the tiles around the view are
    // drawn one a frame; those of a frame that are missing (a new zoom band)
    // are drawn side by side. Names are drawn over the tiles each frame. Off draws
    // the whole base anew each frame (for measuring).
    void setCachesBase(bool on) { cachesBase_ = on; }
    static constexpr int kBaseTilePixels = 256;
    static constexpr std::size_t kMaxBaseTiles = 64;
    // Tiles missing from a frame are drawn on up to this many threads.
    static constexpr std::size_t kBaseTileThreads = 4;
    // Base pictures drawn (tiles, or whole frames when not cached), and the tiles kept (for tests).
    int baseDrawCount() const { return baseDraws_; }
    std::size_t baseTileCount() const { return tiles_.size(); }

    void layoutSubviews() override;
    void drawRect(const cg::Rect& rect) override;

private:
    // A map point in this view's own points.
    cg::Point pointForMapPoint(MapPoint p) const;
    struct OverlayEntry {
        PolylinePtr overlay;
        OverlayPathStyle style;
    };
    double fitScale(MapRect rect, double width, double height) const;
    void changeRegion(MapPoint center, double scale, bool animated);
    void regionDidChange(bool animated);
    void handleTap(ui::GestureRecognizer& g);
    void handlePan(ui::GestureRecognizer& g);
    void handlePinch(ui::GestureRecognizer& g);

    std::weak_ptr<MapViewDelegate> delegate_;
    MapType mapType_ = MapType::Standard;
    bool scrollEnabled_ = true, zoomEnabled_ = true, cachesBase_ = true;
    MapPoint center_{kMapSizeWorldSide / 2, kMapSizeWorldSide / 2};
    double scale_ = 0;  // map points per view point; 0 until the first size
    // The annotations in the order added; a removed one leaves an empty place,
    // closed up when the list is next read or has more places empty than full.
    struct Entry {
        std::size_t place = 0;  // in annotations_
        AnnotationViewPtr view;
        // The coordinate placed last and its map point, which a pan reuses.
        cl::LocationCoordinate2D placed{NAN, NAN};
        MapPoint point;
    };
    mutable std::vector<AnnotationPtr> annotations_;
    mutable std::size_t emptyPlaces_ = 0;
    mutable std::unordered_map<const Annotation*, Entry> entries_;
    void closeUpAnnotations() const;
    // Pixels a point on the screen, as of the last layout.
    double pixelScale_ = 1;
    // Views waiting for reuse, each with the number it was put there under.
    std::map<std::string, std::vector<std::pair<std::uint64_t, AnnotationViewPtr>>> reuse_;
    std::map<std::uint64_t, std::string> reuseOrder_;  // that number: the identifier
    std::uint64_t nextReuse_ = 0;
    AnnotationPtr selected_;
    std::vector<OverlayEntry> overlayStyles_;
    std::vector<PolylinePtr> overlays_;
    void drawBase(cg::Context& ctx, MapRect visible, cg::Size size);
    struct BaseTile {
        std::shared_ptr<ui::Image> image;
        std::uint64_t used = 0;
    };
    std::map<std::pair<std::int64_t, std::int64_t>, BaseTile> tiles_;
    double tileScale_ = 0;  // map points per view point of the tiles; 0: none
    MapType tileType_ = MapType::Standard;
    cg::Size tileViewSize_;
    cg::Size laidOutSize_;
    MapRect lastVisible_ = MapRectNull;
    std::uint64_t frame_ = 0;
    int baseDraws_ = 0;
    // Gesture state: the change began is told once, did-change at its end.
    MapPoint gestureCenter_;
    double gestureScale_ = 0;
};
using MapViewPtr = std::shared_ptr<MapView>;

}  // namespace mk
