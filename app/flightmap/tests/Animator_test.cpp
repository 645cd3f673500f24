// The moving planes: legs from samples, one plane's steps on the virtual
// clock, and the animator's turns of 50 over the map's annotations.

#include <gtest/gtest.h>

#include <cmath>

#include "app/AppClasses.h"
#include "app/flightmap/FlightPosMovingAnnotation.h"
#include "app/flightmap/FlightPosMovingAnnotationsAnimator.h"
#include "app/uifoundation/UIImage+Rotate.h"
#include "mk/MapView.h"
#include "ns/Clock.h"
#include "ui/Image.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace flightmap_animator_test {

FlightPosInfoPtr sample(std::int64_t time, double lat, double lon) {
    auto p = FlightPosInfo::create();
    p->time = time;
    p->latitude = lat;
    p->longitude = lon;
    return p;
}

FlightInfoPtr flight(std::vector<FlightPosInfoPtr> samples) {
    auto f = FlightInfo::create();
    f->flightNo = "CA1501";
    f->planePositionList = std::move(samples);
    return f;
}

// Records what the selected plane asks of the screen.
class Track : public FlightPosMovingAnnotationsAnimatorDelegate {
public:
    cg::Point convertCoordinateToPoint(cl::LocationCoordinate2D c) override { return {c.longitude * 100, -c.latitude * 100}; }
    void drawLineToCoordinate(cl::LocationCoordinate2D c) override { drawn.push_back(c); }
    void drawLineWithCoordinatesArray(const ns::Array&) override {}
    void drawDottedLineWithCoordinatesArray(const ns::Array&) override {}
    std::vector<cl::LocationCoordinate2D> drawn;
};

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override { appRegisterClasses(); }
};

TEST_F(AnimatorTest, LegsFromSamples) {
    EXPECT_FLOAT_EQ(FlightPosMovePathSegmentAngle(FlightPosMovePathSegmentMake(0, 0, 1, 0, 1)), 0);
    EXPECT_FLOAT_EQ(FlightPosMovePathSegmentAngle(FlightPosMovePathSegmentMake(0, 0, 0, 1, 1)), M_PI / 2);
    EXPECT_FLOAT_EQ(FlightPosMovePathSegmentAngle(FlightPosMovePathSegmentMake(0, 0, -1, 0, 1)), M_PI);
    EXPECT_FLOAT_EQ(FlightPosMovePathSegmentAngle(FlightPosMovePathSegmentMake(0, 0, 0, -1, 1)), -M_PI / 2);
    EXPECT_FLOAT_EQ(FlightPosMovePathSegmentAngle({}), M_PI / 2);

    auto f = flight({sample(1000, 40, 116), sample(31000, 39, 117), sample(31000, 38, 118), sample(21000, 37, 119)});
    auto leg = f->popSegment();
    EXPECT_DOUBLE_EQ(leg.duration, 30);
    EXPECT_EQ(f->curentPosTime(), 1000);
    EXPECT_EQ(f->planePositionList.size(), 3u);
    EXPECT_DOUBLE_EQ(f->popSegment().duration, 0);
    EXPECT_DOUBLE_EQ(f->popSegment().duration, -10);
    // The last sample stays: no leg, nothing changes.
    EXPECT_TRUE(f->isEmpty());
    EXPECT_TRUE(FlightPosMovePathSegmentIsZero(f->popSegment()));
    EXPECT_EQ(f->planePositionList.size(), 1u);
    EXPECT_EQ(f->curentPosTime(), 31000);

    // Boxed segments are equal by their bytes; the queue refuses a repeat.
    auto path = FlightPosMovePath::create();
    auto boxed = NSValueFlightPosMovePathSegment::valueWithFlightPosMovePathSegment(leg);
    EXPECT_TRUE(path->addSegment(boxed));
    EXPECT_FALSE(path->addSegment(NSValueFlightPosMovePathSegment::valueWithFlightPosMovePathSegment(leg)));
    EXPECT_EQ(path->description(), "\nfrom 40.000000 116.000000 to 39.000000 117.000000");
    EXPECT_DOUBLE_EQ(path->popSegment().to.longitude, 117);
    EXPECT_TRUE(path->isEmpty());
    EXPECT_EQ(path->description(), "");
}

