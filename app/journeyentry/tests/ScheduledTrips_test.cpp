/*
 * Drives the screen of a user's trips through sorting, syncing, locking, deleting, filtering,
 * route map, export and sharing. Tests put trips into the local activity table, each with its
 * archived server record, and then open the screen, whose first sync fails on purpose so that the
 * lists come from storage alone. After that, server answers are either handed straight to
 * saveFlightSuccess or fetched from a sample back end. Since requests and alerts finish later,
 * tests wait for live requests to end or turn the run loop before they look at lists and labels.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "app/journey/tests/JourneyTestSupport.h"
#include "app/journeyentry/MyScheduledFlightLines.h"
#include "app/journeyentry/MyScheduledFlightViewController.h"
#include "app/services/ZelRequestAdapter.h"
#include "app/sharing/ShareManager.h"
#include "app/storage/ActivityHelper.h"
#include "app/storage/LocalDataManager.h"
#include "mf/MailComposeViewController.h"
#include "ns/Clock.h"
#include "ns/FileManager.h"
#include "ns/KeyedArchiver.h"
#include "ns/Sandbox.h"
#include "ns/String.h"
#include "ui/TestingControllers.h"

namespace scheduled_trips_test {

using Screen = MyScheduledFlightViewController;
using List = ScheduledBaseViewController::ActivityList;

// Sets just the three values that the order checks below vary; a start of 0 stands for a trip
// without a time.
std::shared_ptr<Activity> row(long id, const std::string& status, long long start) {
    auto a = std::make_shared<Activity>();
    a->ID = id;
    a->status = status;
    a->startTime = start;
    return a;
}

std::vector<long> ids(const List& list) {
    std::vector<long> out;
    for (const auto& a : list) out.push_back(long(a->ID));
    return out;
}

TEST(ScheduledTripsOrder, FutureAndEndedRules) {
    // Checked in at 08:00 after the open 10:00 trip; a trip without a time after the timed ones.
    List future = {row(1, "CHECKED IN", 800), row(2, "OPEN FOR USE", 0), row(3, "OPEN FOR USE", 1000),
                   row(4, "CHECKED IN", 0), row(5, "OPEN FOR USE", 900)};
    // Status comes before time: the open trips 5, 3 and 2 go first, by 900, 1000 and no time, then
    // the checked-in 1 and 4. Time alone would put trip 1 at 800 in front.
    ScheduledBaseViewController::sortFuture(future);
    EXPECT_EQ(ids(future), (std::vector<long>{5, 3, 2, 1, 4}));
    // A later than B, C refunded and D voided with times; an exchanged ticket with a time by its time, one without
    // after every timed trip and before the refunded one.
    List ended = {row(13, "VOID", 900), row(12, "REFUNDED", 950), row(11, "USED/FLOWN", 100),
                  row(10, "USED/FLOWN", 500), row(14, "EXCHANGED", 300), row(15, "EXCHANGED", 0)};
    // Timed trips run from latest to earliest, 500, 300, 100. Refunded and voided trips go last
    // whatever their time, so 950 and 900 do not lift trips 12 and 13.
    ScheduledBaseViewController::sortEnded(ended);
    EXPECT_EQ(ids(ended), (std::vector<long>{10, 14, 11, 15, 12, 13}));
    // Without times, and with two statuses of no special rank, the trips tie; neither the ID nor
    // the status text breaks it.
    EXPECT_EQ(ScheduledBaseViewController::compareFutureTrips(*row(1, "X", 0), *row(2, "Y", 0)), 0);
}

TEST(ScheduledTripsText, DurationsAndAirlineRanks) {
    // Minutes in, hours and rest out: 125 is 2 * 60 + 5. A rest of zero is left out, but zero
    // hours are still written.
    EXPECT_EQ(ScheduledBaseViewController::durationText(125), "2小时5分");
    EXPECT_EQ(ScheduledBaseViewController::durationText(120), "2小时");
    EXPECT_EQ(ScheduledBaseViewController::durationText(0), "0小时");
    EXPECT_LT(ScheduledBaseViewController::compareAirlineNames("国际航空", "东方航空"), 0);
    // The rank goes with the short name: 中国国际航空 does not get the first place of 国际航空 and ties with
    // 厦门航空.
    EXPECT_EQ(ScheduledBaseViewController::compareAirlineNames("中国国际航空", "厦门航空"), 0);
    EXPECT_GT(ScheduledBaseViewController::compareAirlineNames("海南航空", "南方航空"), 0);
}

// A stored trip of the activity table with its server record.
ns::Value record(long id, const std::string& flightNo, const std::string& date, const std::string& from,
                 const std::string& to, int location, const std::string& status = "OPEN FOR USE",
                 const std::string& airline = "中国国际航空") {
    // The ticket number is made from the id, so id 3 gets 999-3 and no two trips of a test share a
    // ticket. In these tests location 1 goes with future trips and 0 with ended ones.
    ns::Value r = journey_testing::trip(id, "999-" + std::to_string(id), flightNo, date, "08:00", "10:10", location,
                                        status);
    r.set("pbegaddress", ns::Value(from));
    r.set("pendaddress", ns::Value(to));
    if (!airline.empty()) r.set("pflyname", ns::Value(airline));
    return r;
}

// Writes one row to the activity table, with its columns copied from the record so that both
// agree. The start is passed separately because it steers the sort order and need not match the
// flight date. The function returns void, as the ASSERT at its end requires.
void store(const ns::Value& r, long long start, const std::string& airline = {}) {
    auto a = Activity::create();
    a->ID = r["pid"].intValue();
    a->actType = 1;
    a->flightDate = r["pflydate"].stringValue();
    a->depTime = "08:00";
    a->startTime = start;
    a->status = r["ptkstatus"].stringValue();
    a->tktNum = r["pflytknum"].stringValue();
    a->couponID = a->ID;
    a->location = r["location"].intValue();
    // The override lets the column differ from the record, as for a row whose airline column reads
    // "(null)" while its record was given no airline.
    a->airline = airline.empty() ? r["pflyname"].stringValue() : airline;
    a->flightNo = r["pflynum"].stringValue();
    // Values not copied above, such as pcabin and pflykilo in the export test, reach the screen
    // only through this archived record.
    a->contData = *ns::KeyedArchiver::archivedDataWithRootObject(r);
    ASSERT_TRUE(ActivityHelper().insert(*a));
}

// Wraps the data in the envelope of a successful answer, with error code 0 and no message, so a
// test can call the success handler without a network.
ns::Value reply(const ns::Value& pdata) {
    return ns::Value::dictionary(
        {{"presp", ns::Value::dictionary({{"perrcode", ns::Value(0)}, {"perrmsg", ns::Value("")}, {"pdata", pdata}})}});
}

class ScheduledTrips : public journey_testing::JourneyTest {
protected:
    // The screen on a stack in the key window. Its opening sync finds no server, so the
    // lists are the stored trips; later calls go to the sample back end.
    void open() {
        useClosedPort();
        screen = Screen::create();
        showOnStack(screen);
        settle();
        // Switched only after the opening sync has ended; earlier, that request could reach the
        // sample back end and add its trips to the stored ones.
        service_testing::useServer(backendOrigin());
    }
    // Waits up to 20 seconds for live requests to end, then advances the UI time and clears the
    // alerts left over. Cancel is tried before confirm, so that a prompt is declined where it can
    // be. The loop stops at an alert with neither button instead of spinning forever.
    void settle() {
        ASSERT_TRUE(ns::Clock::runUntil([] { return ZelRequestAdapter::liveCount() == 0; }, 20));
        ui::testing::advance(3);
        while (ui::testing::isAlertShowing())
            if (!ui::testing::answerAlert("取消") && !ui::testing::answerAlert("确定")) break;
    }
    std::shared_ptr<Screen> screen;
};

TEST_F(ScheduledTrips, OpensWithStoredTripsSyncsAndShowsTheBanner) {
    store(record(1, "CA1501", "2026-07-01", "PEK", "SHA", 1), 2000);
    store(record(2, "MU5101", "2025-03-01", "SHA", "PEK", 0, "USED/FLOWN"), 1000);
    open();
    EXPECT_EQ(screen->title(), "我的行程");
    EXPECT_TRUE(ui::testing::findViewWithText("我的飞行计划"));
    EXPECT_TRUE(ui::testing::findViewWithText("已结束的行程"));
    // Three new records in a reply.
    ns::Value trips = ns::Value::array({record(3, "HU7601", "2026-07-02", "PEK", "HGH", 1),
                                        record(4, "CZ3101", "2025-02-01", "CAN", "PEK", 0),
                                        record(5, "MU583", "2025-01-01", "SHA", "PEK", 0)});
    screen->saveFlightSuccess(reply(ns::Value::dictionary(
        {{"ptraveldata", trips},
         {"authstatus", ns::Value(1)},
         {"ptripstat", ns::Value::dictionary({{"tripamount", ns::Value("4")},
                                              {"triptotaltime", ns::Value(125)},
                                              {"triptotalmileage", ns::Value("2400")},
                                              {"tripopenamount", ns::Value("1")}})}})));
    ui::testing::runLoopTurn();
    ui::testing::runLoopTurn();
    // Only the records in the reply count as new; the two stored before opening do not. Together
    // they make the five trips checked next.
    EXPECT_EQ(screen->bannerLabel()->text(), "更新了3条新行程");
    EXPECT_EQ(screen->futureTrips().size() + screen->endedTrips().size(), 5u);
    EXPECT_EQ(screen->leftDetailLabel()->text(), "2小时5分");
    EXPECT_EQ(screen->rightDetailLabel()->text(), "2400公里");
    EXPECT_EQ(screen->totalTimesDetailLabel()->text(), "4次");
    EXPECT_EQ(screen->totalNoTimesDetailLabel()->text(), "1次");
    // rfind with position 0 can match only at the start, so this is a prefix check; what follows
    // the prefix is left open.
    EXPECT_EQ(screen->getShareData().rfind("#云翼行记#总共飞行4次，总飞行里程2400公里，总飞行时长2小时5分 自动行程管理", 0),
              0u);
    // Nothing new and not authenticated: the other banner.
    screen->saveFlightSuccess(reply(ns::Value::dictionary({{"ptraveldata", ns::Value::emptyArray()},
                                                           {"authstatus", ns::Value(-1)}})));
    ui::testing::runLoopTurn();
    ui::testing::runLoopTurn();
    EXPECT_EQ(screen->bannerLabel()->text(), "认证身份信息后，可以查询更多历史行程");
}

TEST_F(ScheduledTrips, TheLockPersistsUntilARepliesLiftsItAndGoesAtLogout) {
    open();
    // authstatus is 1 in the locking reply and in the unlocking one, so it is userAuthenConfig
    // that decides: 1 locks, 0 lifts.
    screen->saveFlightSuccess(reply(ns::Value::dictionary({{"userAuthenConfig", ns::Value(1)}, {"authstatus", 1}})));
    EXPECT_EQ(ui::testing::findViewsWithTag(Screen::kLockViewTag).size(), 1u);
    EXPECT_TRUE(ui::testing::findViewWithText("有身份的人才能看行程哦"));
    // A new screen (as after a restart) is locked before any reply.
    auto again = Screen::create();
    nav->pushViewController(again, false);
    ui::testing::runLoopTurn();
    EXPECT_TRUE(again->needAuthentication());
    // The search is limited to the new screen's view, because the first screen is still on the
    // stack with a lock view of its own.
    EXPECT_EQ(ui::testing::findViewsWithTag(Screen::kLockViewTag, again->view().get()).size(), 1u);
    // Locked: the route map and adding only prompt.
    again->toolBarClicked(ns::Value(0));
    EXPECT_EQ(ui::testing::visibleAlertTitle(), "您还未身份认证，身份认证后即可查看航线图");
    ui::testing::answerAlert("确定");
    // The tap pushed nothing: the locked screen is still on top after the prompt is answered.
    EXPECT_EQ(nav->topViewController(), again);
    again->saveFlightSuccess(reply(ns::Value::dictionary({{"userAuthenConfig", ns::Value(0)}, {"authstatus", 1}})));
    EXPECT_TRUE(ui::testing::findViewsWithTag(Screen::kLockViewTag, again->view().get()).empty());
    // Locks once more, so that the stored key exists and logout has something to clear.
    again->saveFlightSuccess(reply(ns::Value::dictionary({{"userAuthenConfig", ns::Value(1)}, {"authstatus", 1}})));
    EXPECT_TRUE(defaults()->boolForKey("needAuthentication"));
    LocalDataManager::logout();
    // Logout removes the key altogether; a stored false would not be nil and would fail here.
    EXPECT_TRUE(defaults()->objectForKey("needAuthentication").isNil());
}

TEST_F(ScheduledTrips, TheAuthenticationTipShowsOncePerUser) {
    open();
    // Clears the flag first, since an earlier showing, even one during opening, would keep the tip
    // away.
    defaults()->removeObjectForKey("hadShownAlertFlag");
    const ns::Value unauthenticated = reply(ns::Value::dictionary({{"authstatus", ns::Value(0)}}));
    screen->showAuthTipIfNeed(unauthenticated);
    EXPECT_EQ(ui::testing::visibleAlertMessage(), "认证您的身份信息后，可以查询更多历史行程哦~~");
    ui::testing::answerAlert("取消");
    screen->showAuthTipIfNeed(unauthenticated);
    // The same answer stays silent the second time, although the tip was cancelled: showing it
    // counts, not accepting it.
    EXPECT_FALSE(ui::testing::isAlertShowing());
}

TEST_F(ScheduledTrips, ARefusedDeleteBringsTheTripBackAndAnAcceptedOneRemovesIt) {
    // 7601099 is refused by the sample back end, any other trip is deleted.
    store(record(7601099, "CA1501", "2026-07-01", "PEK", "SHA", 1, "CHECKED IN"), 2000);
    store(record(8, "HU7601", "2026-07-02", "PEK", "HGH", 1), 3000);
    open();
    // Trip 8 starts later, 3000 against 2000, but comes first because checked-in trips sort after
    // open ones.
    ASSERT_EQ(ids(screen->futureTrips()), (std::vector<long>{8, 7601099}));
    // The refused delete runs first. Its trip must be back in the list before the second round,
    // which leaves trip 8 at row 0.
    for (long id : {7601099L, 8L}) {
        SCOPED_TRACE(id);
        // Trip 8 sits in the first row and the checked-in trip in the last, here 2 - 1 = 1.
        const long row = id == 8 ? 0 : long(screen->futureTrips().size()) - 1;
        screen->tableViewCommitEditingStyle(*screen->tableView(), ui::TableViewCellEditingStyle::Delete,
                                            ui::IndexPath::indexPathForRowInSection(row, 0));
        // The swipe only asks; the row is hidden and the request sent after the confirmation.
        EXPECT_EQ(ui::testing::visibleAlertMessage(), "删除后不可恢复，你确定要删除么？");
        ASSERT_TRUE(ui::testing::answerAlert("确定"));
        // Hidden at once, before the answer.
        for (const auto& a : screen->futureTrips()) EXPECT_NE(a->ID, id);
        ASSERT_TRUE(ns::Clock::runUntil([] { return ZelRequestAdapter::liveCount() == 0; }, 20));
        ui::testing::runLoopTurn();
    }
    // Nothing in the loop answers the refusal from the first round, so it is the alert left once
    // the question about trip 8 is gone.
    EXPECT_EQ(ui::testing::visibleAlertMessage(), "该行程已值机，暂不能删除");
    EXPECT_EQ(ids(screen->futureTrips()), (std::vector<long>{7601099}));
    // The table must agree with the list: a refused trip keeps its row, a deleted one loses it.
    EXPECT_TRUE(ActivityHelper().isActivityExist(7601099));
    EXPECT_FALSE(ActivityHelper().isActivityExist(8));
    const auto deletes = posted("API_DELET_ADDFLIGHT");
    ASSERT_EQ(deletes.size(), 2u);
    // Requests are listed in the order sent, so index 1 belongs to the second round.
    EXPECT_EQ(deletes[1].envelope["rparams"]["pid"].intValue(), 8);
}

TEST_F(ScheduledTrips, TheFilterOffersYearsAndAirlinesAndKeepsThePullWorking) {
    store(record(1, "CA1501", "2026-07-01", "PEK", "SHA", 1, "OPEN FOR USE", "国际航空"), 9000);
    store(record(2, "MU5101", "2026-07-02", "SHA", "PEK", 1, "OPEN FOR USE", "东方航空"), 8000);
    store(record(3, "XX101", "2025-03-01", "SHA", "PEK", 0, "USED/FLOWN", "厦门航空"), 7000);
    store(record(4, "MU5102", "2025-02-01", "PEK", "SHA", 0, "USED/FLOWN", "东方航空"), 6000);
    store(record(5, "MU5103", "2025-01-01", "PEK", "SHA", 0, "VOID", "东方航空"), 5000);
    // The oldest trip has no airline in its record and the text "(null)" in its column, which
    // feeds both the year list and the airline list.
    store(record(6, "ZZ1", "2016-01-01", "PEK", "SHA", 0, "USED/FLOWN", ""), 4000, "(null)");
    open();
    screen->filterAction();
    EXPECT_EQ(screen->flightType(), Screen::kFiltered);
    // Years come from the flight dates, once each and newest first, after the entry for all.
    EXPECT_EQ(screen->yearsArray(), (std::vector<std::string>{"全部", "2026", "2025", "2016"}));
    // Four names with "(null)" among them: it stays; the known ones first in their rank.
    EXPECT_EQ(screen->aircopsArray(), (std::vector<std::string>{"全部", "国际航空", "东方航空", "厦门航空", "(null)"}));
    // Unturned: every valid trip, the voided one gone.
    screen->buttonDidSelected();
    EXPECT_EQ(screen->title(), "全部行程");
    // Trips 3, 4 and 6 remain. Trip 5 is void and drops out even though no year or airline was
    // chosen.
    EXPECT_EQ(screen->endedTrips().size(), 3u);
    // 2025 and 东方航空.
    auto& picker = *screen->pickerView();
    // The second argument is the row, the third the wheel. Wheel 0 picks what wheel 1 lists, row 0
    // airlines and row 1 years, and a choice is kept while the other list shows. The four calls
    // therefore mean years, 2025, airlines, 东方航空.
    screen->pickerViewDidSelectRow(picker, 1, 0);
    screen->pickerViewDidSelectRow(picker, 2, 1);
    screen->pickerViewDidSelectRow(picker, 0, 0);
    screen->pickerViewDidSelectRow(picker, 2, 1);
    screen->buttonDidSelected();
    EXPECT_EQ(screen->title(), "2025-东方航空");
    // Trip 5 matches both the year and the airline but is void, so trip 4 is left alone.
    EXPECT_EQ(ids(screen->endedTrips()), (std::vector<long>{4}));
    // All years, 东方航空: the future 国际航空 trip is in neither list.
    screen->pickerViewDidSelectRow(picker, 1, 0);
    // Row 0 of the years means all of them. The airline is not touched again and stays 东方航空 from
    // the previous round.
    screen->pickerViewDidSelectRow(picker, 0, 1);
    screen->buttonDidSelected();
    EXPECT_EQ(screen->title(), "东方航空");
    EXPECT_EQ(ids(screen->futureTrips()), (std::vector<long>{2}));
    for (const auto& a : screen->endedTrips()) EXPECT_NE(a->ID, 1);
    // The pull still syncs and ends.
    const size_t before = posted("API_MYJOURNEY_SYNC").size();
    auto table = screen->tableView();
    // The offset must be in place before the scroll callbacks, which are called by hand in the
    // order of a real pull: scroll, then release.
    table->setContentOffset(cg::Point(0, -80));
    screen->scrollViewDidScroll(*table);
    screen->scrollViewDidEndDragging(*table, false);
    EXPECT_EQ(screen->refreshHeader()->refreshState(), CustomPullRefreshView::kLoading);
    ASSERT_TRUE(ns::Clock::runUntil([&] { return posted("API_MYJOURNEY_SYNC").size() > before; }, 20));
    ASSERT_TRUE(ns::Clock::runUntil(
        [&] { return screen->refreshHeader()->refreshState() == CustomPullRefreshView::kNormal; }, 20));
}

TEST_F(ScheduledTrips, TheSheetHasATitleAndACancelAndAPullKeepsTheFilteredList) {
    logIn();
    open();
    // Waits for a new sync to be posted before settling. Settling alone could find no live request
    // yet and return before the sync has begun.
    const auto pull = [&] {
        const size_t before = posted("API_MYJOURNEY_SYNC").size();
        screen->syncFlight();
        ASSERT_TRUE(ns::Clock::runUntil([&] { return posted("API_MYJOURNEY_SYNC").size() > before; }, 20));
        settle();
    };
    pull();
    const auto listed = [&](const std::string& status) {
        for (const auto* list : {&screen->futureTrips(), &screen->endedTrips()})
            for (const auto& a : *list)
                if (a->status == status) return true;
        return false;
    };
    ASSERT_TRUE(listed("REFUNDED"));  // MU583, listed until a filter drops it

    screen->filterAction();
    auto sheet = screen->filterSheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(ui::testing::findViewWithText("筛选", sheet.get()));
    EXPECT_TRUE(ui::testing::findViewWithText("取消", sheet.get()));
    EXPECT_TRUE(ui::testing::findViewWithText("确定", sheet.get()));
    // The sheet needs a fully opaque background, or the list would show through it.
    ASSERT_TRUE(sheet->view()->backgroundColor());
    EXPECT_DOUBLE_EQ(sheet->view()->backgroundColor()->alpha(), 1.0);
    // Cancelling changes nothing.
    const std::size_t future = screen->futureTrips().size(), ended = screen->endedTrips().size();
    sheet->cancel();
    EXPECT_FALSE(sheet->overView());
    EXPECT_EQ(screen->title(), "我的行程");
    EXPECT_EQ(screen->futureTrips().size(), future);
    EXPECT_EQ(screen->endedTrips().size(), ended);

    screen->filterAction();
    const auto& years = screen->yearsArray();
    // The years depend on the back end's trips, so the row is looked up instead of fixed.
    const auto at = std::find(years.begin(), years.end(), "2026");
    ASSERT_NE(at, years.end());
    screen->pickerViewDidSelectRow(*screen->pickerView(), 1, 0);
    screen->pickerViewDidSelectRow(*screen->pickerView(), at - years.begin(), 1);
    screen->filterSheet()->done();
    EXPECT_EQ(screen->title(), "2026年行程");
    // Any filter also drops refunded trips, here one that only picks a year.
    EXPECT_FALSE(listed("REFUNDED"));
    const std::size_t shown = screen->futureTrips().size() + screen->endedTrips().size();
    // Without this, two empty lists would satisfy the comparison after the pull.
    EXPECT_GT(shown, 0u);
    // A pull brings the trips again, under the same filter.
    pull();
    EXPECT_EQ(screen->title(), "2026年行程");
    EXPECT_FALSE(listed("REFUNDED"));
    // The pull brings the refunded trip again, so an equal count shows that the filter was applied
    // to the new data.
    EXPECT_EQ(screen->futureTrips().size() + screen->endedTrips().size(), shown);
}

TEST_F(ScheduledTrips, FiveAirlinesLeaveOutTheNullName) {
    const char* names[] = {"国际航空", "东方航空", "厦门航空", "四川航空", "(null)"};
    // Starts fall from 1000 to 996, one apart, and the airline column takes each name from the
    // record, "(null)" included.
    for (int i = 0; i < 5; ++i) store(record(i + 1, "X" + std::to_string(i), "2025-01-0" + std::to_string(i + 1),
                                             "PEK", "SHA", 0, "USED/FLOWN", names[i]),
                                      1000 - i);
    open();
    screen->filterAction();
    // With five names "(null)" is left out; with the four of the earlier filter test it stays.
    EXPECT_EQ(screen->aircopsArray(), (std::vector<std::string>{"全部", "国际航空", "东方航空", "厦门航空", "四川航空"}));
}

TEST_F(ScheduledTrips, TheRouteMapGetsTheValidTripsBetweenCivilAirports) {
    store(record(1, "CA1501", "2026-07-01", "PEK", "SHA", 1), 9000);
    store(record(2, "CZ3101", "2025-03-01", "SHA", "CAN", 0, "USED/FLOWN"), 8000);
    store(record(3, "MU583", "2025-02-01", "SHA", "PEK", 0, "REFUNDED"), 7000);
    store(record(4, "CA9", "2025-01-01", "PEK", "ZZZ", 0, "USED/FLOWN"), 6000);
    open();
    // Trip 3 is refunded and trip 4 ends at ZZZ, which is no known airport; either reason alone
    // keeps a trip off the map.
    EXPECT_EQ(ids(screen->getAvailableFlight()), (std::vector<long>{1, 2}));
    EXPECT_TRUE(screen->touchBtn()->isEnabled());
    screen->navigateToLines();
    ui::testing::runLoopTurn();
    auto lines = std::dynamic_pointer_cast<MyScheduledFlightLines>(nav->topViewController());
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->travelArray().size(), 2u);
    auto code = [&](std::size_t i, const char* key) { return lines->travelArray()[i].asObject()->valueForKey(key).stringValue(); };
    // Joining the four codes checks both the order of the trips and the direction of each: PEK to
    // SHA, then SHA to CAN.
    EXPECT_EQ(code(0, "deptCityCode") + code(0, "destCityCode") + code(1, "deptCityCode") + code(1, "destCityCode"),
              "PEKSHASHACAN");
}

TEST_F(ScheduledTrips, WithoutRouteMapTripsTheHeaderIsOff) {
    store(record(3, "MU583", "2025-02-01", "SHA", "PEK", 0, "VOID"), 7000);
    open();
    // Works out the state again from the lists; the single trip is void, so nothing is left to
    // draw.
    screen->setLinesBtnEnable();
    EXPECT_FALSE(screen->touchBtn()->isEnabled());
    EXPECT_TRUE(screen->arrowImageView()->isHidden());
}

TEST_F(ScheduledTrips, TheTimeScrollerListensOnlyAboveThreeTrips) {
    for (long id : {1L, 2L, 3L}) store(record(id, "CA1501", "2025-01-0" + std::to_string(id), "PEK", "SHA", 0, "USED/FLOWN"), 100 * id);
    open();
    auto table = screen->tableView();
    table->setContentOffset(cg::Point(0, 200));
    screen->scrollViewDidScroll(*table);
    EXPECT_FALSE(screen->timeScroller()->superview());
    store(record(4, "CA1501", "2025-01-04", "PEK", "SHA", 0, "USED/FLOWN"), 400);
    // The row was written behind the open screen's back, so the lists must be read again. The
    // offset stays at 200, and only the step from three trips to four can bring the scroller in.
    screen->loadTableViewDataFromDb();
    screen->scrollViewDidScroll(*table);
    EXPECT_TRUE(screen->timeScroller()->superview());
}

TEST_F(ScheduledTrips, TheExportQuotesAndDefusesAndMailsTextCsv) {
    // Each odd value tests one rule: the comma in the airline calls for quotes, the leading equals
    // sign gets an apostrophe so that a spreadsheet reads it as text, and the cabin "--" is
    // exported as empty.
    ns::Value odd = record(1, "=HYPERLINK(1)", "2025-03-01", "PEK", "SHA", 0, "USED/FLOWN", "国航,北京");
    odd.set("pcabin", ns::Value("--"));
    odd.set("pflykilo", ns::Value("1178"));
    store(odd, 100);
    // A record with hardly any fields must still give a full row of nine columns. Its times come
    // out as "--" although store sets a departure of 08:00 in the table, so the export reads the
    // record.
    ns::Value bare = ns::Value::dictionary({{"pid", ns::Value(2)}, {"location", ns::Value(0)}});
    store(bare, 50);
    open();
    EXPECT_EQ(screen->exportText(),
              "日期,始发地,目的地,航空公司,航班号,起飞时间,到达时间,舱位,里程\n"
              "2025-03-01,首都国际机场,虹桥国际机场,\"国航,北京\",'=HYPERLINK(1),08:00,10:10,,1178\n"
              ",,,,,--,--,,\n");
    screen->exportData();
    auto composer =
        std::dynamic_pointer_cast<mf::MailComposeViewController>(ui::testing::topPresentedViewController(*window));
    ASSERT_TRUE(composer);
    auto bytes = ns::FileManager::defaultManager()->readData(ns::pathByAppending(ns::documentsDirectory(), "Output.csv"));
    ASSERT_TRUE(bytes);
    // The file is encoded in GB18030, so it is decoded before it is compared with the text.
    EXPECT_EQ(ns::stringFromGB18030Data(*bytes).value_or(""), screen->exportText());
    ns::Data attached;
    mailExport(composer, attached);
}

TEST_F(ScheduledTrips, AnExportThatCannotBeWrittenOpensNoComposer) {
    store(record(1, "CA1501", "2025-03-01", "PEK", "SHA", 0, "USED/FLOWN"), 100);
    open();
    // Files end at 8 bytes: the export cannot be written.
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    struct rlimit small = before;
    // Lowers the soft limit alone; the hard limit stays, so the old value can be set again
    // afterwards. Eight bytes are fewer than the header line needs.
    small.rlim_cur = 8;
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it turns
    // into an ordinary write error that the export can handle.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    screen->exportData();
    ::setrlimit(RLIMIT_FSIZE, &before);
    // The handler comes back after the limit, so no write can meet the small limit with the
    // default action in force.
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(
        std::dynamic_pointer_cast<mf::MailComposeViewController>(ui::testing::topPresentedViewController(*window)));
}

TEST_F(ScheduledTrips, TheShareSendsTheScreenWithTheTotals) {
    open();
    screen->shareButtonClicked();
    // The share manager is shared by the whole program, so its fields are read only after the
    // click has filled them.
    auto share = ShareManager::sharedInstance();
    EXPECT_EQ(share->weixinTitle, "我的行程  云翼行记");
    // The texts are compared with the screen's own getters, so this checks that they are passed
    // on; the sync test checks the wording of the share text.
    EXPECT_EQ(share->weixinContent, screen->getWeixinContent());
    EXPECT_EQ(share->shareString, screen->getShareData());
    EXPECT_FALSE(share->enableEdit);
    EXPECT_TRUE(share->sharedImage);
}

}  // namespace scheduled_trips_test
