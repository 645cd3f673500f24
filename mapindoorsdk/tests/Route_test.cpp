// The route graph and the route layer: costs, ties, snapping, the points of
// a found route, and PEK T3's route from check-in to gate C19 drawn as red
// arrowheads on the floors it crosses.
#include <gtest/gtest.h>

#include "IndoorTestSupport.h"
#include "mapindoorsdk/api/SWBuilding.h"
#include "mapindoorsdk/api/SWFloor.h"
#include "mapindoorsdk/api/SWGeometry.h"
#include "mapindoorsdk/api/sMapProjection.h"
#include "mapindoorsdk/engine/LayerRoute.h"
#include "mapindoorsdk/engine/Map.h"
#include "mapindoorsdk/engine/Routing.h"

namespace indoor_test {

using indoor::RouteLink;
using indoor::RoutePoint;
using indoor::Routing;

inline RouteLink link(int from, int to, float cost, RoutePoint a, RoutePoint b) { return {from, to, cost, a, b}; }

inline std::vector<std::pair<double, double>> xy(const std::vector<RoutePoint>& points) {
    std::vector<std::pair<double, double>> out;
    for (const auto& p : points) out.push_back({p.longitude, p.latitude});
    return out;
}

class RoutingTest : public ::testing::Test {
protected:
    void TearDown() override { Routing::clearNetwork(); }
    Routing routing;
};

// Two ways from node 1 to node 3: along 1-2-3 (12 + 12) or 1-4-3 (12.7 and
// 12.2 count 12 each): a tie, and the way relaxed first keeps node 3.
TEST_F(RoutingTest, WholeLinkCostsAndTies) {
    const std::vector<RouteLink> links = {
        link(1, 2, 12, {0, 0, 0}, {1, 0, 0}),     link(2, 3, 12, {1, 0, 0}, {2, 0, 0}),
        link(1, 4, 12.7f, {0, 0, 0}, {0, 1, 0}),  link(4, 3, 12.2f, {0, 1, 0}, {2, 0, 0}),
        link(3, 5, 1, {2, 0, 0}, {3, 0, 0}),
    };
    routing.LoadLinks(links.data(), int(links.size()));
    EXPECT_EQ(Routing::nodeCount(), 5);
    const auto route = routing.FindRoute({0, -0.1, 0}, {3, 0.1, 0});
    // start, its foot on 1-2, then 2, 3 (collinear on one floor: only the ends of the run stay), the foot, the end.
    EXPECT_EQ(xy(route), (std::vector<std::pair<double, double>>{{0, -0.1}, {0, 0}, {3, 0}, {3, 0.1}}));
}

// Between two nodes joined twice (20, then 5) the search uses 5 and the
// geometry of the first link.
TEST_F(RoutingTest, TheNewestOfTwoLinksGivesTheCostTheFirstTheGeometry) {
    const std::vector<RouteLink> links = {
        link(1, 2, 1, {0, 0, 0}, {1, 0, 0}),
        link(2, 3, 20, {1, 0, 0}, {1, 5, 0}),
        link(2, 3, 5, {1, 0, 0}, {9, 9, 0}),
        link(2, 4, 10, {1, 0, 0}, {5, 0, 0}),
        link(4, 3, 1, {5, 0, 0}, {1, 5, 0}),
        link(3, 6, 1, {1, 5, 0}, {2, 6, 0}),
    };
    routing.LoadLinks(links.data(), int(links.size()));
    const auto route = routing.FindRoute({0, 0, 0}, {2, 6, 0});
    ASSERT_GE(route.size(), 3u);
    // Through 2-3 directly (5 < 10 + 1), drawn with the first link's end (1, 5).
    bool through = false;
    for (const auto& p : route) through |= p.longitude == 1 && p.latitude == 5;
    EXPECT_TRUE(through);
    for (const auto& p : route) EXPECT_FALSE(p.longitude == 5 && p.latitude == 0);
}

TEST_F(RoutingTest, NoRouteCases) {
    const std::vector<RouteLink> links = {
        link(1, 2, 5, {0, 0, 0}, {10, 0, 0}),
        link(3, 4, 5, {0, 5, 0}, {10, 5, 0}),  // not joined to 1-2
        link(0, 7, 5, {0, 9, 0}, {10, 9, 0}),  // an id below 1 has no place
    };
    routing.LoadLinks(links.data(), int(links.size()));
    EXPECT_EQ(Routing::links().size(), 2u);
    EXPECT_TRUE(routing.FindRoute({1, 0.1, 0}, {8, -0.1, 0}).empty());  // both on the same link
    EXPECT_TRUE(routing.FindRoute({1, 0.1, 0}, {8, 5.1, 0}).empty());   // unreachable
    EXPECT_TRUE(routing.FindRoute({1, 0.1, 1}, {8, 5.1, 0}).empty());   // no link on floor 1
}

TEST(RouteSimplify, CollinearPointsOnOneFloorCollapse) {
    using P = RoutePoint;
    EXPECT_EQ(indoor::simplifyRoute({P{0, 0, 1}, P{1, 0, 1}, P{2, 0, 1}}).size(), 2u);
    EXPECT_EQ(indoor::simplifyRoute({P{0, 0, 1}, P{1, 0, 2}, P{2, 0, 1}}).size(), 3u);
    EXPECT_EQ(indoor::simplifyRoute({P{0, 0, 1}, P{1, 0, 1}, P{1, 0, 1}, P{1, 1, 1}}).size(), 3u);
    double d = 0;
    const auto foot = indoor::footPoint({5, 3, 0}, {0, 0, 0}, {10, 0, 0}, &d);
    EXPECT_EQ(foot.longitude, 5);
    EXPECT_EQ(d, 3);
    EXPECT_EQ(indoor::footPoint({-5, 3, 0}, {0, 0, 0}, {10, 0, 0}, &d).longitude, 0);
    EXPECT_EQ(indoor::footPoint({15, 3, 0}, {0, 0, 0}, {10, 0, 0}, &d).longitude, 10);
}

namespace {

int redPixels(const cg::ImageRef& image) {
    int n = 0;
    if (!image) return 0;
    for (std::size_t y = 0; y < image->height(); ++y)
        for (std::size_t x = 0; x < image->width(); ++x) {
            const auto p = image->pixelAt(x, y);
            n += p.r > 200 && p.g < 60 && p.b < 60;
        }
    return n;
}

}  // namespace

// PEK T3's network: check-in counter A (F3) to gate C19 (F2) by the
// escalator; arrows on F3 and F2, none on F1. Changing floors through the
// building keeps the route; through the view it clears it.
TEST_F(MapViewTest, RouteFromCheckInToGateC19) {
    ASSERT_TRUE(open(terminalFolder("PEK_T3")));
    auto building = view->sMapGetCurBuilding();
    ASSERT_TRUE(building);
    auto find = [&](const std::string& name, long floor) {
        auto f = building->GetFloorByNum(floor);
        const long n = f->PoiSearchCount(name, "");
        auto page = f->PoiSearch(name, "", 0, n - 1);
        return page ? page->PoiList[0][f->GetFloorName()][0] : ns::Value();
    };
    const ns::Value counter = find("值机柜台A", 2), gate = find("登机口C19", 1);
    ASSERT_TRUE(counter["x"].isNumber());
    ASSERT_TRUE(gate["x"].isNumber());
    ASSERT_GT(indoor::Routing::links().size(), 20u);

    view->sMapChangeFloor(0, 2);
    frame();
    const int before = redPixels(pixels());
    std::vector<RoutePoint> points;
    const int n = indoor::appSearchRoute(2, 1, &points, counter["x"].doubleValue(), counter["y"].doubleValue(),
                                         gate["x"].doubleValue(), gate["y"].doubleValue());
    ASSERT_GT(n, 4);
    EXPECT_EQ(points.front().floor, 2);
    EXPECT_EQ(points.back().floor, 1);
    EXPECT_EQ(view->sMapSearchRoute(2, counter["x"].doubleValue(), counter["y"].doubleValue(), 1,
                                    gate["x"].doubleValue(), gate["y"].doubleValue(), 0),
              n);
    frame();
    shot("pek-t3-route-f3");
    EXPECT_GT(redPixels(pixels()) - before, 200);

    building->SetCurFloorNum(1);
    frame();
    shot("pek-t3-route-f2");
    const int onF2 = redPixels(pixels());
    building->SetCurFloorNum(0);
    frame();
    const int onF1 = redPixels(pixels());
    EXPECT_GT(onF2 - onF1, 200);

    // The view's floor change clears the overlay and with it the route.
    view->sMapChangeFloor(0, 1);
    frame();
    EXPECT_LT(redPixels(pixels()), onF2 - 200);
    // A search that finds nothing (both ends by the same gate) leaves no route drawn.
    indoor::appSearchRoute(2, 1, nullptr, counter["x"].doubleValue(), counter["y"].doubleValue(),
                           gate["x"].doubleValue(), gate["y"].doubleValue());
    building->SetCurFloorNum(1);
    frame();
    EXPECT_GT(redPixels(pixels()), onF2 - 50);
    EXPECT_EQ(indoor::appSearchRoute(1, 1, nullptr, gate["x"].doubleValue(), gate["y"].doubleValue(),
                                     gate["x"].doubleValue(), gate["y"].doubleValue()),
              0);
    frame();
    EXPECT_LT(redPixels(pixels()), onF2 - 200);
}

}  // namespace indoor_test

