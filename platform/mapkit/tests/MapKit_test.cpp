#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "cg/Image.h"
#include "cl/Geodesic.h"
#include "mk/MapView.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace mapkit_test {

// A small plane pointing north-east.
ui::ImagePtr planeImage() {
    ui::GraphicsBeginImageContextWithOptions({22, 22}, false, 2);
    auto* ctx = ui::GraphicsGetCurrentContext();
    ctx->translateCTM(11, 11);
    ctx->rotateCTM(M_PI / 4);
    ctx->setFillColor(ui::Color::colorWithRed(1, 0.8, 0.2, 1));
    const double shape[][2] = {{0, -10}, {2, -4}, {9, 2}, {9, 4}, {2, 1}, {1.5, 7}, {4, 9}, {4, 10},
                               {0, 9},   {-4, 10}, {-4, 9}, {-1.5, 7}, {-2, 1}, {-9, 4}, {-9, 2}, {-2, -4}};
    ctx->beginPath();
    ctx->moveToPoint(shape[0][0], shape[0][1]);
    for (auto& p : shape) ctx->addLineToPoint(p[0], p[1]);
    ctx->closePath();
    ctx->fillPath();
    auto image = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    return image;
}

struct Recorder : mk::MapViewDelegate {
    std::vector<std::string> events;
    int planeViewsMade = 0;
    std::optional<mk::AnnotationViewPtr> mapViewViewForAnnotation(mk::MapView& map,
                                                                  const mk::AnnotationPtr& a) override {
        if (a->title() != "plane") return std::nullopt;
        auto view = map.dequeueReusableAnnotationViewWithIdentifier("plane");
        if (!view) {
            view = mk::AnnotationView::createWithAnnotation(a, "plane");
            view->setImage(planeImage());
            ++planeViewsMade;
        }
        return view;
    }
    std::optional<std::shared_ptr<mk::PolylineView>> overlayView;
    void mapViewRegionWillChangeAnimated(mk::MapView&, bool) override { events.push_back("will"); }
    void mapViewRegionDidChangeAnimated(mk::MapView&, bool) override { events.push_back("did"); }
    void mapViewDidSelectAnnotationView(mk::MapView&, const mk::AnnotationViewPtr& v) override {
        events.push_back("select " + v->annotation()->title().value_or(""));
    }
    void mapViewDidDeselectAnnotationView(mk::MapView&, const mk::AnnotationViewPtr& v) override {
        events.push_back("deselect " + v->annotation()->title().value_or(""));
    }
    std::optional<std::shared_ptr<mk::PolylineView>> mapViewViewForOverlay(mk::MapView&,
                                                                           const mk::PolylinePtr& p) override {
        auto v = mk::PolylineView::createWithPolyline(p);
        v->setStrokeColor(ui::Color::colorWithRed(0.9, 0.1, 0.1, 1));
        v->setLineWidth(3);
        v->setLineDashPattern({6, 4});
        overlayView = v;
        return v;
    }
};

mk::AnnotationPtr pin(double lat, double lon, std::string title) {
    auto a = std::make_shared<mk::PointAnnotation>();
    a->setCoordinate({lat, lon});
    a->setTitle(std::move(title));
    return a;
}

ui::WindowPtr keyWindow() {
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    return window;
}

void shot(const ui::View& v, const std::string& name) {
    if (const char* dir = std::getenv("ZEL_SHOTS_DIR"); dir && *dir) {
        EXPECT_TRUE(ui::testing::renderToPNG(v, std::string(dir) + "/" + name));
    }
}

