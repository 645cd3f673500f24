// The radar map's panels: their sequence and the buttons riding on them, the
// scan animation, and the airline information panel with its city strip.

#include <cmath>

#include "app/flightmap/AirlineInfoView.h"
#include "app/flightmap/RadarMapStatusMgr.h"
#include "app/flightmap/tests/FlightMapTestSupport.h"
#include "app/uifoundation/UIColor+qorinColor.h"

namespace flightmap_panels_test {

using namespace flightmap_testing;

// Stands in for the screen as the manager's delegate. It writes down each callback and does
// nothing else, so the tests can tell what the manager changes by itself from what it leaves to
// its delegate.
class Taps : public RadarMapStatusDelegate {
public:
    // Kept in call order: the tests compare the whole list, so an extra, missing or misplaced
    // callback fails them.
    std::vector<std::string> heard;
    void locateAirportClick() override { heard.push_back("locate"); }
    void showOnlyLineClick() override { heard.push_back("line"); }
    void showAllPlanClick() override { heard.push_back("all"); }
    void mapTypeButtonClick() override { heard.push_back("type"); }
    void filterCloseClick() override { heard.push_back("close"); }
};

class PanelsTest : public FlightMapTest {
protected:
    // The base SetUp comes first because it provides the window. The manager's area starts at 64
    // and is 504 high, ending at the root's lower edge (64 + 504 = 568); the panel positions below
    // are measured against that 504.
    void SetUp() override {
        FlightMapTest::SetUp();
        root = ui::View::createWithFrame({{0, 0}, {320, 568}});
        window->addSubview(root);
        mgr = RadarMapStatusMgr::createWithParentView(root, {{0, 64}, {320, 504}});
        taps = std::make_shared<Taps>();
        mgr->setDelegate(taps);
    }
    ui::ViewPtr root;
    RadarMapStatusMgrPtr mgr;
    std::shared_ptr<Taps> taps;
};

TEST_F(PanelsTest, OnePanelAtATimeWithTheButtonsOnIt) {
    mgr->switchRadarStatus(1);
    auto plans = mgr->airportPlansView;
    ASSERT_TRUE(plans);
    EXPECT_EQ(plans->textLabel()->text(), "当前屏幕内有0架飞机");
    EXPECT_GT(plans->frame().origin.y, 504);  // hidden, sliding up
    ui::testing::advance(0.6);
    EXPECT_DOUBLE_EQ(plans->frame().origin.y, 504 - 46.5);
    // The buttons ride 52.5 above the panel's top edge: 504 - 46.5 - 52.5 = 405. The same 52.5
    // returns for both heights of the airline panel.
    EXPECT_DOUBLE_EQ(mgr->leftButton->frame().origin.y, 504 - 46.5 - 52.5);
    EXPECT_DOUBLE_EQ(mgr->rightButton->frame().origin.x, 255.5);

    // The same status again: nothing moves.
    mgr->switchRadarStatus(1);
    // Shorter than the 0.6 s of a full switch, so a slide started again by mistake would still be
    // caught on its way.
    ui::testing::advance(0.1);
    EXPECT_DOUBLE_EQ(plans->frame().origin.y, 504 - 46.5);

    // A count sent while the airline panel shows waits for the plans panel.
    mgr->setAirlineInfo(ns::Value::dictionary({{"flightNo", "CA1501"}, {"status", "起飞"}}));
    mgr->switchRadarStatus(2);
    ui::testing::advance(0.3);  // the plans panel is down, the airline panel not yet up
    EXPECT_GT(plans->frame().origin.y, 504);
    mgr->setAirportPlansText("当前屏幕内有7架飞机");
    // The label keeps its old text although the new count has arrived; the 7 appears further down,
    // once status 1 is back.
    EXPECT_EQ(plans->textLabel()->text(), "当前屏幕内有0架飞机");
    ui::testing::advance(0.3);
    auto info = mgr->airlineInfoView;
    ASSERT_TRUE(info);
    // The panel is 209 high and collapsed sits 123 lower, which leaves 86 in view: 504 - 209 + 123
    // = 418 = 504 - 86. The button's place is worked out from that 86.
    EXPECT_DOUBLE_EQ(info->frame().origin.y, 504 - 209 + 123);
    EXPECT_EQ(info->airlineNumber()->text(), "CA1501");
    EXPECT_DOUBLE_EQ(mgr->leftButton->frame().origin.y, 504 - 86 - 52.5);

    // Expanding raises the buttons with the panel; showing it again starts collapsed.
    info->buttonClick();
    ui::testing::advance(0.3);
    EXPECT_TRUE(info->isFullInfo());
    EXPECT_DOUBLE_EQ(info->frame().origin.y, 504 - 209);
    EXPECT_DOUBLE_EQ(mgr->leftButton->frame().origin.y, 504 - 209 - 52.5);
    info->swipUp();  // already expanded: nothing
    EXPECT_TRUE(info->isFullInfo());

    // The left button: the line, then all planes again.
    mgr->leftButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // The button's meaning depends on the state: with the airline panel up, the first tap reports
    // "line" and the second "all", while a tap under status 1 reports "locate". The second tap
    // also takes back the single-line mode, hence the false flag at the end.
    mgr->leftButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    mgr->switchRadarStatus(1);
    ui::testing::advance(0.6);
    EXPECT_EQ(plans->textLabel()->text(), "当前屏幕内有7架飞机");
    mgr->leftButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    mgr->switchRadarStatus(2);
    ui::testing::advance(0.6);
    EXPECT_FALSE(info->isFullInfo());
    EXPECT_FALSE(mgr->isShowOnlyLine());
    // Compared before the map-type button is tapped, so "type" is not in the list.
    EXPECT_EQ(taps->heard, (std::vector<std::string>{"line", "all", "locate"}));

    // The map-type button changes its pictures only when told.
    mgr->rightButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // The tap merely reaches the delegate, and Taps does not answer it, so the map type stays as
    // it was until setSatelliteMap is called.
    EXPECT_FALSE(mgr->isSatelliteMap());
    mgr->setSatelliteMap(true);
    EXPECT_TRUE(mgr->isSatelliteMap());
}

TEST_F(PanelsTest, TheFilterTextAndTheCloseButton) {
    mgr->switchRadarStatus(1);
    ui::testing::advance(0.6);
    mgr->setAirlineFilter("北京-上海有3架飞机");  // the flag is off: kept only
    EXPECT_EQ(mgr->airportPlansView->textLabel()->text(), "当前屏幕内有0架飞机");
    mgr->setFilterStatus(true);
    EXPECT_FALSE(mgr->closeButton->isHidden());
    // Raising the flag shows the close button but leaves the label alone; the next filter text
    // sent while the flag is on replaces the count.
    EXPECT_EQ(mgr->airportPlansView->textLabel()->text(), "当前屏幕内有0架飞机");
    mgr->setAirlineFilter("北京-上海有2架飞机");
    EXPECT_EQ(mgr->airportPlansView->textLabel()->text(), "北京-上海有2架飞机");
    mgr->closeButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(taps->heard, (std::vector<std::string>{"close"}));
    EXPECT_TRUE(mgr->closeButton->isHidden());
    EXPECT_TRUE(mgr->isFilter());  // until the screen says otherwise
    mgr->setFilterStatus(false);
    // Lowering the flag brings back the count, which was kept while the filter text covered it.
    EXPECT_EQ(mgr->airportPlansView->textLabel()->text(), "当前屏幕内有0架飞机");
}

TEST_F(PanelsTest, TheScanSweepsWhileShownAndRestsOffScreen) {
    mgr->switchRadarStatus(1);
    auto scan = mgr->airportPlansView->scanView();
    const double h = scan->bounds().size.height;
    // The extra 0.1 s puts the check inside the pause at the end of the sweep, where the picture
    // rests at an exact position. It carries over to the next check, at 6.1 s.
    ui::testing::advance(3.1);  // 1 s pause, 2 s down
    EXPECT_DOUBLE_EQ(scan->planscan()->frame().origin.y, h);
    ui::testing::advance(3.0);  // up again
    EXPECT_DOUBLE_EQ(scan->planscan()->frame().origin.y, -scan->planscan()->frame().size.height);
    mgr->airportPlansView->removeFromSuperview();
    ui::testing::advance(4.0);
    EXPECT_FALSE(scan->isScanning());
    // Putting the view back is enough to restart the scan; no new switchRadarStatus call is
    // needed.
    root->addSubview(mgr->airportPlansView);
    EXPECT_TRUE(scan->isScanning());
}

class AirlineInfoTest : public FlightMapTest {
protected:
    void SetUp() override {
        FlightMapTest::SetUp();
        root = ui::View::createWithFrame({{0, 0}, {320, 568}});
        window->addSubview(root);
        panel = AirlineInfoView::createWithFrame({{0, 382}, {320, 209}}, root);
        root->addSubview(panel);
    }
    static ns::Value city(const char* name, double lat, double lon) {
        return ns::Value::dictionary({{"cityName", name}, {"latitude", lat}, {"longitude", lon}});
    }
    ui::ViewPtr root;
    std::shared_ptr<AirlineInfoView> panel;
};

TEST_F(AirlineInfoTest, TheRecord) {
    EXPECT_TRUE(panel->logo()->image());  // "MU" until the first record
    // minutes is the flight time sent in the record; hours and mins are the texts expected from
    // it.
    struct Case {
        const char* status;
        bool green;
        long minutes;
        const char *hours, *mins;
    };
    // The time is split by 60, with the minutes padded to two digits and the hours not: 95 gives
    // "1" and "35", 5 gives "0" and "05".
    for (const Case& c : {Case{"计划", true, 95, "1", "35"}, Case{"起飞", true, 60, "1", "00"},
                          Case{"到达", true, 5, "0", "05"}, Case{"延误", false, 0, "0", "00"},
                          Case{"", false, 0, "0", "00"}}) {
        panel->setData(ns::Value::dictionary({{"status", c.status}, {"flightTime", c.minutes}}));
        EXPECT_EQ(panel->flightStatus()->textColor() == qorinColor::hexColor("#78ff00"), c.green) << c.status;
        EXPECT_EQ(panel->flyTimeNum()->text(), c.hours);
        EXPECT_EQ(panel->flyMinNum()->text(), c.mins);
    }
    panel->setData(ns::Value::dictionary({{"airlineCode", "CA"}, {"airlineName", "中国国航"}, {"flightNo", "CA1501"},
                                          {"equipmentCode", "A330"}, {"departureAirport", "PEK"},
                                          {"arrivalAirport", "SHA"}, {"flightProcess", 0.25}}));
    // The record has no value for the part after the slash, so a dash takes its place.
    EXPECT_EQ(panel->airlineDesc()->text(), "A330/-年");
    // The record carries just the code PEK; the name shown is looked up from it.
    EXPECT_EQ(panel->startCity()->cityName()->text(), "首都国际机场");
    // A share of 0.25 giving 27.5 corresponds to 110 for the whole flight.
    EXPECT_DOUBLE_EQ(panel->lightBar()->frame().size.width, 27.5);
    EXPECT_TRUE(panel->logo()->image());
    // A server code used as a picture name stays inside the pictures.
    panel->setData(ns::Value::dictionary({{"airlineCode", "../images/CA"}}));
    // The logo of the record before must go too, or CA's picture would stay beside another code.
    EXPECT_FALSE(panel->logo()->image());
    panel->setData(ns::Value());  // nil: unchanged
    // The number was already emptied by the record before, which had no flightNo: a missing key
    // clears its label, whereas a nil record touches nothing.
    EXPECT_EQ(panel->airlineNumber()->text(), "");
}

TEST_F(AirlineInfoTest, TheCityStrip) {
    // Legs of 600 km and 200 km along a meridian (about 5.4 and 1.8 degrees).
    const double d1 = 600000 / 111132.954 * 1.0, d2 = 200000 / 111132.954;
    // The share goes in before the path, so that it is known when the cities and the plane are
    // laid out.
    panel->setData(ns::Value::dictionary({{"flightProcess", 0.5}}));
    panel->setAirlineInfoPosData(ns::Value::dictionary(
        {{"cityPath", ns::Value::array({city("北京", 30, 110), city("郑州", 30 + d1, 110), city("石家庄", 30 + d1 + d2, 110)})}}));
    // This reference serves the later paths as well, so the panel has to keep the same
    // progressView when new cities arrive.
    const auto& strip = *panel->progressView();
    ASSERT_EQ(strip.aryPoint().size(), 3u);
    EXPECT_DOUBLE_EQ(strip.aryPoint()[0]["progress"].doubleValue(), 0);
    // A city's progress is its distance along the path over the whole length: 600 / (600 + 200) =
    // 0.75. The tolerance allows for the rounded metres per degree used above.
    EXPECT_NEAR(strip.aryPoint()[1]["progress"].doubleValue(), 0.75, 0.005);
    EXPECT_DOUBLE_EQ(strip.aryPoint()[2]["progress"].doubleValue(), 1);
    // 160 of track with 40 free at either end; progress p lies at x = 40 + 160 * p.
    EXPECT_DOUBLE_EQ(strip.scrollView()->contentSize().width, 240);
    const auto& views = strip.aryPointView();
    // The order is dot then label for each city, with the plane last: city i has its dot at 2 * i
    // and its label at 2 * i + 1.
    ASSERT_EQ(views.size(), 7u);  // three dots and labels, the plane
    auto imageOf = [](const ui::ViewPtr& v) { return std::dynamic_pointer_cast<ui::ImageView>(v)->image(); };
    EXPECT_EQ(imageOf(views[0]), ui::Image::imageNamed("radar_info_dot_big"));
    // The second city, at about 0.75, is still ahead of the plane at 0.5, so its dot is dark and
    // its label grey.
    EXPECT_EQ(imageOf(views[2]), ui::Image::imageNamed("radar_info_dot_dark"));
    EXPECT_NEAR(views[2]->center().x, 40 + 160 * 0.75, 1);
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(views[3])->textColor(), ui::Color::grayColor());
    EXPECT_DOUBLE_EQ(views[6]->center().x, 40 + 160 * 0.5);

