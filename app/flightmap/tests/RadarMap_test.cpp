// The radar map: opening on the home airport, the refresh cycle, the merge
// of area and pair replies, the path of one flight and the selection.

#include <cmath>

#include "app/flightmap/FlightPathViewController.h"
#include "app/flightmap/tests/FlightMapTestSupport.h"
#include "app/storage/LocalDataManager.h"
#include "ns/UserDefaults.h"

namespace flightmap_radar_test {

using namespace flightmap_testing;

class RadarMapTest : public FlightMapTest {
protected:
    std::shared_ptr<FlightPathViewController> open() {
        auto map = FlightPathViewController::create();
        show(map);
        return map;
    }
    static ns::Value path(const std::string& no, const ns::Array& points) {
        return envelope(ns::Value::dictionary({{"flightNo", no},
                                               {"airlineCode", "CA"},
                                               {"airlineName", "中国国航"},
                                               {"departureAirport", "PEK"},
                                               {"arrivalAirport", "SHA"},
                                               {"status", "起飞"},
                                               {"flightTime", 125},
                                               {"flightProcess", 0.5},
                                               {"flightPath", ns::Value(points)}}));
    }
    // Answers the last by-number call.
    void answerPath(const ns::Value& reply) {
        for (long i = static_cast<long>(calls.size()) - 1; i >= 0; --i)
            if (calls[static_cast<std::size_t>(i)].api == 338) return answer(reply, i);
        FAIL() << "no call 338";
    }
    void answerArea(const ns::Value& reply) {
        for (long i = static_cast<long>(calls.size()) - 1; i >= 0; --i)
            if (calls[static_cast<std::size_t>(i)].api == 336) return answer(reply, i);
        FAIL() << "no call 336";
    }
};

TEST_F(RadarMapTest, OpensOnTheHomeAirportAndRefreshes) {
    auto map = open();
    // No "historyAirport": PEK, 1.5 by 0.75 degrees, one pin there.
    auto pek = LocalDataManager::getCityByCode("PEK");
    const auto c = map->mapView->region().center;
    EXPECT_NEAR(c.latitude, std::stof(*pek->y), 1e-4);
    EXPECT_NEAR(c.longitude, std::stof(*pek->x), 1e-4);
    ASSERT_EQ(map->mapView->annotations().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<AirportAnnotation>(map->mapView->annotations()[0]));
    EXPECT_EQ(map->radarMapStatusMgr->status(), 1);
    EXPECT_EQ(map->radarMapStatusMgr->airportPlansView->textLabel()->text(), "当前屏幕内有0架飞机");

    // The first area request at once, with the region's four edges.
    ASSERT_GE(count(336), 1);
    const auto& first = calls[0];
    EXPECT_EQ(first.api, 336);
    EXPECT_EQ(first.loadingType, 0);
    const auto r = map->mapView->region();
    const std::string west = first.params["longitude1"].asString();
    EXPECT_EQ(west.size() - west.find('.') - 1, 6u);  // "%f"
    EXPECT_NEAR(first.params["latitude1"].doubleValue(), r.center.latitude + r.span.latitudeDelta / 2, 1e-5);
    EXPECT_NEAR(first.params["longitude2"].doubleValue(), r.center.longitude + r.span.longitudeDelta / 2, 1e-5);
    // The region change of the opening (debounced), 3 s after load, then every 30 s.
    calls.clear();
    ui::testing::advance(3.0);
    EXPECT_EQ(count(336), 2);
    ui::testing::advance(30.0);
    EXPECT_EQ(count(336), 3);
}

// A drag changes the region many times: one area request once it rests.
TEST_F(RadarMapTest, ADragAsksForItsAreaOnceItRests) {
    auto map = open();
    ui::testing::advance(3.5);  // past the opening's requests
    calls.clear();
    auto region = map->mapView->region();
    for (int step = 0; step < 10; ++step) {
        region.center.longitude += 0.02;
        map->mapView->setRegion(region);
        ui::testing::advance(0.1);
    }
    EXPECT_EQ(count(336), 0);
    ui::testing::advance(0.6);
    ASSERT_EQ(count(336), 1);
    const auto r = map->mapView->region();
    EXPECT_NEAR(calls.back().params["longitude2"].doubleValue(), r.center.longitude + r.span.longitudeDelta / 2, 1e-5);
}

TEST_F(RadarMapTest, AreaRepliesMergeOnlyNewerSamples) {
    auto map = open();
    const auto home = map->mapView->region().center;
    const double lat = home.latitude, lon = home.longitude;
    answerArea(planes({flight("CA1501", {point(1000, lat, lon), point(31000, lat + 0.1, lon), point(61000, lat + 0.2, lon)})}));
    ASSERT_EQ(map->dictAnnotations.count("CA1501"), 1u);
    auto plane = map->dictAnnotations["CA1501"];
    EXPECT_NEAR(plane->coordinate().latitude, lat, 1e-3);  // placed at the first point, just set off
    EXPECT_EQ(map->dictLastUpdateTime["CA1501"]->time, 61000);
    EXPECT_EQ(map->radarMapStatusMgr->airportPlansView->textLabel()->text(), "当前屏幕内有1架飞机");
    ui::testing::advance(30.0);
    EXPECT_NEAR(plane->coordinate().latitude, lat + 0.1, 1e-3);

    // Repeated points are not queued again; only 91000 is.
    answerArea(planes({flight("CA1501", {point(31000, lat + 0.1, lon), point(61000, lat + 0.2, lon),
                                         point(91000, lat + 0.3, lon)})}));
    EXPECT_EQ(plane->flightInfo->planePositionList.size(), 2u);  // 61000 (the next leg's start), 91000
    EXPECT_EQ(plane->flightInfo->planePositionList.back()->time, 91000);
    // A list ending on an older point: the record follows the newest taken
    // sample, so 91000 is never queued twice and the plane does not fly back.
    answerArea(planes({flight("CA1501", {point(121000, lat + 0.4, lon), point(91000, lat + 0.3, lon)})}));
    EXPECT_EQ(map->dictLastUpdateTime["CA1501"]->time, 121000);
    answerArea(planes({flight("CA1501", {point(121000, lat + 0.4, lon)})}));
    EXPECT_EQ(plane->flightInfo->planePositionList.back()->time, 121000);
    EXPECT_EQ(plane->flightInfo->planePositionList.size(), 3u);

    // A point without a position is skipped; as the last one it leaves the record.
    answerArea(planes({flight("CA1501", {point(151000, lat + 0.5, lon),
                                         ns::Value::dictionary({{"time", 181000}, {"latitude", "NaN"}, {"longitude", lon}})})}));
    EXPECT_EQ(map->dictLastUpdateTime["CA1501"]->time, 151000);
    EXPECT_EQ(plane->flightInfo->planePositionList.back()->time, 151000);
    // A server error changes nothing.
    answerArea(planes({flight("MU5101", {point(1000, lat, lon)})}).set("presp", ns::Value::dictionary({{"perrcode", 7}})));
    EXPECT_EQ(map->dictAnnotations.count("MU5101"), 0u);
}

TEST_F(RadarMapTest, PlanesComeAndGoWithTheVisibleArea) {
    auto map = open();
    const auto home = map->mapView->region().center;
    answerArea(planes({flight("CA1501", {point(1000, home.latitude, home.longitude)}),
                       flight("CZ3101", {point(1000, home.latitude + 20, home.longitude)}),
                       flight("MU5183", {point(1000, home.latitude + 20.01, home.longitude)})}));
    // All known, only the visible one on the map.
    EXPECT_EQ(map->dictAnnotations.size(), 3u);
    EXPECT_TRUE(map->mapView->viewForAnnotation(map->dictAnnotations["CA1501"]));
    EXPECT_FALSE(map->mapView->viewForAnnotation(map->dictAnnotations["CZ3101"]));
    map->mapView->setCenterCoordinate({home.latitude + 20, home.longitude});
    ui::testing::advance(0.1);
    EXPECT_FALSE(map->mapView->viewForAnnotation(map->dictAnnotations["CA1501"]));
    EXPECT_TRUE(map->mapView->viewForAnnotation(map->dictAnnotations["CZ3101"]));

    // A flight no reply mentions for ten minutes leaves the screen, off the
    // map (CA1501) or on it (MU5183), and is let go; the others stay.
    EXPECT_TRUE(map->mapView->viewForAnnotation(map->dictAnnotations["MU5183"]));
    std::weak_ptr<FlightPosMovingAnnotation> offMap = map->dictAnnotations["CA1501"],
                                             onMap = map->dictAnnotations["MU5183"];
    for (int i = 0; i < 21; ++i) {
        ui::testing::advance(30.0);
        answerArea(planes({flight("CZ3101", {point(31000 + 30000 * i, home.latitude + 20, home.longitude)})}));
    }
    EXPECT_EQ(map->dictAnnotations.count("CA1501"), 0u);
    EXPECT_EQ(map->dictLastUpdateTime.count("CA1501"), 0u);
    EXPECT_EQ(map->dictAnnotations.count("MU5183"), 0u);
    EXPECT_EQ(map->dictAnnotations.count("CZ3101"), 1u);
    EXPECT_EQ(map->mapView->annotations().size(), 2u);  // CZ3101 and the home pin
    ui::testing::advance(0.1);
    EXPECT_TRUE(offMap.expired());
    EXPECT_TRUE(onMap.expired());
}

TEST_F(RadarMapTest, ThePathOfOneFlight) {
    auto map = open();
    const auto c = map->mapView->region().center;
    map->RadarFlightSearchWithFlightNo("CA1501");
    ASSERT_EQ(calls.back().api, 338);
    EXPECT_EQ(calls.back().params, ns::Value::dictionary({{"flightNo", "CA1501"}}));
    EXPECT_EQ(calls.back().loadingType, 2);
    // One at a time: a second search is dropped, and so is the 30 s refresh.
    map->RadarFlightSearchWithFlightNo("MU5101");
    EXPECT_EQ(count(338), 1);
    const long areas = count(336);
    ui::testing::advance(31.0);
    EXPECT_EQ(count(336), areas);

    // Five points, no record: the last two are flown, the first three are the track.
    ns::Array five;
    for (int i = 0; i < 5; ++i) five.push_back(point(1000 + 30000 * i, c.latitude - 0.4 + 0.1 * i, c.longitude));
    answerPath(path("CA1501", five));
    auto plane = map->selectedAnnotation;
    ASSERT_TRUE(plane);
    EXPECT_TRUE(plane->selected);
    EXPECT_NEAR(plane->coordinate().latitude, c.latitude - 0.1, 1e-3);
    EXPECT_EQ(plane->flightInfo->curentPosTime(), 91000);  // flying from the fourth point
    EXPECT_EQ(plane->flightInfo->planePositionList.back()->time, 121000);
    ASSERT_EQ(plane->historyCoordinate.size(), 4u);  // three points, then the plane
    EXPECT_NEAR(plane->historyCoordinate.back().latitude, c.latitude - 0.1, 1e-3);
    EXPECT_TRUE(map->routeLine);
    EXPECT_EQ(map->radarMapStatusMgr->status(), 2);
    EXPECT_TRUE(map->mapView->viewForAnnotation(map->destAnnotation));
    EXPECT_FALSE(map->apiRequestingFlightNo);
    // Tapping the selected plane again only centres the map.
    const long asked = count(338);
    map->mapViewDidSelectAnnotationView(*map->mapView, map->mapView->viewForAnnotation(plane));
    EXPECT_EQ(count(338), asked);

    // A search deselects first (the panel returns to the count), then asks.
    map->RadarFlightSearchWithFlightNo("MU5101");
    EXPECT_FALSE(map->selectedAnnotation);
    EXPECT_FALSE(map->routeLine);
    // One point: the plane stands there.
    answerPath(path("MU5101", {point(1000, c.latitude + 0.2, c.longitude)}));
    ASSERT_TRUE(map->selectedAnnotation);
    EXPECT_NEAR(map->selectedAnnotation->coordinate().latitude, c.latitude + 0.2, 1e-9);
    EXPECT_TRUE(map->selectedAnnotation->flightInfo->isEmpty());
    // No point: at the departure airport.
    map->RadarFlightSearchWithFlightNo("HU7601");
    answerPath(path("HU7601", {}));
    auto pek = LocalDataManager::getCityByCode("PEK");
    EXPECT_NEAR(map->selectedAnnotation->coordinate().latitude, std::stod(*pek->y), 1e-6);

    // "error": the alert, nothing else changes; a reply for another number is ignored.
    map->RadarFlightSearchWithFlightNo("XX0000");
    answerPath(envelope(ns::Value::dictionary({{"error", "暂无该航班的飞行轨迹"}})));
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"暂无该航班的飞行轨迹"}));
    EXPECT_FALSE(map->apiRequestingFlightNo);
    map->RadarFlightSearchWithFlightNo("CA1501");
    answerPath(path("CZ3101", five));
    EXPECT_EQ(map->dictAnnotations.count("CZ3101"), 0u);
    EXPECT_FALSE(map->apiRequestingFlightNo);
    // A failure clears the flag too.
    map->RadarFlightSearchWithFlightNo("CA1501");
    fail();
    EXPECT_FALSE(map->apiRequestingFlightNo);
}