TEST(MapGeometry, MapPointsAndRegionsRoundTrip) {
    struct Case {
        double lat, lon;
    } cases[] = {{0, 0}, {40.08, 116.58}, {31.14, 121.81}, {-33.9, 151.2}, {85.0, -179.9}};
    for (auto c : cases) {
        auto p = mk::MapPointForCoordinate({c.lat, c.lon});
        auto back = mk::CoordinateForMapPoint(p);
        EXPECT_NEAR(back.latitude, c.lat, 1e-9);
        EXPECT_NEAR(back.longitude, c.lon, 1e-9);
    }
    auto centre = mk::MapPointForCoordinate({0, 0});
    EXPECT_DOUBLE_EQ(centre.x, mk::kMapSizeWorldSide / 2);
    EXPECT_NEAR(centre.y, mk::kMapSizeWorldSide / 2, 1e-6);
    // A region and its map rectangle describe the same area.
    mk::CoordinateRegion r{{35, 110}, {20, 30}};
    auto rect = mk::MapRectForCoordinateRegion(r);
    auto again = mk::CoordinateRegionForMapRect(rect);
    EXPECT_NEAR(again.span.latitudeDelta, 20, 1e-9);
    EXPECT_NEAR(again.span.longitudeDelta, 30, 1e-9);
    EXPECT_NEAR(again.center.longitude, 110, 1e-9);
    EXPECT_TRUE(mk::MapRectContainsPoint(rect, mk::MapPointForCoordinate({35, 110})));
    EXPECT_FALSE(mk::MapRectContainsPoint(rect, mk::MapPointForCoordinate({50, 110})));
    // Mercator: the north half of the region is taller on the plane.
    EXPECT_GT(mk::MapPointForCoordinate({35, 110}).y - rect.origin.y,
              mk::MapRectGetMaxY(rect) - mk::MapPointForCoordinate({35, 110}).y);
    auto d = mk::CoordinateRegionMakeWithDistance({31.14, 121.81}, 100000, 100000);
    EXPECT_NEAR(d.span.latitudeDelta, 0.902, 0.01);
    EXPECT_NEAR(d.span.longitudeDelta, 1.05, 0.01);
}

TEST(MapView, RegionFitsTheViewAndConversionsGoBothWays) {
    auto map = mk::MapView::createWithFrame({0, 0, 320, 480});
    // Wider than the view's aspect: the width fits, the height grows.
    map->setRegion({{31.2, 121.5}, {1, 4}});
    auto got = map->region();
    EXPECT_NEAR(got.span.longitudeDelta, 4, 1e-6);
    EXPECT_GT(got.span.latitudeDelta, 1);
    EXPECT_NEAR(got.center.latitude, 31.2, 1e-6);
    EXPECT_NEAR(map->centerCoordinate().longitude, 121.5, 1e-9);
    for (double span : {60.0, 5.0, 0.2}) {
        map->setRegion({{35, 105}, {span, span}});
        auto p = map->convertCoordinateToPoint({35, 105}, map.get());
        EXPECT_NEAR(p.x, 160, 1e-6);
        EXPECT_NEAR(p.y, 240, 1e-6);
        auto c = map->convertPointToCoordinate({10, 20}, map.get());
        auto q = map->convertCoordinateToPoint(c, map.get());
        EXPECT_NEAR(q.x, 10, 1e-6);
        EXPECT_NEAR(q.y, 20, 1e-6);
        auto corner = map->convertPointToCoordinate({0, 0}, nullptr);
        EXPECT_NEAR(corner.longitude, 105 - map->region().span.longitudeDelta / 2, 1e-6);
    }
}

TEST(MapView, VisibleRectWithEdgePadding) {
    auto map = mk::MapView::createWithFrame({0, 0, 300, 400});
    auto a = mk::MapPointForCoordinate({40.08, 116.58}), b = mk::MapPointForCoordinate({31.14, 121.81});
    mk::MapRect r{{a.x, a.y}, {b.x - a.x, b.y - a.y}};
    map->setVisibleMapRect(r, ui::EdgeInsets{50, 20, 10, 40}, false);
    // Both ends lie inside the padded area, and the rectangle fills one side of it.
    auto pa = map->convertCoordinateToPoint({40.08, 116.58}, nullptr);
    auto pb = map->convertCoordinateToPoint({31.14, 121.81}, nullptr);
    EXPECT_GE(pa.x, 20 - 1e-6);
    EXPECT_GE(pa.y, 50 - 1e-6);
    EXPECT_LE(pb.x, 260 + 1e-6);
    EXPECT_LE(pb.y, 390 + 1e-6);
    EXPECT_TRUE(std::fabs(pb.x - pa.x - 240) < 1e-6 || std::fabs(pb.y - pa.y - 340) < 1e-6);
    EXPECT_NEAR((pa.x + pb.x) / 2, 20 + 120, 1e-6);
    EXPECT_NEAR((pa.y + pb.y) / 2, 50 + 170, 1e-6);
}