namespace indoor_test {

// Every terminal's network leads from its first baggage belt on F1 up to a
// gate on F2, whatever the shape of its piers.
TEST_F(MapViewTest, EveryTerminalRoutesFromTheBeltsToAGate) {
    const std::pair<const char*, const char*> cases[] = {
        {"PEK_T1", "B12"}, {"PEK_T1", "18"}, {"PEK_T2", "B31"}, {"CAN_T1", "A108"}, {"CAN_T1", "A116"},
        {"CKG_T2", "38"},  {"HGH_T3", "312"}, {"XIY_T3", "118"}, {"KMG_T1", "26"}, {"CSX_T1", "6"},
        {"CSX_T2", "B20"}, {"CSX_T2", "B16"},
    };
    for (const auto& [folder, gateName] : cases) {
        SCOPED_TRACE(std::string(folder) + " " + gateName);
        ASSERT_TRUE(open(terminalFolder(folder)));
        auto building = view->sMapGetCurBuilding();
        auto belt = building->GetFloorByNum(0)->PoiSearch("行李提取1", "100140", 0, 0);
        auto gate = building->GetFloorByNum(1)->PoiSearch(std::string("登机口") + gateName, "100110", 0, 0);
        ASSERT_TRUE(belt && gate);
        const ns::Value& b = belt->PoiList[0]["F1"][0];
        const ns::Value& g = gate->PoiList[0]["F2"][0];
        std::vector<indoor::RoutePoint> route;
        EXPECT_GT(indoor::appSearchRoute(0, 1, &route, b["x"].doubleValue(), b["y"].doubleValue(), g["x"].doubleValue(),
                                         g["y"].doubleValue()),
                  3u);
        ASSERT_FALSE(route.empty());
        EXPECT_EQ(route.front().floor, 0);
        EXPECT_EQ(route.back().floor, 1);
        // It ends by the gate: the gate's point stands by the pier's walkway.
        double gx = 0, gy = 0, ex = 0, ey = 0;
        indoor::appLonLatToLocal(g["x"].doubleValue(), g["y"].doubleValue(), &gx, &gy);
        indoor::appLonLatToLocal(route.back().longitude, route.back().latitude, &ex, &ey);
        EXPECT_LT(std::hypot(gx - ex, gy - ey), 25);
    }
}

// A mark added at gate C19's pixel stands there: the pin's red under it.
TEST_F(MapViewTest, AMarkStandsOnItsPoint) {
    ASSERT_TRUE(open(terminalFolder("PEK_T3")));
    auto building = view->sMapGetCurBuilding();
    auto page = building->GetFloorByNum(1)->PoiSearch("登机口C19", "100110", 0, 0);
    ASSERT_TRUE(page);
    const ns::Value& gate = page->PoiList[0]["F2"][0];
    const cg::Point at = sMapProjection::TransformLonlatToScreen(gate["x"].doubleValue(), gate["y"].doubleValue());
    const int before = redPixels(pixels());
    auto mark = SWMark::create();
    mark->ImageName = "mark.png";
    mark->xPos = at.x;
    mark->yPos = at.y;
    mark->Text = gate["name"].stringValue();
    view->sMapAddMark(*mark);
    frame();
    shot("pek-t3-mark-c19");
    EXPECT_GT(redPixels(pixels()) - before, 100);
    // The pin stands on its point: red just above it.
    int red = 0;
    for (int dy = -40; dy <= 0; ++dy)
        for (int dx = -10; dx <= 10; ++dx) {
            const Rgba c = this->at(int(at.x) + dx, int(at.y) + dy);
            red += c.r > 200 && c.g < 80 && c.b < 80;
        }
    EXPECT_GT(red, 40);
}

}  // namespace indoor_test
