/*
 * Checks the trip picker in three parts: how the two lists are sorted, how a chosen trip reaches
 * the delegate, and how the pull header returns to rest. The sorting tests use bare Activity rows
 * without any screen. The others put the controller into a window, because opening it starts a
 * sync, and wait on the clock until the requests are through.
 */
#include <gtest/gtest.h>

#include "JourneyTestSupport.h"
#include "ZelCore/Network/ServiceQuence.h"
#include "ZelCore/tests/ServiceTesting.h"
#include "app/journey/TravelListSelectController.h"
#include "app/journeyentry/flightCell.h"
#include "ns/Clock.h"
#include "ns/Reachability.h"
#include "ui/NavigationController.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace trip_picker_test {

// Sets an id to recognise the row by, and the status and start time that decide its place. A start
// of 0 stands for no date.
std::shared_ptr<Activity> row(long id, const std::string& status, long long start) {
    auto a = std::make_shared<Activity>();
    a->ID = id;
    a->status = status;
    a->startTime = start;
    return a;
}

std::vector<long> ids(const TravelListSelectController::ActivityList& list) {
    std::vector<long> out;
    for (const auto& a : list) out.push_back(long(a->ID));
    return out;
}

TEST(TripPickerOrder, CheckedInLastUndatedLastVoidLast) {
    TravelListSelectController::ActivityList future = {row(1, "CHECKED IN", 100), row(2, "OPEN FOR USE", 0),
                                                       row(3, "OPEN FOR USE", 300), row(4, "OPEN FOR USE", 200)};
    TravelListSelectController::sortFuture(future);
    // Open trips come earliest first, 4 (200) before 3 (300), then 2 without a date. Row 1 is last
    // for being checked in, although its start of 100 is the earliest.
    EXPECT_EQ(ids(future), (std::vector<long>{4, 3, 2, 1}));
    TravelListSelectController::ActivityList ended = {row(5, "VOID", 900), row(6, "USED/FLOWN", 100),
                                                      row(7, "REFUNDED", 50), row(8, "EXCHANGED", 0),
                                                      row(9, "USED/FLOWN", 500)};
    TravelListSelectController::sortEnded(ended);
    // Flown trips come latest first, 9 (500) before 6 (100). Status outweighs time: row 5 has the
    // latest start, 900, but is void and goes last, and row 8 with no date stands before the
    // refunded 7.
    EXPECT_EQ(ids(ended), (std::vector<long>{9, 6, 8, 7, 5}));
}

class Chooser : public TravelListSelectDelegate {
public:
    void travelListDidSelectedWith(const std::shared_ptr<Activity>& a) override { chosen = a; }
    std::shared_ptr<Activity> chosen;
};

class TripPicker : public journey_testing::JourneyTest {};

TEST_F(TripPicker, SyncsOnOpeningAndHandsTheChosenTrip) {
    logIn();
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    auto root = ui::ViewController::create();
    auto nav = ui::NavigationController::createWithRootViewController(root);
    ui::setRootViewController(*window, nav);
    auto picker = TravelListSelectController::create();
    auto chooser = std::make_shared<Chooser>();
    // Set before the push, so the delegate is in place when the screen opens and syncs. The test
    // holds the chooser itself for as long as it is needed.
    picker->setDelegate(chooser);
    nav->pushViewController(picker, false);
    ui::testing::runLoopTurn();
    // The trips arrive by the sync, so both lists together have to reach 7 before rows can be
    // addressed.
    ASSERT_TRUE(
        ns::Clock::runUntil([&] { return picker->futureTrips().size() + picker->endedTrips().size() == 7; }, 20));
    EXPECT_EQ(picker->futureTrips().size(), 3u);
    // The checked-in CA1501 comes after the open HU7601 and HU7605.
    auto cell = std::dynamic_pointer_cast<flightCell>(
        picker->tableViewCellForRowAtIndexPath(*picker->allTableView(), ui::IndexPath::indexPathForRowInSection(2, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->flightNoLabel()->text(), "中国国航(CA1501)");
    EXPECT_EQ(cell->flightStatusLabel()->text(), "已值机");
    // Choosing hands over the trip at once, while the return to the root screen is checked after
    // the clock has advanced.
    picker->tableViewDidSelectRowAtIndexPath(*picker->allTableView(), ui::IndexPath::indexPathForRowInSection(2, 0));
    ASSERT_TRUE(chooser->chosen);
    EXPECT_EQ(chooser->chosen->flightNo, "CA1501");
    ui::testing::advance(1);
    EXPECT_EQ(nav->topViewController(), root);
    window->setHidden(true);
}

TEST_F(TripPicker, ThePullViewEndsWhenTheSyncFailsIsCancelledOrCannotStart) {
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    auto nav = ui::NavigationController::createWithRootViewController(ui::ViewController::create());
    ui::setRootViewController(*window, nav);
    auto picker = TravelListSelectController::create();
    nav->pushViewController(picker, false);
    ui::testing::runLoopTurn();
    // The sync begun by opening must be over first; otherwise the request counted after a pull
    // could be that one.
    ASSERT_TRUE(ns::Clock::runUntil([] { return service_testing::registrySize() == 0; }, 20));
    auto table = picker->allTableView();
    // The header is looked up among the table's subviews by its type.
    std::shared_ptr<CustomPullRefreshView> header;
    for (const auto& v : table->subviews())
        if (auto h = std::dynamic_pointer_cast<CustomPullRefreshView>(v)) header = h;
    ASSERT_TRUE(header);

    enum class End { Failure, Cancel, NoNetwork };
    // Declared outside the loop, so it outlives the request that is cancelled against it.
    service_testing::SilentServer silent;
    for (End end : {End::Failure, End::Cancel, End::NoNetwork}) {
        // Adds the case to a failure message as a number: 0 Failure, 1 Cancel, 2 NoNetwork.
        SCOPED_TRACE(int(end));
        if (end == End::Failure)
            service_testing::useServer("http://127.0.0.1:" + std::to_string(service_testing::closedPort()));
        if (end == End::Cancel) service_testing::useServer(silent.origin());
        if (end == End::NoNetwork) sc::Reachability::simulateNetwork(true);
        // A pull beyond the threshold, let go.
        table->setContentOffset(cg::Point(0, -80));
        picker->scrollViewDidEndDragging(*table, false);
        // The simulation covers just the start of the sync and is lifted before the wait, so it
        // cannot leak into later tests.
        if (end == End::NoNetwork) sc::Reachability::simulateNetwork(std::nullopt);
        if (end == End::Cancel) {
            // The cancel case means something only while the request is still running, and with
            // one service registered, front() is surely the one from this pull.
            ASSERT_EQ(header->refreshState(), CustomPullRefreshView::kLoading);
            ASSERT_EQ(service_testing::registrySize(), 1u);
            ServiceQuence::getSharedInstance()->serviceArray().front()->cancelService();
        }
        ASSERT_TRUE(ns::Clock::runUntil([&] { return header->refreshState() == CustomPullRefreshView::kNormal; }, 20));
        EXPECT_FALSE(*picker->customPullRefreshDataSourceIsLoading(*header));
        // The next pass has to start with no request left over.
        ASSERT_TRUE(ns::Clock::runUntil([] { return service_testing::registrySize() == 0; }, 20));
    }
    window->setHidden(true);
}

}  // namespace trip_picker_test