TEST(MapView, OneDidChangeForEachProgrammaticChange) {
    auto map = mk::MapView::createWithFrame({0, 0, 320, 480});
    auto rec = std::make_shared<Recorder>();
    map->setDelegate(rec);
    map->setRegion({{31, 121}, {2, 2}}, true);
    map->setCenterCoordinate({30, 120}, false);
    map->setVisibleMapRect(mk::MapRectMake(1e8, 1e8, 1e6, 1e6), true);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"will", "will", "will"}));
    ui::testing::advance(0.1);
    ui::testing::advance(0.1);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"will", "will", "will", "did", "did", "did"}));
}

TEST(MapView, SelectionByTapAndInCode) {
    auto window = keyWindow();
    auto map = mk::MapView::createWithFrame({0, 0, 320, 480});
    window->addSubview(map);
    auto rec = std::make_shared<Recorder>();
    map->setDelegate(rec);
    map->setRegion({{35, 119}, {12, 12}});
    auto bj = pin(40.08, 116.58, "北京"), sh = pin(31.14, 121.81, "上海");
    map->addAnnotations({bj, sh});
    ui::testing::advance(0.1);
    rec->events.clear();
    ASSERT_TRUE(map->viewForAnnotation(bj));

    ui::testing::tap(*map->viewForAnnotation(bj));
    ui::testing::advance(0.5);
    EXPECT_EQ(map->selectedAnnotations(), std::vector<mk::AnnotationPtr>{bj});
    EXPECT_TRUE(map->viewForAnnotation(bj)->isSelected());
    map->selectAnnotation(sh, true);
    EXPECT_EQ(map->selectedAnnotations(), std::vector<mk::AnnotationPtr>{sh});
    EXPECT_FALSE(map->viewForAnnotation(bj)->isSelected());
    ASSERT_TRUE(ui::testing::findViewWithText("上海", map.get()));
    map->deselectAnnotation(sh, false);
    // A tap on open sea selects nothing.
    map->selectAnnotation(bj);
    ui::testing::tapAt({300, 460});
    ui::testing::advance(0.5);
    EXPECT_TRUE(map->selectedAnnotations().empty());
    EXPECT_EQ(rec->events, (std::vector<std::string>{"select 北京", "deselect 北京", "select 上海", "deselect 上海",
                                                     "select 北京", "deselect 北京"}));

    // Removed views come back through their reuse identifier.
    auto p1 = pin(30, 120, "plane");
    map->addAnnotation(p1);
    auto v1 = map->viewForAnnotation(p1);
    map->removeAnnotations(map->annotations());
    EXPECT_TRUE(map->annotations().empty());
    EXPECT_TRUE(map->selectedAnnotations().empty());
    auto p2 = pin(31, 121, "plane");
    map->addAnnotation(p2);
    EXPECT_EQ(map->viewForAnnotation(p2), v1);
    EXPECT_EQ(v1->annotation(), p2);
    EXPECT_EQ(rec->planeViewsMade, 1);
    window->removeFromSuperview();
}

// Thousands of planes come and go: the order added is kept, a removed
// plane's view waits for reuse only while the pool is small, and the others
// are let go.
struct RecordedMap {
    ui::WindowPtr window = keyWindow();
    std::shared_ptr<mk::MapView> map = mk::MapView::createWithFrame({0, 0, 320, 480});
    std::shared_ptr<Recorder> rec = std::make_shared<Recorder>();
    RecordedMap() {
        window->addSubview(map);
        map->setDelegate(rec);
    }
    ~RecordedMap() { window->removeFromSuperview(); }
};

