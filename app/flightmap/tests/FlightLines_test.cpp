// The flight-line map: the position on the route, flying in full screen,
// the demonstration's rate buttons, the guards and the panels.

#include <cmath>

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "app/flightmap/NewFlightLinesController.h"
#include "app/flightmap/tests/FlightMapTestSupport.h"
#include "app/storage/LocalDataManager.h"
#include "ui/Label.h"

namespace flightmap_lines_test {

using namespace flightmap_testing;

class FlightLinesTest : public FlightMapTest {
protected:
    // Points along a meridian: 100 km and 300 km sections.
    static ns::Value route() {
        const double deg = 1 / 111.2;  // about a kilometre of latitude
        return ns::Value::array({ns::Value::dictionary({{"lat", 31.0}, {"lon", 118.0}, {"cityName", "南京"}}),
                                 ns::Value::dictionary({{"lat", 31.0 + 100 * deg}, {"lon", 118.0}}),
                                 ns::Value::dictionary({{"lat", 31.0 + 400 * deg}, {"lon", 118.0}, {"cityName", "济南"}})});
    }
    std::shared_ptr<NewFlightLinesController> open(const char* status, double progress, const ns::Value& points,
                                                   const ns::Value& flyTime = ns::Value("90")) {
        auto screen = NewFlightLinesController::create();
        screen->pointsArray = points;
        screen->startCity = LocalDataManager::getCityByCode("NKG");
        screen->endCity = LocalDataManager::getCityByCode("TNA");
        screen->flightStatusData = FlightStatusInfoModel::createWithData(ns::Value::dictionary(
            {{"flightNo", "MU5183"}, {"flightStatus", status}, {"flyTime", flyTime}, {"airlineCode", "MU"},
             {"flyDistance", "400"}, {"planeType", "A320"}, {"etd", "08:05"}, {"sta", "09:35"}}));
        screen->flyProgress = progress;
        show(screen);
        return screen;
    }
};

TEST_F(FlightLinesTest, ThePositionOnTheRoute) {
    auto half = open("到达", 0.5, route());
    EXPECT_NEAR(half->totalDistance(), 400000, 2000);
    EXPECT_EQ(half->selIndex(), 1);
    EXPECT_NEAR(half->percentInSection(), 1.0 / 3, 0.01);
    EXPECT_NEAR(half->coodFlyEnd().latitude, 31.0 + 200 / 111.2, 0.01);
    EXPECT_FALSE(half->ascButton());  // no rate buttons for an arrived flight
    auto end = open("到达", 1, route());
    EXPECT_EQ(end->selIndex(), 1);
    EXPECT_FLOAT_EQ(end->percentInSection(), 1);
    EXPECT_DOUBLE_EQ(end->coodFlyEnd().latitude, route()[2]["lat"].doubleValue());
    auto start = open("计划", 0, route());
    EXPECT_EQ(start->selIndex(), 0);
    EXPECT_DOUBLE_EQ(start->coodFlyEnd().latitude, 31.0);  // the demonstration starts at the departure
}

TEST_F(FlightLinesTest, BothEndsShowTheirCallouts) {
    auto screen = open("计划", 0.5, route());
    for (const auto& pin : {screen->beginAnnotation(), screen->endAnnotation()}) {
        ASSERT_TRUE(pin);
        auto v = screen->mapView()->viewForAnnotation(pin);
        ASSERT_TRUE(v);
        EXPECT_TRUE(v->canShowCallout() && v->isSelected());
    }
}

// The overview, as the screen opens and back from the full-screen map: both
// pins' titles lie inside the map, and the track shows each city (its name
// and point) whole or not at all, wherever the plane is.
TEST_F(FlightLinesTest, TheOverviewCutsNoCityName) {
    struct Case {
        const char* status;
        double progress;
    };
    for (const Case& c : {Case{"计划", 0.05}, Case{"计划", 0.45}, Case{"计划", 0.55}, Case{"到达", 0.6}, Case{"起飞", 0.5}}) {
        SCOPED_TRACE(std::string(c.status) + " " + std::to_string(c.progress));
        auto screen = open(c.status, c.progress, route());
        if (screen->isFullScreen()) {
            ui::testing::advance(3);
            screen->changeFloatInfoViewState();
        }
        ui::testing::advance(3);
        const auto& map = screen->mapView();
        for (const auto& [pin, name] : {std::pair{screen->beginAnnotation(), "南京"}, {screen->endAnnotation(), "济南"}}) {
            auto v = map->viewForAnnotation(pin);
            auto title = v ? ui::testing::findViewWithText(name, v.get()) : nullptr;
            ASSERT_TRUE(title) << name;
            const cg::Rect r = title->convertRectToView(title->bounds(), map.get());
            EXPECT_TRUE(cg::RectContainsRect(map->bounds(), r)) << name << " at " << r.origin.y;
        }
        const auto& track = screen->flyLineStateView();
        const double left = track->contentOffset().x, right = left + track->bounds().size.width;
        int names = 0;
        for (const auto& v : track->subviews()) {
            auto label = std::dynamic_pointer_cast<ui::Label>(v);
            if (!label || label->text().empty()) continue;
            ++names;
            const double width = label->sizeThatFits({1e6, 1e6}).width;
            const double mid = label->frame().origin.x + label->frame().size.width / 2;
            const double from = mid - width / 2, to = mid + width / 2;
            EXPECT_TRUE(to <= left || from >= right || (from >= left && to <= right))
                << label->text() << " " << from << "-" << to << " in " << left << "-" << right;
        }
        EXPECT_EQ(names, 2);
    }
}

TEST_F(FlightLinesTest, InTheAirItFliesInRealTime) {
    auto screen = open("起飞", 0.5, route());
    EXPECT_TRUE(screen->isFullScreen());
    EXPECT_EQ(screen->stepFactor(), 1);
    const mk::CoordinateSpan overview = screen->mapView()->region().span;
    ui::testing::advance(0.3);  // the panels move, the map centres on the plane
    ui::testing::advance(2.6);  // the plane glides to the map's centre
    ASSERT_TRUE(screen->isFlying());
    // The full screen shows the route on the map at the overview's scale.
    EXPECT_TRUE(screen->polyline());
    EXPECT_EQ(screen->mapView()->overlays().size(), 1u);
    EXPECT_NEAR(screen->mapView()->region().span.longitudeDelta / overview.longitudeDelta, 1, 0.05);
    EXPECT_NEAR(screen->mapView()->centerCoordinate().latitude, screen->coodFlyEnd().latitude, 0.01);
    const double lat0 = screen->mapView()->centerCoordinate().latitude;
    ui::testing::advance(60);
    // 300 km in 90 minutes' worth of sections: about 3.5 km a minute northwards.
    const double moved = (screen->mapView()->centerCoordinate().latitude - lat0) * 111.2;
    EXPECT_GT(moved, 2.0);
    EXPECT_LT(moved, 6.0);
    // Back to the overview: the timer stops, the line is back, the plane at its place.
    screen->changeFloatInfoViewState();
    ui::testing::advance(0.3);
    ui::testing::advance(2.6);
    EXPECT_FALSE(screen->isFlying());
    EXPECT_FALSE(screen->isFullScreen());
    EXPECT_TRUE(screen->polyline());
    EXPECT_EQ(screen->mapView()->overlays().size(), 1u);
}

TEST_F(FlightLinesTest, TheDemonstrationRateButtons) {
    auto screen = open("计划", 0, route());
    ASSERT_TRUE(screen->ascButton());
    EXPECT_EQ(screen->speedScale(), 1);
    EXPECT_FALSE(screen->descButton()->isEnabled());
    EXPECT_EQ(screen->stepFactor(), 200);  // a 568-point screen
    screen->ascButton()->sendActionsForControlEvents(ui::ControlEventTouchDown);
    EXPECT_EQ(screen->speedScale(), 2);
    EXPECT_TRUE(screen->ascButton()->isEnabled());
    EXPECT_TRUE(screen->descButton()->isEnabled());
    screen->ascButton()->sendActionsForControlEvents(ui::ControlEventTouchDown);
    EXPECT_EQ(screen->speedScale(), 4);
    EXPECT_FALSE(screen->ascButton()->isEnabled());
    EXPECT_EQ(screen->stepFactor(), 800);
    screen->descButton()->sendActionsForControlEvents(ui::ControlEventTouchDown);
    EXPECT_EQ(screen->speedScale(), 2);
    screen->descButton()->sendActionsForControlEvents(ui::ControlEventTouchDown);
    EXPECT_EQ(screen->speedScale(), 1);
    EXPECT_FALSE(screen->descButton()->isEnabled());

    // A tap on the map starts flying from the departure; the last section's end stops it.
    screen->fullScreenMap();
    ui::testing::advance(3.0);
    ASSERT_TRUE(screen->isFlying());
    ui::testing::advance(120);
    EXPECT_FALSE(screen->isFlying());
    EXPECT_EQ(screen->selIndex(), 1);
}

TEST_F(FlightLinesTest, RoutesThatCannotBeFlownShowTheOverview) {
    struct Case {
        const char* what;
        const char* status;
        double progress;
        ns::Value points, flyTime;
    };
    const ns::Value one = ns::Value::array({route()[0]});
    for (const Case& c : {Case{"one point", "起飞", 0.5, one, ns::Value("90")},
                          Case{"no point", "计划", 0, ns::Value::emptyArray(), ns::Value("90")},
                          Case{"no flight time", "起飞", 0.5, route(), ns::Value("0")},
                          Case{"flight time missing", "计划", 0.2, route(), ns::Value()},
                          Case{"share above 1", "起飞", 1.5, route(), ns::Value("90")},
                          Case{"in the air, nothing flown", "起飞", 0, route(), ns::Value("90")}}) {
        auto screen = open(c.status, c.progress, c.points, c.flyTime);
        EXPECT_FALSE(screen->canFly()) << c.what;
        screen->fullScreenMap();
        ui::testing::advance(3.0);
        EXPECT_FALSE(screen->isFullScreen()) << c.what;
        EXPECT_FALSE(screen->isFlying()) << c.what;
        EXPECT_FALSE(screen->ascButton()) << c.what;
    }
}

TEST_F(FlightLinesTest, ThePanels) {
    auto screen = open("计划", 0.5, route());
    auto texts = [&](const char* t) { return ui::testing::findViewWithText(t, screen->view().get()) != nullptr; };
    EXPECT_TRUE(texts("出发状态未知"));
    EXPECT_TRUE(texts("08:05"));  // no actual departure: the estimate
    EXPECT_TRUE(texts("09:35"));
    EXPECT_TRUE(texts("全程:400公里 1小时30分钟"));
    EXPECT_TRUE(texts("机型:A320"));
    EXPECT_TRUE(texts("--"));  // terminals and gate unknown
    // The track is at least four quarter-widths long and the plane icon sits at its share.
    const double w = screen->flyLineStateView()->bounds().size.width;
    EXPECT_GE(screen->flyLineStateView()->contentSize().width, w + 24 * w / 375);
    // The arrival time turns the strip to its second page.
    auto arrival = ui::testing::findViewsWithTag(2001, screen->view().get());
    ASSERT_EQ(arrival.size(), 1u);
    std::static_pointer_cast<ui::Control>(arrival[0])->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    ui::testing::advance(0.5);
    EXPECT_DOUBLE_EQ(screen->infoScrollView()->contentOffset().x, 320);
    EXPECT_NEAR(screen->cornerView()->frame().origin.x, 281 * 320.0 / 375, 0.01);
    // The tab enters full screen: the bottom band leaves the screen.
    screen->changeFloatInfoViewState();
    ui::testing::advance(0.3);
    EXPECT_TRUE(screen->isFullScreen());
    EXPECT_GE(screen->flyLineStateMainView()->frame().origin.y, screen->view()->bounds().size.height - 1);
}

}  // namespace flightmap_lines_test