TEST_F(RadarMapTest, SingleLineModeAndMapType) {
    auto map = open();
    const auto c = map->mapView->region().center;
    answerArea(planes({flight("MU5101", {point(1000, c.latitude + 0.1, c.longitude)})}));
    map->RadarFlightSearchWithFlightNo("CA1501");
    answerPath(path("CA1501", {point(1000, c.latitude, c.longitude), point(31000, c.latitude - 0.1, c.longitude)}));
    ui::testing::advance(0.6);
    const auto before = map->mapView->region();
    map->radarMapStatusMgr->leftButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_TRUE(map->showOnePlanAndLine);
    EXPECT_TRUE(map->routeDottedLine);
    EXPECT_FALSE(map->mapView->viewForAnnotation(map->dictAnnotations["MU5101"]));
    // Tapping the map elsewhere: the saved region, no dashed line, the planes back.
    map->mapView->deselectAnnotation(map->selectedAnnotation, false);
    ui::testing::advance(0.6);
    EXPECT_FALSE(map->showOnePlanAndLine);
    EXPECT_FALSE(map->routeDottedLine);
    EXPECT_NEAR(map->mapView->region().center.latitude, before.center.latitude, 1e-6);
    EXPECT_TRUE(map->mapView->viewForAnnotation(map->dictAnnotations["MU5101"]));
    EXPECT_EQ(map->radarMapStatusMgr->status(), 1);

    map->mapTypeButtonClick();
    EXPECT_EQ(map->mapView->mapType(), mk::MapType::Hybrid);
    EXPECT_TRUE(map->radarMapStatusMgr->isSatelliteMap());
    map->mapTypeButtonClick();
    EXPECT_EQ(map->mapView->mapType(), mk::MapType::Standard);
}

