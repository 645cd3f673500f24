/*
 * Checks how a layer over a map turns trips into curved flight routes, city pins and a fitting map
 * region. The fixture makes the map first; its helper then builds the layer on it and adds it as a
 * subview. Tests feed in trips with city codes, or ready coordinates through setDegreesArray, and
 * read the geometry from the arcs that drawingPass returns, in screen points with y growing
 * downward.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ZelCore/Models/ActivityInfo.h"
#include "app/journeyentry/MapRouteLayerView.h"
#include "app/services/tests/ServicesTestSupport.h"
#include "mk/MapView.h"

namespace route_layer_test {

constexpr double kPi = std::numbers::pi;

ns::Value trip(const char* from, const char* to) {
    return ns::Value(std::static_pointer_cast<ns::Object>(ActivityInfo::createWithData(
        ns::Value::dictionary({{"deptCityCode", ns::Value(from)}, {"destCityCode", ns::Value(to)}}))));
}

// Ready coordinates skip the lookup of city codes, so a test can place a route anywhere.
ns::Value route(double bLat, double bLon, double eLat, double eLon, const char* b = "A", const char* e = "B") {
    return ns::Value::dictionary({{"beginLat", bLat}, {"beginLon", bLon}, {"beginCity", b},
                                  {"endLat", eLat},   {"endLon", eLon},   {"endCity", e}});
}

double dist(cg::Point a, cg::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

class RouteLayer : public services_testing::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        map = mk::MapView::createWithFrame(cg::Rect(0, 0, 320, 480));
        map->setRegion(mk::CoordinateRegionMake({32.07, 112.04}, mk::CoordinateSpanMake(12.8, 10.666667)));
    }
    std::shared_ptr<MapRouteLayerView> layer(const ns::Array& trips) {
        auto l = MapRouteLayerView::createWithTheMapView(map, trips);
        map->addSubview(l);
        return l;
    }
    std::shared_ptr<mk::MapView> map;
};

TEST_F(RouteLayer, TripsBecomeRoutesAndTheRegionFitsThem) {
    // ZZZ yields no route, so the middle trip is dropped and index 1 below is the trip from SHA to
    // CAN.
    auto l = layer({trip("PEK", "SHA"), trip("PEK", "ZZZ"), trip("SHA", "CAN")});
    ASSERT_EQ(l->degreesArray().asArray().size(), 2u);
    EXPECT_EQ(l->degreesArray()[0]["endCity"].stringValue(), "上海");
    EXPECT_FALSE(l->isUserInteractionEnabled());
    EXPECT_EQ(map->delegate(), std::static_pointer_cast<mk::MapViewDelegate>(l));
    const auto region = map->region();
    const double pekLat = l->degreesArray()[0]["beginLat"].doubleValue();
    const double canLat = l->degreesArray()[1]["endLat"].doubleValue();
    // Asks for a tenth of margin: with 39.9 and 23.1, the rounded latitudes used further down, the
    // span must reach 16.8 * 1.1 = 18.48 degrees. The 12.8 degrees from SetUp would fail.
    EXPECT_GE(region.span.latitudeDelta, (pekLat - canLat) * 1.1);
    // Every city in view, and the northernmost pin's head under the top edge.
    const double pekLon = l->degreesArray()[0]["beginLon"].doubleValue();
    const cg::Point pek = map->convertCoordinateToPoint({pekLat, pekLon}, map.get());
    const cg::Point can = map->convertCoordinateToPoint({canLat, l->degreesArray()[1]["endLon"].doubleValue()}, map.get());
    EXPECT_GE(pek.y, MapRouteLayerView::kPinHeight);
    EXPECT_LE(can.y, map->bounds().size.height);
    // The southern city must lie in the lowest 15 percent, from y = 408 on a height of 480, so a
    // region zoomed out too far fails as well.
    EXPECT_GE(can.y, map->bounds().size.height * 0.85);
}

TEST_F(RouteLayer, RoutesOutsideTheBoxLeaveTheRegion) {
    const auto before = map->region();
    auto l = MapRouteLayerView::createWithTheMapView(map, {});
    l->setDegreesArray(ns::Value::array({route(51.47, -0.45, 40.64, -73.78)}));
    EXPECT_FALSE(MapRouteLayerView::isInChinaBorders(l->degreesArray()[0]));
    EXPECT_TRUE(MapRouteLayerView::isInChinaBorders(route(39.9, 116.4, 31.2, 121.3)));
    EXPECT_NEAR(map->region().center.latitude, before.center.latitude, 1e-9);
}

TEST_F(RouteLayer, ARepeatedRouteNestsItsArcsAndTheEighthIsSkipped) {
    auto l = layer({});
    ns::Value routes = ns::Value::emptyArray();
    for (int i = 0; i < 9; ++i) routes.append(route(39.9, 116.4, 31.2, 121.3, "北京", "上海"));
    l->setDegreesArray(routes);
    const auto arcs = l->drawingPass();
    ASSERT_EQ(arcs.size(), 8u);  // the eighth cannot be formed
    const double chord = dist(arcs[0].start, arcs[0].end);
    // The radius grows by 0.75 of the chord with each repeat: 0.75, 1.5 and 2.25 chords. A larger
    // radius gives a flatter arc, which keeps the repeats apart.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(arcs[i].radius, 0.75 * (i + 1) * chord, 1e-6);
    EXPECT_EQ(arcs[6].count, 7);
    // A skipped route still uses up its number, so index 7 holds the ninth route. Its radius is
    // back at the first one's.
    EXPECT_EQ(arcs[7].count, 9);
    EXPECT_NEAR(arcs[7].radius, arcs[0].radius, 1e-6);
    for (const auto& a : arcs) {
        EXPECT_NEAR(dist(a.center, a.start), a.radius, 1e-6);
        EXPECT_NEAR(dist(a.center, a.end), a.radius, 1e-6);
        EXPECT_NEAR(dist(a.center, a.icon), a.radius, 1e-6);
    }
    // Two cities, two pins, once.
    EXPECT_EQ(map->annotations().size(), 2u);
    // A second pass stands for a redraw and must not add the pins again.
    l->drawingPass();
    EXPECT_EQ(map->annotations().size(), 2u);
    EXPECT_EQ(l->annotationSign(), 1);
}

TEST_F(RouteLayer, ARouteAndItsReverseBulgeToOppositeSides) {
    auto l = layer({});
    // 北京 to 广州 heads down the screen, the way back up.
    l->setDegreesArray(ns::Value::array({route(39.9, 116.4, 23.1, 113.3), route(23.1, 113.3, 39.9, 116.4)}));
    const auto arcs = l->drawingPass();
    ASSERT_EQ(arcs.size(), 2u);
    // The two routes share the default names A and B, yet each counts as a first one: swapped ends
    // are not a repeat.
    EXPECT_EQ(arcs[0].count, 1);
    EXPECT_EQ(arcs[1].count, 1);
    EXPECT_FALSE(arcs[0].red);
    EXPECT_TRUE(arcs[1].red);
    // Each bulges to the right of its way; so to opposite sides of the same chord.
    auto side = [](const MapRouteLayerView::Arc& a, cg::Point p) {
        // Cross product of the chord with the line from its start to p; the sign tells the side.
        // Both icons are measured against arcs[0], so a negative product means opposite sides.
        return (a.end.x - a.start.x) * (p.y - a.start.y) - (a.end.y - a.start.y) * (p.x - a.start.x);
    };
    EXPECT_LT(side(arcs[0], arcs[0].icon) * side(arcs[0], arcs[1].icon), 0);
}

TEST_F(RouteLayer, HeadingsAndDegenerateRoutes) {
    auto l = layer({});
    l->setDegreesArray(ns::Value::array({
        route(30, 110, 34, 110, "南", "北"),        // straight up the screen
        route(32, 114, 32, 110, "东", "西"),        // level, heading left
        route(32, 112, 32, 112, "同", "同"),        // a city to itself: no arc
        route(31, 111, 33, 113, "X", "北"),         // another city of the same name: one pin
    }));
    const auto arcs = l->drawingPass();
    // The route with equal ends has no chord and leaves no arc, but its city still gets a pin
    // below.
    ASSERT_EQ(arcs.size(), 3u);
    // Headings turn counterclockwise from the right although screen y grows downward: up is pi /
    // 2, left is pi.
    EXPECT_NEAR(arcs[0].heading, kPi / 2, 1e-6);
    EXPECT_NEAR(arcs[0].icon.y, (arcs[0].start.y + arcs[0].end.y) / 2, 1e-6);
    EXPECT_NEAR(arcs[1].heading, kPi, 1e-6);
    // Level: the centre above the chord, the plane straight below it.
    EXPECT_LT(arcs[1].center.y, arcs[1].start.y);
    EXPECT_NEAR(arcs[1].icon.x, arcs[1].center.x, 1e-6);
    EXPECT_FALSE(arcs[1].red);
    std::vector<std::string> cities;
    for (const ns::Value& p : l->annotationArray().asArray()) cities.push_back(p["city"].stringValue());
    // Eight route ends give six pins in order of first appearance. Names decide, so 北 at 33, 113
    // adds none after 北 at 34, 110.
    EXPECT_EQ(cities, (std::vector<std::string>{"南", "北", "东", "西", "同", "X"}));
    EXPECT_EQ(l->annotationArray()[0]["latitude"].stringValue(), "30.000000");
}

TEST_F(RouteLayer, HiddenWhileTheMapMovesAndPinsAsRedPinsWithCallouts) {
    auto l = layer({trip("PEK", "SHA")});
    // The arcs are in screen points and no longer fit while the region changes, so the layer hides
    // until the change ends.
    l->mapViewRegionWillChangeAnimated(*map, true);
    EXPECT_TRUE(l->isHidden());
    l->mapViewRegionDidChangeAnimated(*map, true);
    EXPECT_FALSE(l->isHidden());
    auto pin = mbAnnotationTest::create();
    pin->showTitle = "北京";
    auto view = l->mapViewViewForAnnotation(*map, pin);
    ASSERT_TRUE(view && *view);
    auto red = std::dynamic_pointer_cast<mk::PinAnnotationView>(*view);
    ASSERT_TRUE(red);
    EXPECT_EQ(red->pinColor(), mk::PinAnnotationColor::Red);
    EXPECT_TRUE(red->canShowCallout());
    EXPECT_TRUE(red->animatesDrop());
    EXPECT_EQ(red->reuseIdentifier(), MapRouteLayerView::kAnnotationIdentifier);
    EXPECT_EQ(pin->title(), std::optional<std::string>("北京"));
}

}  // namespace route_layer_test