TEST(MapView, ManyAnnotationsKeepTheirOrderAndThePoolStaysSmall) {
    RecordedMap shown;
    auto& map = shown.map;
    std::vector<mk::AnnotationPtr> planes;
    for (int i = 0; i < 3000; ++i) planes.push_back(pin(30 + i * 0.001, 120, "plane"));
    map->addAnnotations(planes);
    map->addAnnotation(planes[5]);  // once only
    ASSERT_EQ(map->annotations(), planes);
    std::vector<std::weak_ptr<mk::AnnotationView>> views;
    for (const auto& p : planes) views.push_back(map->viewForAnnotation(p));

    std::vector<mk::AnnotationPtr> odd, even;
    for (std::size_t i = 0; i < planes.size(); ++i) (i % 2 ? odd : even).push_back(planes[i]);
    map->removeAnnotations(odd);
    EXPECT_EQ(map->annotations(), even);
    EXPECT_FALSE(map->viewForAnnotation(odd[0]));
    map->removeAnnotations(map->annotations());
    EXPECT_TRUE(map->annotations().empty());
    std::size_t alive = 0;
    for (const auto& v : views) alive += !v.expired();
    EXPECT_EQ(alive, mk::MapView::kMaxReusableViews);
}

// Views reused per flight, as the radar's planes have them.
struct PerFlight : mk::MapViewDelegate {
    int made = 0;
    std::optional<mk::AnnotationViewPtr> mapViewViewForAnnotation(mk::MapView& map,
                                                                  const mk::AnnotationPtr& a) override {
        const std::string id = a->title().value_or("");
        auto view = map.dequeueReusableAnnotationViewWithIdentifier(id);
        if (!view) {
            view = mk::AnnotationView::createWithAnnotation(a, id);
            view->setImage(planeImage());
            ++made;
        }
        return view;
    }
};

TEST(MapView, RemovedAnnotationsGoAndThePoolOfAllIdentifiersIsBounded) {
    RecordedMap shown;
    auto& map = shown.map;
    auto flights = std::make_shared<PerFlight>();
    map->setDelegate(flights);
    std::vector<mk::AnnotationPtr> planes;
    for (int i = 0; i < 400; ++i) planes.push_back(pin(30 + i * 0.001, 120, "ZV" + std::to_string(i)));
    map->addAnnotations(planes);
    std::vector<std::weak_ptr<mk::Annotation>> gone(planes.begin(), planes.end());
    std::vector<std::weak_ptr<mk::AnnotationView>> views;
    for (const auto& p : planes) views.push_back(map->viewForAnnotation(p));

    // Taken off between additions, the rest keep the order they were added in.
    std::vector<mk::AnnotationPtr> kept, late;
    for (std::size_t i = 0; i < planes.size(); ++i) {
        if (i % 3)
            map->removeAnnotation(planes[i]);
        else
            kept.push_back(planes[i]);
        if (i % 50 == 0) {
            late.push_back(pin(20, 110 + double(i) * 0.01, "late"));
            map->addAnnotation(late.back());
            views.push_back(map->viewForAnnotation(late.back()));
        }
    }
    kept.insert(kept.end(), late.begin(), late.end());
    EXPECT_TRUE(map->annotations() == kept);

    map->removeAnnotations(map->annotations());
    kept.clear();
    late.clear();
    planes.clear();
    for (const auto& g : gone) EXPECT_TRUE(g.expired());  // no view waiting for reuse holds its annotation
    std::size_t alive = 0;
    for (const auto& v : views) alive += !v.expired();
    EXPECT_EQ(alive, mk::MapView::kMaxReusableViewsInAll);

    // The flights shown last come back in their own views.
    const int made = flights->made;
    for (int i = 399; i > 399 - 10; --i) map->addAnnotation(pin(30, 120, "ZV" + std::to_string(i)));
    EXPECT_EQ(flights->made, made);
}