TEST_F(RadarMapTest, TheAirportPairFilter) {
    auto map = open();
    auto pek = LocalDataManager::getCityByCode("PEK"), sha = LocalDataManager::getCityByCode("SHA");
    map->RadarAirportSelectedStartCity(pek, sha);
    ASSERT_EQ(calls.back().api, 337);
    EXPECT_EQ(calls.back().params, ns::Value::dictionary({{"deptAirportCode", "PEK"}, {"destAirportCode", "SHA"}}));
    answer(planes({flight("CA1501", {point(1000, 34.8, 119.5), point(31000, 34.7, 119.6)})}));
    EXPECT_TRUE(map->radarMapStatusMgr->isFilter());
    EXPECT_FALSE(map->radarMapStatusMgr->closeButton->isHidden());
    EXPECT_EQ(map->radarMapStatusMgr->airportFilterText, "北京-上海有1架飞机");
    // Only the pair's planes: the home pin is gone.
    ASSERT_EQ(map->mapView->annotations().size(), 1u);
    EXPECT_EQ(map->mapView->annotations()[0], map->dictAnnotations["CA1501"]);
    // The refresh asks for the pair.
    calls.clear();
    ui::testing::advance(30.0);
    EXPECT_GE(count(337), 1);
    EXPECT_EQ(count(336), 0);
    // Closing: the count again and the area.
    map->radarMapStatusMgr->closeButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_FALSE(map->radarMapStatusMgr->isFilter());
    EXPECT_TRUE(map->radarMapStatusMgr->closeButton->isHidden());
    EXPECT_EQ(calls.back().api, 336);
    // A pair too wide to show leaves the map where it is.
    const auto before = map->mapView->region().center;
    map->centerMapWithStartCoor({-80, -170}, {80, 170});
    EXPECT_DOUBLE_EQ(map->mapView->region().center.latitude, before.latitude);
}

}  // namespace flightmap_radar_test