    // p = 0: every city not yet reached.
    panel->setData(ns::Value::dictionary({{"flightProcess", 0}}));
    panel->setAirlineInfoPosData(ns::Value::dictionary({{"cityPath", ns::Value::array({city("北京", 30, 110), city("上海", 31, 121)})}}));
    // The departure's progress is 0 as well, so a share equal to it does not yet count as reached.
    EXPECT_EQ(imageOf(strip.aryPointView()[0]), ui::Image::imageNamed("radar_info_dot_dark"));
    // One city, and two at the same place.
    panel->setAirlineInfoPosData(ns::Value::dictionary({{"cityPath", ns::Value::array({city("北京", 30, 110)})}}));
    // With a single city the path has no length, and the progress must still be a number.
    EXPECT_DOUBLE_EQ(strip.aryPoint()[0]["progress"].doubleValue(), 0);
    panel->setAirlineInfoPosData(ns::Value::dictionary({{"cityPath", ns::Value::array({city("北京", 30, 110), city("北京", 30, 110)})}}));
    // Here the length is zero again, and dividing by it would give no usable position; the last
    // city still gets 1.
    EXPECT_DOUBLE_EQ(strip.aryPoint()[1]["progress"].doubleValue(), 1);
    // No path: only the plane's dot, at the start.
    panel->setAirlineInfoPosData(ns::Value::emptyDictionary());
    // The dots and labels of the previous path must be gone, not just left without data.
    ASSERT_EQ(strip.aryPointView().size(), 1u);
    EXPECT_DOUBLE_EQ(strip.aryPointView()[0]->center().x, 40);
}

}  // namespace flightmap_panels_test