TEST_F(AnimatorTest, APlaneFliesEachLegInItsOwnTime) {
    ns::Clock::useVirtualTime(ns::Date::now());
    auto track = std::make_shared<Track>();
    auto plane = FlightPosMovingAnnotation::create();
    plane->setAdeleage(track);
    plane->flightInfo = flight({sample(1000, 40, 116), sample(31000, 39, 117), sample(61000, 38, 118)});
    plane->setCoordinate({40, 116});

    plane->moveStep();  // starts the first leg
    EXPECT_TRUE(plane->isMoving());
    EXPECT_FLOAT_EQ(plane->angle, FlightPosMovePathSegmentAngle(FlightPosMovePathSegmentMake(40, 116, 39, 117, 30)));
    ns::Clock::advanceBy(15);
    plane->moveStep();
    EXPECT_NEAR(plane->coordinate().latitude, 39.5, 1e-9);
    EXPECT_NEAR(plane->coordinate().longitude, 116.5, 1e-9);
    // Not selected: the screen is never asked.
    EXPECT_TRUE(track->drawn.empty());

    ns::Clock::advanceBy(20);  // past the leg's end: lands on the sample, the rest is dropped
    plane->moveStep();
    EXPECT_DOUBLE_EQ(plane->coordinate().latitude, 39);
    EXPECT_DOUBLE_EQ(plane->currentSegment.from.latitude, 39);
    plane->selected = true;
    ns::Clock::advanceBy(30);
    plane->moveStep();
    EXPECT_DOUBLE_EQ(plane->coordinate().latitude, 38);
    ASSERT_EQ(track->drawn.size(), 1u);
    EXPECT_DOUBLE_EQ(track->drawn[0].latitude, 38);
    EXPECT_FALSE(plane->isMoving());  // the queue ran dry at the last sample

    // A newer sample sets it moving again from where it stands.
    plane->flightInfo->planePositionList.push_back(sample(61000, 37, 119));
    plane->moveStep();
    EXPECT_TRUE(plane->isMoving());
    ns::Clock::advanceBy(0.1);  // a leg of duration 0 is flown in 0.1 s
    plane->moveStep();
    EXPECT_DOUBLE_EQ(plane->coordinate().latitude, 37);
    ns::Clock::useRealTime();
}

TEST_F(AnimatorTest, APauseIsNotFlown) {
    ns::Clock::useVirtualTime(ns::Date::now());
    auto plane = FlightPosMovingAnnotation::create();
    plane->flightInfo = flight({sample(0, 40, 116), sample(100000, 30, 116)});
    plane->moveStep();
    ns::Clock::advanceBy(10);
    plane->moveStep();
    EXPECT_NEAR(plane->coordinate().latitude, 39, 1e-9);
    plane->moving = false;  // what stopping the animator does
    ns::Clock::advanceBy(60);
    plane->moveStep();
    EXPECT_NEAR(plane->coordinate().latitude, 39, 1e-9);
    ns::Clock::useRealTime();
}

