#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "app/widgets/MapView.h"
#include "mapindoorsdk/api/SWMapView.h"
#include "ui/Image.h"

namespace shared_map_view_test {

TEST(SharedMapView, OneInstanceUntilReleasedAndItKeepsItsState) {
    auto first = MapView::sharedMapView();
    EXPECT_EQ(first->frame().size.height, 568 - 64);
    first->setRegion({{31.2, 121.5}, {2, 2}});
    auto pin = std::make_shared<mk::PointAnnotation>();
    pin->setCoordinate({31.14, 121.81});
    first->addAnnotation(pin);
    auto second = MapView::sharedMapView();
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->annotations().size(), 1u);
    EXPECT_NEAR(second->centerCoordinate().latitude, 31.2, 1e-6);

    auto image = MapView::imageAtCLLocationCoordinate2D({31.14, 121.81});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size().width, 100);

    MapView::releaseInstance();
    auto third = MapView::sharedMapView();
    EXPECT_NE(third, first);
    EXPECT_TRUE(third->annotations().empty());
    MapView::releaseInstance();
}

TEST(SharedMapView, ConcurrentFirstCallsMakeOneInstance) {
    MapView::releaseInstance();
    std::vector<std::shared_ptr<MapView>> got(4);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) threads.emplace_back([&got, i] { got[i] = MapView::sharedMapView(); });
    for (auto& t : threads) t.join();
    for (auto& m : got) EXPECT_EQ(m, got[0]);
    MapView::releaseInstance();
}

// The indoor map view: one for the process, framed below the bars (sized up
// to the screen's pixels until its engine starts), with no map loaded.
TEST(SharedMapView, OneIndoorMapViewWithoutAMap) {
    auto first = MapView::sharedSWMapView();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->frame(), (cg::Rect{0, 0, 320 * 2, (568 - 64) * 2}));
    EXPECT_FALSE(first->bEngineInited);
    EXPECT_EQ(first->sMapGetBuildingCount(), 0);
    EXPECT_EQ(MapView::sharedSWMapView(), first);
    MapView::releaseInstance();
    EXPECT_EQ(MapView::sharedSWMapView(), first);
}

}  // namespace shared_map_view_test
