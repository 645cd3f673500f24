/*
 * Runs the my-journeys screen in a real window over the local table and the sample back end, and
 * checks its sorting and CSV text without a window. The fixture shows the screen before the test
 * body, so trips saved in a body have to be loaded by a further call before the lists hold them.
 * Syncs and exports end later, so the tests spin the run loop until a visible result appears. The
 * simulated network and the file size limit outlive a single call, so the tests that change them
 * put them back.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>

#include "JourneyTestSupport.h"
#include "app/journey/JourneyExport.h"
#include "app/journey/MyJourneyCell.h"
#include "app/journey/MyJourneyViewController.h"
#include "app/journeyentry/MyJourneyHeadStatics.h"
#include "app/services/ZelRequestAdapter.h"
#include "app/widgets/MaskView.h"
#include "mf/MailComposeViewController.h"
#include "ns/Clock.h"
#include "ns/FileManager.h"
#include "ns/Reachability.h"
#include "ns/Sandbox.h"
#include "ns/String.h"
#include "ui/NavigationController.h"
#include "ui/Testing.h"
#include "ui/TestingControllers.h"
#include "ui/Window.h"

namespace my_journey_screen_test {

using journey_testing::journey;
using Screen = MyJourneyViewController;

class JourneyScreen : public journey_testing::JourneyScreenTest {
protected:
    // The services, the sample back end and the calendar permission have to be ready before the
    // screen is created and pushed.
    void SetUp() override {
        JourneyScreenTest::SetUp();
        showScreen();
    }
    // Section 0 holds the future trips and section 1 the ended ones; the text is a count such as
    // "1次".
    std::string header(int section) { return screen->sectionArray()[section]["journeytimes"].stringValue(); }
};

TEST(JourneyOrder, FutureAndEndedSorting) {
    Screen::JourneyList future = {
        journey(1, "OPEN123", "2026-07-01", "08:00", "", 1), journey(2, "CA1501", "--", "08:00", "", 1),
        journey(3, "MU5101", "2026-07-10", "09:00", "", 1), journey(4, "HU7601", "2026-07-02", "14:20", "", 1),
        journey(5, "CZ3101", "2026-07-02", "9:05", "", 1)};
    // Dated trips run from the earliest on: 5 and 4 on July 2, then 3 on July 10. Trip 2 has "--"
    // for a date and follows them. Trip 1 is last because of its OPEN flight number, although its
    // July 1 is the earliest date.
    Screen::sortFuture(future);
    std::vector<long> ids;
    for (const auto& j : future) ids.push_back(j->activityId());
    // 9:05 before 14:20: digit runs compare as numbers.
    EXPECT_EQ(ids, (std::vector<long>{5, 4, 3, 2, 1}));
    Screen::JourneyList ended = {journey(6, "A", "--", "", "", 0), journey(7, "B", "2026-06-01", "08:00", "", 0),
                                 journey(8, "C", "2026-06-20", "08:00", "", 0)};
    // Ended trips run the other way, newest first: June 20, then June 1. The one without a date
    // still comes last.
    Screen::sortEnded(ended);
    ids.clear();
    for (const auto& j : ended) ids.push_back(j->activityId());
    EXPECT_EQ(ids, (std::vector<long>{8, 7, 6}));
}

TEST(JourneyExport, CsvBytesQuoteAndNeutralise) {
    Screen::JourneyList list = {journey(1, "CA1501,\"X\"", "2026-07-01", "08:00", "10:10", 1),
                                journey(2, "=HYPERLINK(\"http://x\")", "2026-07-02", "+1", "@A", 1)};
    // The comma and quotes in the first flight number put the field in quotes, with the inner
    // quotes doubled. A spreadsheet takes a leading =, + or @ for a formula, so an apostrophe goes
    // in front. It is added before the quoting and so ends up inside the quotes.
    EXPECT_EQ(Screen::exportText(list),
              "日期,始发地,目的地,航空公司,航班号,起飞时间,到达时间,里程\r\n"
              "2026-07-01,,,,\"CA1501,\"\"X\"\"\",08:00,10:10,\r\n"
              "2026-07-02,,,,\"'=HYPERLINK(\"\"http://x\"\")\",'+1,'@A,\r\n");
    // A leading minus gets the apostrophe too, even on a plain number. A leading tab or carriage
    // return counts as well, and a line break of either kind also needs the quotes.
    EXPECT_EQ(JourneyExport::csvField("-5"), "'-5");
    EXPECT_EQ(JourneyExport::csvField("\t=1+1"), "'\t=1+1");
    EXPECT_EQ(JourneyExport::csvField("\r=1+1"), "\"'\r=1+1\"");
    EXPECT_EQ(JourneyExport::csvField("a\nb"), "\"a\nb\"");
    EXPECT_EQ(JourneyExport::csvField("plain"), "plain");
}

TEST_F(JourneyScreen, StoredJourneysFirstThenPagesWithTheirCounts) {
    EXPECT_EQ(screen->title(), "全部行程");
    // The sample back end has no trip 9, so it adds to the synced ones: one stored and three from
    // the first page make the four future trips below.
    ASSERT_TRUE(MyJourneyDataSource::saveMyJourneyToDB({journey(9, "CA1501", "2026-07-01", "08:00", "10:10", 1)}));
    screen->loadTableViewDataFromDb();
    EXPECT_EQ(screen->futureActivityArray().size(), 1u);
    EXPECT_EQ(header(0), "1次");
    EXPECT_EQ(header(1), "0次");

    sync("1", true);
    EXPECT_EQ(screen->futureActivityArray().size(), 4u);
    EXPECT_EQ(screen->finishedActivityArray().size(), 2u);
    // Without a filter the ended header shows the server's total.
    EXPECT_EQ(header(1), "3次");
    EXPECT_EQ(screen->myJourneyHead()->frequencyLabel()->text(), "3次");
    // The sync leaves its time stamp in the defaults, and later syncs send it back as a string, as
    // the last line of this test checks.
    EXPECT_TRUE(defaults()->stringForKey("maxModifyTimeStamp"));
    ASSERT_TRUE(screen->getMoreFootView());
    EXPECT_TRUE(screen->getMoreFootView()->hasMore());
    // With the stamps, the first page brings nothing new; a pull-down keeps "more".
    EXPECT_EQ(posted("API_MYJOURNEYNEW_SYNC").back().envelope["rparams"]["isPaging"], ns::Value("1"));
    sync("1", true);
    EXPECT_TRUE(screen->getMoreFootView()->hasMore());
    sync("2", true);
    // The first page brought two ended trips while the header already showed the server's 3; the
    // further page brings the missing one.
    EXPECT_EQ(screen->finishedActivityArray().size(), 3u);
    if (!shotsDir().empty()) {
        ui::testing::runLoopTurn();
        shot(*window, "my_journeys");
    }
    EXPECT_TRUE(posted("API_MYJOURNEYNEW_SYNC").back().envelope["rparams"]["maxModifyTimeStamp"].isString());
}

TEST_F(JourneyScreen, TheLockOverlayTakesTheTouches) {
    sync("1", true);
    ASSERT_FALSE(screen->futureActivityArray().empty());
    auto table = screen->allTableView();
    const cg::Rect row = table->rectForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(0, 0));
    // The centre of the first row in window coordinates, so that the touch lands where the row
    // lies under the overlay.
    const cg::Point inWindow = table->convertPointToView({row.midX(), row.midY()}, nullptr);
    screen->showAuthMaskView();
    auto masks = ui::testing::findViewsWithTag(Screen::kMaskViewTag);
    ASSERT_EQ(masks.size(), 1u);
    EXPECT_TRUE(ui::testing::findViewWithText("认证后可查看管理您的行程！"));
    // The flag is stored as the string "YES", not as a boolean.
    EXPECT_EQ(defaults()->stringForKey("hadShownAlertFlag"), "YES");
    auto hit = window->hitTest(inWindow, nullptr);
    ASSERT_TRUE(hit);
    // The hit may be the overlay or one of its subviews; either way the table below gets nothing.
    EXPECT_TRUE(hit == masks[0] || hit->isDescendantOfView(masks[0].get()));
    ui::testing::tapAt(inWindow);
    EXPECT_FALSE(table->indexPathForSelectedRow());
    shot(*window, "my_journeys_locked");
    // Shown again, it is still one overlay, now the login one.
    screen->showLoginMaskView();
    EXPECT_EQ(ui::testing::findViewsWithTag(Screen::kMaskViewTag).size(), 1u);
    EXPECT_TRUE(ui::testing::findViewWithText("登录后可查看管理您的行程！"));
}

TEST_F(JourneyScreen, ExportWritesTheFileAndMailsItAsTextCsv) {
    screen->exportData();
    // The optional stays empty until the complete list has arrived. The composer is presented
    // after that, hence a second wait.
    ASSERT_TRUE(ns::Clock::runUntil([&] { return screen->journeyArrayForAll().has_value(); }, 20));
    ASSERT_TRUE(ns::Clock::runUntil([&] { return ui::testing::topPresentedViewController(*window) != nullptr; }, 5));
    // The complete list, hidden journey left out, once each.
    EXPECT_EQ(screen->journeyArrayForAll()->size(), 6u);
    const std::string path = ns::pathByAppending(ns::documentsDirectory(), "Output.csv");
    auto bytes = ns::FileManager::defaultManager()->readData(path);
    ASSERT_TRUE(bytes);
    // The file is written in GB18030, so reading it as UTF-8 would garble the Chinese header.
    auto text = ns::stringFromGB18030Data(*bytes);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->rfind("日期,始发地,目的地,航空公司,航班号,起飞时间,到达时间,里程\r\n", 0), 0u);
    EXPECT_NE(text->find("CA1501"), std::string::npos);
    auto composer =
        std::dynamic_pointer_cast<mf::MailComposeViewController>(ui::testing::topPresentedViewController(*window));
    ASSERT_TRUE(composer);
    // The export names nobody: the traveller types where it goes.
    EXPECT_FALSE(composer->sendButton()->isEnabled());
    ns::Data attached;
    // An ASSERT inside the helper only leaves the helper; this wrapper ends the test as well,
    // before the attachment is compared.
    ASSERT_NO_FATAL_FAILURE(mailExport(composer, attached));
    EXPECT_EQ(attached, *bytes);
}

TEST_F(JourneyScreen, AnExportThatCannotBeWrittenMailsNothing) {
    ASSERT_TRUE(MyJourneyDataSource::saveMyJourneyToDB({journey(9, "CA1501", "2026-07-01", "08:00", "10:10", 1)}));
    // Fills the export list from the table, so exportWithAll can run below without a sync.
    screen->loadAllJourneyItems();
    ASSERT_EQ(screen->journeyArrayForAll()->size(), 1u);
    // An older export is there; the new one cannot be written (files end at 8 bytes).
    auto fm = ns::FileManager::defaultManager();
    const std::string path = ns::pathByAppending(ns::documentsDirectory(), "Output.csv");
    ASSERT_TRUE(fm->createDirectoryAtPath(ns::documentsDirectory(), true));
    // Written before the limit is set, to show later whether a failed export damages the earlier
    // file.
    ASSERT_TRUE(fm->writeString("old", path));
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    struct rlimit small = before;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // again afterwards. The CSV header alone is longer than 8 bytes, so the export must fail.
    small.rlim_cur = 8;
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error the export can handle.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    screen->exportWithAll();
    ::setrlimit(RLIMIT_FSIZE, &before);
    // Restored after the limit and ahead of the expectations, so nothing written later is cut
    // short.
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(
        std::dynamic_pointer_cast<mf::MailComposeViewController>(ui::testing::topPresentedViewController(*window)));
    EXPECT_EQ(ui::testing::visibleAlertMessage(), "行程导出失败，请稍后再试");
    auto kept = fm->readData(path);
    ASSERT_TRUE(kept);
    // The old bytes are intact: a failed export neither empties nor partly overwrites the file.
    EXPECT_EQ(ns::stringFromData(*kept), "old");
}

TEST_F(JourneyScreen, TheRouteMapCanBeTappedAgainAfterASyncWithoutNetwork) {
    // With true the sync is refused before it is sent, as the empty list of posted calls shows;
    // nullopt ends the simulation.
    sc::Reachability::simulateNetwork(true);
    screen->navigateToLines();
    sc::Reachability::simulateNetwork(std::nullopt);
    // The refusal has to bring touches and state back to where they were before the tap, or the
    // route map could not be opened again.
    EXPECT_TRUE(screen->navTouchEnabled());
    EXPECT_EQ(screen->journeyState(), Screen::kNone);
    EXPECT_TRUE(posted("API_MYJOURNEYNEW_SYNC").empty());
    EXPECT_EQ(nav->topViewController(), screen);
}

// Without a network the sync is refused unsent: the pull view still ends and a filter
// still runs, on the stored trips.
TEST_F(JourneyScreen, WithoutNetworkThePullEndsAndTheFilterRunsOnStoredTrips) {
    ASSERT_TRUE(
        MyJourneyDataSource::saveMyJourneyToDB({journey(5203998, "CA1501", "2026-07-01", "08:00", "10:10", 1)}));
    auto header = screen->refreshAllHeaderView();
    ASSERT_TRUE(header);
    sc::Reachability::simulateNetwork(true);
    screen->customPullRefreshDidTriggerRefresh(*header);
    // The pull view asks this for its loading state, so it must turn false although no reply will
    // ever come.
    ASSERT_TRUE(ns::Clock::runUntil([&] { return !*screen->customPullRefreshDataSourceIsLoading(*header); }, 5));
    screen->setSelectYear("2026");
    screen->buttonDidSelected();
    // The title changes once the year filter has been applied, which makes it the sign to wait
    // for.
    EXPECT_TRUE(ns::Clock::runUntil([&] { return screen->title() == "2026年行程"; }, 5));
    sc::Reachability::simulateNetwork(std::nullopt);
    EXPECT_TRUE(posted("API_MYJOURNEYNEW_SYNC").empty());
    EXPECT_EQ(screen->futureActivityArray().size(), 1u);
}

TEST_F(JourneyScreen, ADeleteTheServerRefusesKeepsTheRow) {
    // The sample back end refuses to delete this id.
    ASSERT_TRUE(
        MyJourneyDataSource::saveMyJourneyToDB({journey(5203999, "CA1501", "2026-07-01", "08:00", "10:10", 1)}));
    screen->loadTableViewDataFromDb();
    ASSERT_EQ(screen->futureActivityArray().size(), 1u);
    // Calls the table's delegate method for the first row directly, in place of a swipe and a tap
    // on delete.
    screen->tableViewCommitEditingStyle(*screen->allTableView(), ui::TableViewCellEditingStyle::Delete,
                                        ui::IndexPath::indexPathForRowInSection(0, 0));
    ASSERT_TRUE(ns::Clock::runUntil([] { return ui::testing::isAlertShowing(); }, 20));
    EXPECT_EQ(ui::testing::visibleAlertMessage(), "该行程不能删除");
    // The row is still listed after the alert, so the screen did not remove it ahead of the
    // server's answer.
    EXPECT_EQ(screen->futureActivityArray().size(), 1u);
}

}  // namespace my_journey_screen_test