TEST(MapView, DragPansAndPinchZooms) {
    auto window = keyWindow();
    auto map = mk::MapView::createWithFrame({0, 0, 320, 480});
    window->addSubview(map);
    auto rec = std::make_shared<Recorder>();
    map->setDelegate(rec);
    map->setRegion({{35, 110}, {10, 10}});
    ui::testing::advance(0.1);
    auto before = map->visibleMapRect();
    rec->events.clear();
    ui::testing::drag({200, 200}, {100, 200});
    ui::testing::advance(0.2);
    auto after = map->visibleMapRect();
    EXPECT_GT(after.origin.x, before.origin.x);
    EXPECT_NEAR(after.origin.y, before.origin.y, before.size.height * 0.01);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"will", "did"}));
    ui::testing::pinch(*map, 50, 150);
    ui::testing::advance(0.2);
    EXPECT_LT(map->visibleMapRect().size.width, after.size.width * 0.5);
    map->setScrollEnabled(false);
    auto fixed = map->visibleMapRect();
    ui::testing::drag({200, 200}, {100, 300});
    ui::testing::advance(0.2);
    EXPECT_DOUBLE_EQ(map->visibleMapRect().origin.x, fixed.origin.x);
}

struct RendererDelegate : mk::MapViewDelegate {
    std::optional<std::shared_ptr<mk::OverlayPathRenderer>> mapViewRendererForOverlay(
        mk::MapView&, const mk::PolylinePtr& p) override {
        auto r = mk::PolylineRenderer::createWithPolyline(p);
        r->setStrokeColor(ui::Color::colorWithRed(0, 1, 0, 1));
        r->setLineWidth(10);
        return std::static_pointer_cast<mk::OverlayPathRenderer>(r);
    }
};

TEST(MapView, ARendererGivesThePolylineItsLook) {
    auto window = keyWindow();
    auto map = mk::MapView::createWithFrame({0, 0, 200, 200});
    window->addSubview(map);
    auto d = std::make_shared<RendererDelegate>();
    map->setDelegate(d);
    map->setRegion({{0, -30}, {10, 10}});  // open Atlantic
    const cl::LocationCoordinate2D line[] = {{0, -40}, {0, -20}};
    map->addOverlay(mk::Polyline::polylineWithCoordinates(line, 2));
    ui::testing::advance(0.1);
    auto image = ui::testing::renderImage(*map);
    ASSERT_TRUE(image && image->CGImage());
    double s = image->scale();
    auto on = image->CGImage()->pixelAt(std::size_t(100 * s), std::size_t(100 * s));
    auto off = image->CGImage()->pixelAt(std::size_t(100 * s), std::size_t(40 * s));
    EXPECT_GT(on.g, 200);
    EXPECT_LT(on.r, 60);
    EXPECT_LT(off.g, 230);
    EXPECT_GT(off.b, on.b);
    map->removeOverlays(map->overlays());
    EXPECT_TRUE(map->overlays().empty());
}

TEST(MapView, PicturesOfTheWorldChinaARouteAndARadar) {
    auto window = keyWindow();
    auto map = mk::MapView::createWithFrame({0, 0, 320, 480});
    window->addSubview(map);
    auto rec = std::make_shared<Recorder>();
    map->setDelegate(rec);
    ASSERT_FALSE(mk::MapData::shared().bands().empty());

    map->setRegion({{20, 0}, {140, 360}});
    ui::testing::advance(0.1);
    shot(*map, "map-world.png");
    map->setRegion({{35, 105}, {40, 45}});
    ui::testing::advance(0.1);
    int draws = map->baseDrawCount();
    shot(*map, "map-china.png");
    ui::testing::renderImage(*map);
    EXPECT_EQ(map->baseDrawCount(), draws) << "the base is drawn again without a change of region";

    // Beijing to Shanghai on the great circle, dashed.
    std::vector<cl::LocationCoordinate2D> route;
    auto line = cl::geodesicInverse({40.08, 116.58}, {31.14, 121.81});
    for (int i = 0; i <= 32; ++i)
        route.push_back(cl::geodesicDestination({40.08, 116.58}, line.initialAzimuth, line.distance * i / 32));
    auto poly = mk::Polyline::polylineWithCoordinates(route.data(), route.size());
    map->addOverlay(poly);
    ASSERT_TRUE(rec->overlayView && *rec->overlayView);
    EXPECT_EQ((*rec->overlayView)->style().lineDashPattern, (std::vector<double>{6, 4}));
    EXPECT_EQ(map->overlays().size(), 1u);
    map->addAnnotations({pin(40.08, 116.58, "北京"), pin(31.14, 121.81, "上海")});
    map->setVisibleMapRect(poly->boundingMapRect(), ui::EdgeInsets{60, 40, 60, 40}, false);
    map->selectAnnotation(map->annotations()[1]);
    ui::testing::advance(0.1);
    shot(*map, "map-route.png");

    map->removeOverlay(poly);
    map->removeAnnotations(map->annotations());
    map->setMapType(mk::MapType::Hybrid);
    map->setRegion(mk::CoordinateRegionMakeWithDistance({31.1434, 121.8052}, 100000, 100000));
    const double planes[][2] = {{31.3, 121.6}, {30.9, 122.1}, {31.0, 121.5}, {31.4, 122.2}};
    for (auto& p : planes) {
        auto a = pin(p[0], p[1], "plane");
        map->addAnnotation(a);
        auto v = map->viewForAnnotation(a);
        ASSERT_TRUE(v);
        v->setAlpha(0.8);
    }
    ui::testing::advance(0.1);
    shot(*map, "map-radar-pudong.png");
    window->removeFromSuperview();
}

}  // namespace mapkit_test

