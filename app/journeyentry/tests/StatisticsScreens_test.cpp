/*
 * Drives the statistics screens, their ring and their cells, with animations stepped by hand and
 * replies awaited on the clock. The fixture logs in before each test, and its push helper puts a
 * screen into a fresh window and navigation stack. Screens that fetch data are looked at before
 * and after the reply, because they must show something sensible in both states. The share manager
 * is one object for the whole process, so tests that expect nothing to be shared clear its text
 * first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ZelCore/Models/MyJourneyConfigModel.h"
#include "app/journey/tests/JourneyTestSupport.h"
#include "app/journeyentry/FlightStaticsViewController.h"
#include "app/journeyentry/ItemView.h"
#include "app/journeyentry/JourneyCircleView.h"
#include "app/journeyentry/MyScheduledFlightViewController.h"
#include "app/journeyentry/MyScheduledStatisticViewController.h"
#include "app/journeyentry/MyStatisticCell.h"
#include "app/services/ZelRequestAdapter.h"
#include "app/services/tests/ServicesTestSupport.h"
#include "app/shell/ViewControllerManager.h"
#include "app/sharing/ShareManager.h"
#include "ca/Animation.h"
#include "ns/Clock.h"
#include "ns/DateFormatter.h"
#include "ui/NavigationController.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace statistics_screens_test {

constexpr double kPi = std::numbers::pi;

// A rotation by t has a = cos t and b = sin t, so atan2(b, a) gives t back, but only between -pi
// and pi. A turn of 1.706 pi reads as -0.294 pi, which is why the tests compare through
// std::remainder and not directly.
double angleOf(const ui::View& v) { return std::atan2(v.transform().b, v.transform().a); }

class StatisticsScreens : public journey_testing::JourneyTest {
protected:
    // Tests start logged in; one that needs the logged-out state has to log out itself.
    void SetUp() override {
        JourneyTest::SetUp();
        logIn();
    }
    // The window is null in tests that never push a screen. It is hidden before the base fixture
    // is torn down, so that no screen is still showing at that point.
    void TearDown() override {
        if (window) window->setHidden(true);
        JourneyTest::TearDown();
    }
    // An empty controller is the root, so the screen under test sits second in the stack, as when
    // it is opened from another one. The push is not animated, and one turn of the run loop lets
    // the work it queued take place. Window and stack are members because they must outlive this
    // call.
    void push(const ui::ViewControllerPtr& screen) {
        window = ui::Window::create();
        window->makeKeyAndVisible();
        nav = ui::NavigationController::createWithRootViewController(ui::ViewController::create());
        ui::setRootViewController(*window, nav);
        nav->pushViewController(screen, false);
        ui::testing::runLoopTurn();
    }
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
};

// The expected numbers follow from the rate 0.853. The ring is drawn to 0.853 of its length, the
// run takes 2 * 0.853 = 1.706 seconds, and the plane turns by 0.853 * 2 pi = 1.706 pi. The figure
// 1.706 thus stands for a time in one check and for an angle in another.
TEST_F(StatisticsScreens, TheRingFillsAndThePlaneTurnsOnTheVirtualClock) {
    auto ring = JourneyCircleView::createWithFrame(cg::Rect(0, 0, 233, 233), ui::Color::whiteColor(),
                                                   ui::Color::whiteColor());
    auto plane = ui::View::createWithFrame(cg::Rect(0, 0, 249, 249));
    ring->addSubview(plane);
    EXPECT_TRUE(ring->progressLayer()->isHidden());
    ring->rotateViewAnimated(plane, 0.853, true);
    EXPECT_FALSE(ring->progressLayer()->isHidden());
    // The layer already holds its final value while the animation is still running; the animation
    // only shows the way there.
    EXPECT_NEAR(ring->progressLayer()->strokeEnd(), 0.853, 1e-9);
    auto grow = std::dynamic_pointer_cast<ca::BasicAnimation>(
        ring->progressLayer()->animationForKey(JourneyCircleView::kStrokeKey));
    ASSERT_TRUE(grow);
    EXPECT_NEAR(grow->duration(), 1.706, 1e-9);
    EXPECT_NEAR(grow->toValue().doubleValue(), 0.853, 1e-9);
    auto turn = std::dynamic_pointer_cast<ca::BasicAnimation>(plane->layer()->animationForKey(JourneyCircleView::kRotationKey));
    ASSERT_TRUE(turn);
    // byValue is relative, so the turn is added to whatever angle the plane has at the start.
    EXPECT_NEAR(turn->byValue().doubleValue(), 1.706 * kPi, 1e-9);
    EXPECT_EQ(ring->rateLabel()->text(), "85.3");
    // Two seconds are longer than the 1.706 of the turn, so the animation must have ended and been
    // removed.
    ui::testing::advance(2);
    // The plane keeps the angle itself once the turn is over.
    EXPECT_FALSE(plane->layer()->animationForKey(JourneyCircleView::kRotationKey));
    EXPECT_NEAR(std::remainder(angleOf(*plane) - 1.706 * kPi, 2 * kPi), 0, 1e-6);
}

// A rate of 0 or below hides both ring and plane, and a rate above 1 is held at one full ring. The
// label is not limited in this way: 1.5 is drawn as 1 but reads "150.0", and -0.2 reads "-20.0".
TEST_F(StatisticsScreens, RatesAtTheEdgesOfTheRing) {
    const struct {
        double rate;
        bool shown;
        double stroke;
        const char* label;
    } cases[] = {{0, false, 0, "0.0"}, {1, true, 1, "100.0"}, {1.5, true, 1, "150.0"}, {-0.2, false, 0, "-20.0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        auto ring = JourneyCircleView::createWithFrame(cg::Rect(0, 0, 233, 233), ui::Color::whiteColor(),
                                                       ui::Color::whiteColor());
        auto plane = ui::View::createWithFrame(cg::Rect(0, 0, 249, 249));
        ring->rotateViewAnimated(plane, c.rate, true);
        EXPECT_EQ(!plane->isHidden(), c.shown);
        EXPECT_EQ(!ring->progressLayer()->isHidden(), c.shown);
        EXPECT_EQ(ring->rateLabel()->text(), c.label);
        // A hidden ring has no stroke or angle to compare.
        if (!c.shown) continue;
        EXPECT_NEAR(ring->progressLayer()->strokeEnd(), c.stroke, 1e-9);
        // A full ring takes two seconds, so three are enough for the shown cases.
        ui::testing::advance(3);
        // A full turn at most: back at the top.
        EXPECT_NEAR(std::remainder(angleOf(*plane), 2 * kPi), 0, 1e-6);
    }
}

TEST_F(StatisticsScreens, StatisticCellFillsMissingEntriesWithDashes) {
    auto cell = ui::TableViewCell::createWithStyle<MyStatisticCell>(ui::TableViewCellStyle::Default,
                                                                    MyStatisticCell::kReuseIdentifier);
    cell->setTitle({"飞行里程", "飞行时间", "飞行次数"}, {"1", "2", "3"});
    // The second call stands for a cell used again with less data. The third title and the values
    // of the first call must give way to dashes and not stay behind.
    cell->setTitle({"a", "b"}, {});
    EXPECT_EQ(cell->titleLabel(0)->text(), "a");
    EXPECT_EQ(cell->titleLabel(2)->text(), "--");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cell->valueLabel(i)->text(), "--");
    // The tags are 100 plus the index for titles and 200 plus the index for values, so title 1 has
    // 101 and value 2 has 202.
    EXPECT_EQ(cell->titleLabel(1)->tag(), 101);
    EXPECT_EQ(cell->valueLabel(2)->tag(), 202);
    auto item = ItemView::createWithFrame(cg::Rect(0, 0, 320, 240));
    EXPECT_EQ(item->rtLabel()->frame(), cg::Rect(0, 0, 300, 100));
    // The last subview is drawn on top, so the image must not end up below the labels.
    EXPECT_EQ(item->subviews().back(), item->subImageView());
}

// Two sources meet on this screen: the rows come from the summary handed in beforehand, the ring's
// rate from the screen's own request.
TEST_F(StatisticsScreens, StatisticsScreenRowsFromTheSummaryAndTheRingFromItsCall) {
    auto config = MyJourneyConfigModel::createWithData(
        ns::Value::dictionary({{"desc", ns::Value("你的飞行里程超过了85.3%的用户")},
                               {"descShare", ns::Value("#云翼行记#分享")},
                               {"totalFlyCount", ns::Value("27次")},
                               {"totalMilage", ns::Value("35210公里")},
                               {"airlineCountMap", ns::Value::dictionary({{"CA", 5}, {"MU", 12}, {"CZ", 3}, {"HU", 7}})},
                               {"deptCountMap", ns::Value::dictionary({{"PEK", 14}, {"ZZZ", 2}})}}));
    auto screen = MyScheduledStatisticViewController::create();
    // Both values have to be set before the push, because the rows checked below are built from
    // them. The cast to ns::Object is what lets the value carry the record as an object.
    screen->setValueForKey("myJourneyConfigModel", ns::Value(std::static_pointer_cast<ns::Object>(config)));
    screen->setValueForKey("selectYear", ns::Value(2025));
    push(screen);
    EXPECT_EQ(screen->title(), "飞行统计");
    EXPECT_EQ(screen->selectYear(), 2025);
    // No flying time: the totals row has no values.
    EXPECT_TRUE(screen->contentArray()[0].empty());
    // The counts 5, 12, 3 and 7 are sorted downwards and cut to three, so 12, 7 and 5 remain and
    // CZ with 3 falls out.
    EXPECT_EQ(screen->contentArray()[1], (std::vector<std::string>{"12次", "7次", "5次"}));
    EXPECT_EQ(screen->titleArray()[1].size(), 3u);
    // PEK is shown by its city name. ZZZ has none and keeps its place as an empty text.
    EXPECT_EQ(screen->titleArray()[2], (std::vector<std::string>{"北京", ""}));
    ASSERT_TRUE(screen->currentCircleView());
    EXPECT_EQ(screen->titleLabel()->text(), "你的飞行里程超过了85.3%的用户");
    // The model is asked for anew on each check, since a reply hands over a new record and leaves
    // the requesting one empty.
    ASSERT_TRUE(ns::Clock::runUntil([&] { return !screen->flightStatusModel()->percent.empty(); }, 20));
    EXPECT_EQ(posted("API_MYJOUNEY_STATUS").size(), 1u);
    EXPECT_NEAR(screen->currentCircleView()->progressLayer()->strokeEnd(), 0.853, 1e-9);
    EXPECT_EQ(screen->currentCircleView()->rateLabel()->text(), "85.3");
    screen->onSendButtonClicked();
    EXPECT_EQ(ShareManager::sharedInstance()->weixinTitle, "分享航班");
    EXPECT_EQ(ShareManager::sharedInstance()->shareString, "#云翼行记#分享");
}

TEST_F(StatisticsScreens, WithoutASummaryTheRowsShowDashes) {
    auto screen = MyScheduledStatisticViewController::create();
    push(screen);
    // The cell is asked for directly at row 1 of section 0, the row of totals; the row number is
    // the first argument.
    auto cell = std::dynamic_pointer_cast<MyStatisticCell>(screen->tableViewCellForRowAtIndexPath(
        *screen->contentTableView(), ui::IndexPath::indexPathForRowInSection(1, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLabel(0)->text(), "飞行里程");
    EXPECT_EQ(cell->valueLabel(0)->text(), "--");
    EXPECT_TRUE(screen->titleLabel()->text().empty());
}

TEST_F(StatisticsScreens, TheRankingPageShowsTheYearAndShares) {
    auto screen = FlightStaticsViewController::create();
    push(screen);
    // Before the reply: this year's title, and nothing to share.
    EXPECT_EQ(screen->title(), ns::DateFormatter("yyyy").stringFromDate(ns::Date::now()) + "年排名");
    auto share = ShareManager::sharedInstance();
    // Text left by an earlier test would make the check below fail, or hide what the button did.
    share->shareString.reset();
    screen->onSendButtonClicked();
    EXPECT_FALSE(share->shareString);
    // The ring does not exist before the reply, so its presence marks the moment the page has been
    // filled.
    ASSERT_TRUE(ns::Clock::runUntil([&] { return screen->circleView() != nullptr; }, 20));
    // The year is read from the record and not written into the test; title and shared text must
    // both agree with it.
    const long long year = screen->flightYearStatics()->thisYear;
    EXPECT_GT(year, 2000);
    EXPECT_EQ(screen->title(), std::to_string(year) + "年排名");
    EXPECT_TRUE(ui::testing::findViewWithText("相当于从北京到上海走了4趟"));
    EXPECT_EQ(screen->percentLabel()->text(), "85.3%");
    EXPECT_NEAR(screen->circleView()->progressLayer()->strokeEnd(), 0.853, 1e-9);
    screen->onSendButtonClicked();
    // The shared text has the full-width percent sign, while the label on the page has the
    // ordinary one.
    EXPECT_EQ(share->shareString, "我在云翼行记的" + std::to_string(year) + "年飞行排名中，超过了85.3％的用户");
    EXPECT_TRUE(share->enableEdit);
}

// The ids arrive as text from elsewhere and are looked up in the page table. Two of them lead to
// the same ranking screen, so changing one entry does not change the other.
TEST_F(StatisticsScreens, ThePageTableOpensTheTripsAndTheRankingFromTheirIds) {
    const struct {
        const char* id;
        const char* screen;
    } cases[] = {
        {"101002", "MyScheduledFlightViewController"},  // the trip-sync message
        {"101003", "FlightStaticsViewController"},
        {"113000", "FlightStaticsViewController"},  // the home's 出行统计 and mileage tiles
    };
    for (const auto& c : cases) {
        const ns::Class* cls = ViewControllerManager::shareManager()->getViewControllerClass(c.id);
        // A missing entry gives null, and ASSERT stops before the name is read from it.
        ASSERT_TRUE(cls) << c.id;
        EXPECT_EQ(cls->name(), c.screen) << c.id;
    }
}

TEST_F(StatisticsScreens, LoggedOutTheRankingIsRefusedAndKeepsThisYearsTitle) {
    // Logged out, the page router asks for the login before the ranking or the trips.
    LocalDataManager::logout();
    // The router would ask for the login first. The push below goes past the router, so here the
    // screen itself has to cope with a refused request.
    EXPECT_TRUE(FlightStaticsViewController::create()->needLogin());
    EXPECT_TRUE(MyScheduledFlightViewController::create()->needLogin());
    auto screen = FlightStaticsViewController::create();
    push(screen);
    // Both conditions are needed: no live request is also true before anything was sent, and a
    // posted request may still be waiting for its answer.
    ASSERT_TRUE(ns::Clock::runUntil([&] { return !posted("API_MYYEARJOURNEY_STATICS").empty() &&
                                                  ZelRequestAdapter::liveCount() == 0; }, 20));
    EXPECT_FALSE(screen->loaded());
    EXPECT_EQ(screen->title(), ns::DateFormatter("yyyy").stringFromDate(ns::Date::now()) + "年排名");
    auto share = ShareManager::sharedInstance();
    share->shareString.reset();
    screen->onSendButtonClicked();
    EXPECT_FALSE(share->shareString);
}

}  // namespace statistics_screens_test