// The picture follows the flags, turned by the leg's heading to the nearest
// degree; the same heading with other flags is another picture.
TEST_F(AnimatorTest, ThePictureIsTheFlagsPlaneTurnedByTheHeading) {
    struct Case {
        bool selected, sub;
        double toLat, toLon;  // from (40, 116)
        const char* name;
        int degrees;
    } cases[] = {
        {false, false, 40, 117, "plane_normal.png", 90},
        {true, false, 40, 117, "plane_selected", 90},
        {false, true, 40, 117, "plane_sub", 90},
        {false, false, 41, 116.3, "plane_normal.png", 17},  // atan2(0.3, 1): 16.7 degrees
        {false, false, 39, 115, "plane_normal.png", 225},   // -135 degrees
    };
    for (const auto& c : cases) {
        auto plane = FlightPosMovingAnnotation::create();
        plane->flightInfo = flight({});
        plane->flightInfo->isSub = c.sub;
        plane->selected = c.selected;
        plane->currentSegment = FlightPosMovePathSegmentMake(40, 116, c.toLat, c.toLon, 30);
        auto view = mk::AnnotationView::createWithAnnotation(plane, "CA1501");
        plane->setAnnotationview(view);
        plane->updatePlanIcon();
        auto want = Rotate::rotate(ui::Image::imageNamed(c.name), c.degrees * M_PI / 180);
        ASSERT_TRUE(view->image() && want) << c.name;
        const auto& got = *view->image()->CGImage();
        const auto& expected = *want->CGImage();
        ASSERT_EQ(got.width(), expected.width()) << c.name << " " << c.degrees;
        ASSERT_EQ(got.height(), expected.height()) << c.name << " " << c.degrees;
        std::size_t differ = 0;
        for (std::size_t y = 0; y < got.height(); ++y)
            for (std::size_t x = 0; x < got.width(); ++x) differ += !(got.pixelAt(x, y) == expected.pixelAt(x, y));
        EXPECT_EQ(differ, 0u) << c.name << " " << c.degrees;
    }
}

// 120 annotations: frames step 50, 50, 20, then the snapshot is taken again;
// every plane reaches its samples at the same time as alone.
TEST_F(AnimatorTest, FiftyAFrameOverTheMap) {
    ns::Clock::useVirtualTime(ns::Date::now());
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    auto map = mk::MapView::createWithFrame(window->bounds());
    window->addSubview(map);
    map->setRegion({{39.9, 116.4}, {1.5, 0.75}});
    auto pin = AirportAnnotation::create();
    pin->setCoordinate({40.08, 116.58});
    std::vector<FlightPosMovingAnnotationPtr> planes;
    for (int i = 0; i < 120; ++i) {
        auto p = FlightPosMovingAnnotation::create();
        p->flightInfo = flight({sample(1000, 39.5, 116 + i * 0.005), sample(31000, 40.5, 116 + i * 0.005),
                                sample(61000, 40.5, 117 + i * 0.005)});
        p->setCoordinate({39.5, 116 + i * 0.005});
        planes.push_back(p);
        map->addAnnotation(p);
        if (i == 10) map->addAnnotation(pin);  // takes one of the first 50 places
    }
    auto animator = FlightPosMovingAnnotationsAnimator::create();
    animator->mapView = map;
    animator->step();
    EXPECT_EQ(animator->annotationsNeedtoMove.size(), 71u);
    EXPECT_TRUE(planes[48]->isMoving());
    EXPECT_FALSE(planes[49]->isMoving());  // the pin took its place
    animator->step();
    EXPECT_EQ(animator->annotationsNeedtoMove.size(), 21u);
    animator->step();
    EXPECT_TRUE(animator->annotationsNeedtoMove.empty());
    EXPECT_TRUE(planes[119]->isMoving());

    // On the display link: 1,000 ms to 31,000 ms in 30 s, to 61,000 ms in 30 more.
    animator->startAnimating();
    ns::Clock::advanceBy(30.1);
    for (auto* p : {planes[0].get(), planes[60].get(), planes[119].get()})
        EXPECT_NEAR(p->coordinate().latitude, 40.5, 1e-9);
    ns::Clock::advanceBy(30.1);
    EXPECT_NEAR(planes[119]->coordinate().longitude, 117 + 119 * 0.005, 1e-9);
    EXPECT_FALSE(planes[0]->isMoving());
    // The view follows its plane.
    map->addAnnotation(planes[0]);
    animator->stopAnimating();
    EXPECT_FALSE(animator->timer);
    EXPECT_FALSE(animator->findByFlightNo("CA1501"));
    window->setHidden(true);
    ns::Clock::useRealTime();
}

}  // namespace flightmap_animator_test