namespace mapkit_test {

std::vector<std::uint8_t> pixelsOf(const ui::View& v) {
    auto image = ui::testing::renderImage(v);
    return image && image->CGImage() ? image->CGImage()->copyRGBA() : std::vector<std::uint8_t>{};
}

// Pixels whose channels differ by more than tol.
std::size_t differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int tol) {
    std::size_t n = 0;
    for (std::size_t i = 0; i + 3 < std::min(a.size(), b.size()); i += 4)
        for (int c = 0; c < 4; ++c)
            if (std::abs(int(a[i + c]) - int(b[i + c])) > tol) {
                ++n;
                break;
            }
    return n;
}

// The base drawn from tiles is the base drawn anew, both on the tiles' pixel
// grid (at the world view, China, an airport and in the hybrid colours), and
// a view between two pixels of the grid is the same picture moved by under
// half a pixel.
TEST(MapView, TheTiledBaseLooksLikeAFreshDraw) {
    auto window = keyWindow();
    auto tiled = mk::MapView::createWithFrame({0, 0, 320, 480});
    auto fresh = mk::MapView::createWithFrame({0, 0, 320, 480});
    fresh->setCachesBase(false);
    window->addSubview(tiled);
    window->addSubview(fresh);
    struct Case {
        const char* name;
        mk::CoordinateRegion region;
        mk::MapType type;
    };
    const Case cases[] = {{"world", {{20, 0}, {140, 360}}, mk::MapType::Standard},
                          {"china", {{35, 105}, {40, 45}}, mk::MapType::Standard},
                          {"east china", {{31, 118}, {8, 8}}, mk::MapType::Standard},
                          {"pudong", mk::CoordinateRegionMakeWithDistance({31.1434, 121.8052}, 60000, 60000),
                           mk::MapType::Hybrid}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto* map : {tiled.get(), fresh.get()}) {
            map->setMapType(c.type);
            map->setRegion(c.region);
        }
        // Onto the tiles' grid: the origin a whole number of tile pixels.
        ui::testing::advance(0.1);
        pixelsOf(*tiled);
        auto r = tiled->visibleMapRect();
        const double unit = r.size.width / 320 / 2;
        const mk::MapPoint mid{r.origin.x + r.size.width / 2 + std::round(r.origin.x / unit) * unit - r.origin.x,
                               r.origin.y + r.size.height / 2 + std::round(r.origin.y / unit) * unit - r.origin.y};
        for (auto* map : {tiled.get(), fresh.get()}) map->setCenterCoordinate(mk::CoordinateForMapPoint(mid));
        ui::testing::advance(0.1);
        const auto a = pixelsOf(*tiled), b = pixelsOf(*fresh);
        ASSERT_FALSE(a.empty());
        ASSERT_EQ(a.size(), b.size());
        EXPECT_LE(differing(a, b, 2), a.size() / 4 / 1000) << "more than one pixel in a thousand differs";
        // Half a tile pixel off the grid: only the edges of lines and coasts move.
        for (auto* map : {tiled.get(), fresh.get()})
            map->setCenterCoordinate(mk::CoordinateForMapPoint({mid.x + unit / 2, mid.y + unit / 2}));
        ui::testing::advance(0.1);
        const auto c2 = pixelsOf(*tiled), d2 = pixelsOf(*fresh);
        EXPECT_LE(differing(c2, d2, 48), c2.size() / 4 / 20) << "more than one pixel in twenty differs";
    }
    window->removeFromSuperview();
}

// Panning draws only the tiles that come into view (and one around it a
// moving frame); zooming a little shows the tiles scaled; another zoom band,
// type or size draws them anew.
TEST(MapView, BaseTilesAreKeptWithinAZoomBandAndDroppedOutsideIt) {
    auto window = keyWindow();
    auto map = mk::MapView::createWithFrame({0, 0, 320, 480});
    window->addSubview(map);
    map->setRegion({{35, 105}, {40, 45}});
    ui::testing::advance(0.1);
    pixelsOf(*map);
    const int first = map->baseDrawCount();
    const auto inView = map->baseTileCount();
    EXPECT_GE(inView, 6u);
    EXPECT_EQ(first, int(inView));

    auto moveBy = [&](double dx, double dy) {
        map->setCenterCoordinate(map->convertPointToCoordinate({160 + dx, 240 + dy}, map.get()));
        ui::testing::advance(0.1);
        pixelsOf(*map);
    };
    moveBy(20, 0);
    const int afterPan = map->baseDrawCount() - first;
    EXPECT_LE(afterPan, int(inView) / 2) << "a pan of 20 points redrew most of the tiles";
    // Back again: the tiles are there (one more around the view may come, as in any moving frame).
    moveBy(-20, 0);
    EXPECT_LE(map->baseDrawCount() - first, afterPan + 1) << "tiles shown a moment ago were drawn again";
    const int shown = map->baseDrawCount();

    const auto region = map->region();
    map->setRegion({region.center, {region.span.latitudeDelta / 1.1, region.span.longitudeDelta / 1.1}});
    ui::testing::advance(0.1);
    pixelsOf(*map);
    EXPECT_LE(map->baseDrawCount() - shown, 1) << "zooming in by 10 % drew tiles";

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"zoomed in twice", [&] { map->setRegion({region.center, {region.span.latitudeDelta / 2, region.span.longitudeDelta / 2}}); }},
        {"hybrid", [&] { map->setMapType(mk::MapType::Hybrid); }},
        {"resized", [&] { map->setFrame({0, 0, 300, 480}); }},
    };
    for (const auto& c : changes) {
        const int before = map->baseDrawCount();
        c.apply();
        ui::testing::advance(0.1);
        pixelsOf(*map);
        EXPECT_GE(map->baseDrawCount() - before, int(map->baseTileCount())) << c.name;
        EXPECT_LE(map->baseTileCount(), inView + 4) << c.name << ": the old tiles are kept";
    }
    window->removeFromSuperview();
}

// A zoom level's lines are simplified within a third of a pixel there: every
// point left out lies that close to the kept line, and each line keeps its ends.
// Land and sea where they are, in views whose edges the continents' rings
// cross on every side (the rings are cut to the view before they are filled).
TEST(MapData, LandAndSeaWhereTheyAre) {
    struct Place {
        const char* name;
        cl::LocationCoordinate2D at;
        bool land;
    };
    struct View {
        mk::CoordinateRegion region;
        std::vector<Place> places;
    } views[] = {
        {{{35, 105}, {40, 40}},
         {{"Xi'an", {34.3, 108.9}, true},
          {"Lanzhou", {36.1, 103.8}, true},
          {"Ulaanbaatar", {47.9, 106.9}, true},
          {"the Yellow Sea", {35.0, 123.5}, false},
          {"the South China Sea", {15.0, 115.0}, false}}},
        {{{20, 0}, {140, 360}},
         {{"the Sahara", {28, 3}, true},
          {"Siberia", {62, 100}, true},
          {"Brazil", {-10, -55}, true},
          {"the Atlantic", {25, -40}, false},
          {"the Indian Ocean", {-20, 80}, false}}},
    };
    const auto& data = mk::MapData::shared();
    for (const auto& v : views) {
        mk::MapRect r = mk::MapRectForCoordinateRegion(v.region);
        const double scale = std::max(r.size.width / 320, r.size.height / 568);
        r = {{r.origin.x + r.size.width / 2 - 160 * scale, r.origin.y + r.size.height / 2 - 284 * scale},
             {320 * scale, 568 * scale}};
        ui::GraphicsBeginImageContextWithOptions({320, 568}, true, 2);
        data.drawBase(*ui::GraphicsGetCurrentContext(), r, 320, 568, 2, mk::MapType::Standard);
        auto image = ui::GraphicsGetImageFromCurrentImageContext();
        ui::GraphicsEndImageContext();
        ASSERT_TRUE(image);
        for (const auto& p : v.places) {
            const mk::MapPoint m = mk::MapPointForCoordinate(p.at);
            const auto px = image->CGImage()->pixelAt(std::size_t((m.x - r.origin.x) / scale * 2),
                                                     std::size_t((m.y - r.origin.y) / scale * 2));
            // Land is a light sand (red 245), the sea a light blue (red 171).
            EXPECT_EQ(px.r > 210, p.land) << p.name << ": red " << int(px.r);
        }
    }
}

TEST(MapData, SimplifiedLinesStayWithinAThirdOfAPixel) {
    const auto& data = mk::MapData::shared();
    ASSERT_FALSE(data.bands().empty());
    const int level = 15;  // China on a phone
    const double tolerance = std::ldexp(1.0, level) / 3;
    const auto& band = data.bands()[0];
    const auto& lines = data.linesFor(0, level);
    std::size_t before = 0, after = 0;
    for (int layer = 1; layer < 4; ++layer) {
        for (std::size_t t = 0; t < band.tiles.size(); ++t) {
            const auto& parts = band.tiles[t].layers[layer];
            ASSERT_EQ(lines.tiles[layer][t].size(), parts.size());
            for (std::size_t k = 0; k < parts.size(); ++k) {
                const auto& whole = parts[k];
                const auto& kept = lines.tiles[layer][t][k];
                before += whole.count;
                after += kept.count;
                if (whole.count == 0) continue;
                const mk::MapPoint* p = band.points.data() + whole.begin;
                const mk::MapPoint* q = lines.points.data() + kept.begin;
                ASSERT_GE(kept.count, std::min<std::uint32_t>(whole.count, 2));
                EXPECT_EQ(p[0].x, q[0].x);
                EXPECT_EQ(p[whole.count - 1].y, q[kept.count - 1].y);
                // Each original point near some kept segment (checked on a sample of lines).
                if (k % 16) continue;
                for (std::uint32_t i = 0; i < whole.count; ++i) {
                    double best = 1e300;
                    for (std::uint32_t j = 0; j + 1 < kept.count; ++j) {
                        const double dx = q[j + 1].x - q[j].x, dy = q[j + 1].y - q[j].y;
                        const double len2 = dx * dx + dy * dy;
                        double u = len2 > 0 ? ((p[i].x - q[j].x) * dx + (p[i].y - q[j].y) * dy) / len2 : 0;
                        u = std::clamp(u, 0.0, 1.0);
                        best = std::min(best, std::hypot(p[i].x - q[j].x - u * dx, p[i].y - q[j].y - u * dy));
                    }
                    if (kept.count == 1) best = std::hypot(p[i].x - q[0].x, p[i].y - q[0].y);
                    ASSERT_LE(best, tolerance * 1.001) << "layer " << layer << " tile " << t;
                }
            }
        }
    }
    EXPECT_LT(after, before);
    EXPECT_GE(data.simplifiedLevels(), 1u);
}

}  // namespace mapkit_test
