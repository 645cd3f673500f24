/*
 * Drives the car's trips list against a scripted server and a clock moved by hand. Rows go into
 * storage before the list is shown, because it reads them as it appears. Showing it while logged
 * in sends a sync, which lands in `calls`; `answer` then supplies the reply, and the table,
 * buttons, panel and alerts are checked. `ui::testing::advance` stands in for waiting, both for
 * the 300 s refresh and for scrolls and pushes. The requests, the navigation controller, the car
 * window and the kit's alerts are shared through the fixture, so the order of store, show, answer
 * and check matters.
 */
#include <gtest/gtest.h>

#include "CarTestSupport.h"
#include "app/car/MySpinMyTripDetailViewController.h"
#include "app/car/MySpinTripsListTableViewCell.h"
#include "app/shell/FunctionProxy.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/UserDefaults.h"

namespace car_trips_list_test {

using car_testing::trip;

class TripsList : public car_testing::CarTest {
protected:
    // Gives null both when the table has no cell at that row and when the cell is of another
    // class, so callers assert the result before they read its labels.
    std::shared_ptr<MySpinTripsListTableViewCell> cell(const MySpinMyTripsListViewController& list, long row) {
        auto c = list.myTripsTableView()->cellForRowAtIndexPath(ui::IndexPath(0, row));
        return std::dynamic_pointer_cast<MySpinTripsListTableViewCell>(c);
    }
};

TEST_F(TripsList, MadeByNameItTakesTheHeadUnitsSizeAndLaysOutOnIt) {
    logIn();
    auto made = FunctionProxy::makeScreen("MySpinMyTripsListViewController");
    // The maker returns a screen known by name alone. The input goes through the general base
    // class first, and the concrete type is needed only for the frames checked later.
    auto* screen = dynamic_cast<ZelUIViewController*>(made.get());
    ASSERT_TRUE(screen);
    // The width is a number and the height is text, so the input covers both forms in one
    // dictionary.
    screen->setInputData(ns::Value::dictionary({{"remoteScreenWidth", 674}, {"remoteScreenHeight", "426"}}));
    auto list = std::dynamic_pointer_cast<MySpinMyTripsListViewController>(made);
    ASSERT_TRUE(list);
    showOnCar(list, {674, 426});
    EXPECT_TRUE(nav->isNavigationBarHidden());
    // The header takes an eighth of the height: 426 / 8 = 53.25. The table gets six eighths,
    // 319.5, and the last eighth, from 372.75 down, holds the two scroll buttons.
    expectRect(list->headerView()->frame(), 0, 0, 674, 53.25);
    expectRect(list->iconView()->frame(), 10.65, 10.65, 31.95, 31.95);
    expectRect(list->refreshButton()->frame(), 580, 0, 80, 53.25);
    expectRect(list->myTripsTableView()->frame(), 0, 53.25, 674, 319.5);
    // The arrows are 0.6 of their strip, 53.25 * 0.6 = 31.95, and start 10.65 below its top,
    // 372.75 + 10.65 = 383.4. Their centres, 273.1 and 400.9, lie evenly about the middle of the
    // screen, 337.
    expectRect(list->upButton()->frame(), 257.125, 383.4, 31.95, 31.95);
    expectRect(list->downButton()->frame(), 384.925, 383.4, 31.95, 31.95);
    // With no rows there is nothing to scroll to, so both arrows start disabled.
    EXPECT_FALSE(list->upButton()->isEnabled());
    EXPECT_FALSE(list->downButton()->isEnabled());
    EXPECT_TRUE(ui::testing::findViewWithText("我的未来行程", carWindow.get()));

    // The sync goes at once, with the stored stamp and the history flag.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].api, 176);
    // Nothing has been synced in this test, so the stored stamp goes out as 0. Of the two flags
    // below, one is expected as text and the other as a number.
    EXPECT_EQ(calls[0].params["rtimestamp"].longLongValue(), 0);
    EXPECT_EQ(calls[0].params["hisTravelNeedFlag"], ns::Value("0"));
    EXPECT_EQ(calls[0].params["userAuthenFlag"], ns::Value(1));
    // Every 300 s while shown.
    ui::testing::advance(300);
    // The count is two because the request made on showing is followed by one from the timer.
    EXPECT_EQ(count(176), 2);
}

TEST_F(TripsList, LoggedOutOnlyTheHintShowsAndNothingIsAsked) {
    auto list = showList();
    EXPECT_TRUE(calls.empty());
    // The table and the timer are not merely hidden or stopped when logged out: neither exists, so
    // code that reaches for them must allow for null.
    EXPECT_FALSE(list->myTripsTableView());
    EXPECT_FALSE(list->refreshTimer());
    auto title = std::dynamic_pointer_cast<ui::Label>(ui::testing::findViewWithText("登录手机客户端", carWindow.get()));
    ASSERT_TRUE(title);
    expectRect(title->frame(), 0, 45, 674, 36);
    EXPECT_TRUE(ui::testing::findViewWithText("才可以查看行程哦~", carWindow.get()));
    auto pictures = ui::testing::findViewsOfClass("UIImageView", carWindow.get());
    ASSERT_EQ(pictures.size(), 1u);
    expectRect(pictures[0]->frame(), 174, 145, 262, 279);
    carShot("car_logged_out");
    // One second past the refresh period, so a timer started in spite of the missing login would
    // have sent something by now.
    ui::testing::advance(301);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TripsList, StoredRowsFirstThenOnlyTripsStillToFlyAndTheDownButtonPastTwo) {
    logIn();
    const struct {
        int usable;
        bool downEnabled;
    } cases[] = {{2, false}, {3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.usable);
        // Both rounds use the same storage; rows left from the first would spoil the counts of the
        // second.
        ASSERT_TRUE(ActivityHelper().clear());
        // One of them checked in: still to fly.
        store(9, trip("HU7601"), "CHECKED IN");
        // Starts at 1 because the checked-in trip already counts as one usable trip. With 3
        // usable, this adds rows 11 and 12.
        for (int i = 1; i < c.usable; ++i) store(10 + i, trip("CA150" + std::to_string(i)));
        store(30, trip("MU583"), "REFUNDED");
        store(31, trip("CZ3101"), "USED/FLOWN");
        calls.clear();
        auto list = showList();
        // Before the reply the stored rows appear unfiltered, the refunded and flown ones
        // included, hence the two extra. The filter applies once the sync is answered.
        EXPECT_EQ(list->myTripsDataArray().size(), static_cast<std::size_t>(c.usable + 2));
        EXPECT_EQ(list->myTripsTableView()->numberOfRowsInSection(0), c.usable + 2);
        answer(emptySync());
        EXPECT_EQ(list->myTripsDataArray().size(), static_cast<std::size_t>(c.usable));
        // The trip stored under 9 comes last, behind those stored under 11 and 12.
        EXPECT_EQ(list->myTripsDataArray().back()->flightNo, "HU7601");
        EXPECT_EQ(list->myTripsTableView()->numberOfRowsInSection(0), c.usable);
        EXPECT_EQ(list->downButton()->isEnabled(), c.downEnabled);
        EXPECT_FALSE(list->noDataView());
        EXPECT_FALSE(list->myTripsTableView()->isHidden());
        // A row is half the table: 319.5 / 2 = 159.75.
        EXPECT_NEAR(list->myTripsTableView()->rectForRowAtIndexPath(ui::IndexPath(0, 0)).size.height, 159.75, 0.01);
        if (c.usable == 3) carShot("car_trips");
    }
}

TEST_F(TripsList, NoUsableTripShowsThePanelInsteadOfTheTable) {
    logIn();
    store(30, trip("MU583"), "REFUNDED");
    auto list = showList();
    // The reply carries no trips, and the one stored row is refunded, so the filter leaves the
    // list empty and the panel takes over.
    answer(emptySync());
    ASSERT_TRUE(list->noDataView());
    EXPECT_FALSE(list->noDataView()->isHidden());
    // The panel covers everything below the header, 426 - 53.25 = 372.75, which includes the strip
    // of the scroll buttons. That is why those are hidden along with the table.
    expectRect(list->noDataView()->frame(), 0, 53.25, 674, 372.75);
    EXPECT_TRUE(list->myTripsTableView()->isHidden());
    EXPECT_TRUE(list->upButton()->isHidden() && list->downButton()->isHidden());
    EXPECT_TRUE(ui::testing::findViewWithText("您暂无未来行程", carWindow.get()));
    carShot("car_no_trips");
    // A later sync with a trip brings the table back.
    store(11, trip("HU7601"));
    // Asks at once instead of waiting for the timer. The reply is empty again, so the trip that
    // brings the table back can only come from storage, which shows that the list rereads it after
    // a sync.
    list->startRefreshData();
    answer(emptySync());
    EXPECT_TRUE(list->noDataView()->isHidden());
    EXPECT_FALSE(list->myTripsTableView()->isHidden());
}

TEST_F(TripsList, PagingMovesHalfATableAndStopsAtTheTop) {
    logIn();
    for (int i = 0; i < 5; ++i) store(10 + i, trip("CA150" + std::to_string(i)));
    // 400 high: a table of 300, rows of 150.
    auto list = showList({674, 400});
    answer(emptySync());
    auto table = list->myTripsTableView();
    ASSERT_NEAR(table->frame().size.height, 300, 0.01);
    // Moving the table directly must still reach the list: its own offset follows, and both arrows
    // are enabled because there is content above and below.
    table->setContentOffset({0, 50});
    EXPECT_EQ(list->offset().y, 50);
    EXPECT_TRUE(list->upButton()->isEnabled());
    EXPECT_TRUE(list->downButton()->isEnabled());
    // Half a table is 150, so a page up from 50 would land at -100; it is held at 0 instead.
    list->upScroll();
    ui::testing::advance(1);
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_FALSE(list->upButton()->isEnabled());
    // From the top a page down goes exactly one half table, 0 + 150, which is also one row.
    list->downScroll();
    ui::testing::advance(1);
    EXPECT_EQ(table->contentOffset().y, 150);
    // At the end (750 of content, 300 shown) the down button gives up.
    table->setContentOffset({0, 450});
    EXPECT_FALSE(list->downButton()->isEnabled());
    // 430 + 300 = 730 is short of the 750 of content, so 20 points remain and the button comes
    // back.
    table->setContentOffset({0, 430});
    EXPECT_TRUE(list->downButton()->isEnabled());
}

TEST_F(TripsList, RowsShowTheTripAndFallBackWhereItSaysNothing) {
    logIn();
    // The arrival terminal "--" stands for none, so the arrival label below shows the airport's
    // name alone, while the departure label ends in T3.
    store(12, trip("CA1501", ns::Value::dictionary({{"pflyendterm", "--"}})));
    // A number of spaces only, an airline name and an airport code with no name: each must fall
    // back without borrowing from the others.
    ns::Value bare = ns::Value::dictionary({{"pflynum", "   "}, {"pflyname", "某航空"}, {"pbegaddress", "ZZZ"}});
    store(11, bare);
    // The sync is left unanswered, so the rows are checked just as they were stored, before the
    // filter runs.
    auto list = showList();
    auto full = cell(*list, 0);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->flightInofLabel()->text(), "中国国际航空 CA1501");
    EXPECT_EQ(full->flightDateLabel()->text(), "2026-12-18");
    EXPECT_EQ(full->depTimeLabel()->text(), "08:00");
    EXPECT_EQ(full->arrTimeLabel()->text(), "10:10");
    // A name missing from the lookup becomes "?", so the comparison fails visibly instead of
    // passing on two empty strings.
    const std::string pek = LocalDataManager::getAirportNameByCode("PEK").value_or("?");
    const std::string sha = LocalDataManager::getAirportNameByCode("SHA").value_or("?");
    EXPECT_EQ(full->depCityLabel()->text(), pek + "T3");
    EXPECT_EQ(full->arrCityLabel()->text(), sha);
    EXPECT_EQ(full->flightStatusLabel()->text(), "未使用");
    EXPECT_EQ(full->airlineImageView()->image(), ui::Image::imageNamed("CA.png"));

    auto blank = cell(*list, 1);
    ASSERT_TRUE(blank);
    // Without a usable number the airline's name is left out too, and the logo is the general one.
    EXPECT_EQ(blank->flightInofLabel()->text(), "");
    EXPECT_EQ(blank->airlineImageView()->image(), ui::Image::imageNamed("morenairline.png"));
    EXPECT_EQ(blank->depTimeLabel()->text(), "--");
    EXPECT_EQ(blank->arrTimeLabel()->text(), "--");
    EXPECT_EQ(blank->depCityLabel()->text(), "");
    EXPECT_EQ(blank->flightDateLabel()->text(), "");

    // The panel of a 674 x 159.75 row.
    expectRect(full->infoView()->frame(), 96.29, 22.82, 481.43, 136.93);
    // L is about 44.01, the panel's top strip. The logo takes 5/9 of it with 2/9 left on either
    // side, about 24.45 with margins of 9.78, and the status label starts where the strip ends.
    const double L = 136.93 * 9 / 28;
    expectRect(full->airlineImageView()->frame(), 2 * L / 9, 2 * L / 9, 5 * L / 9, 5 * L / 9);
    expectRect(full->flightStatusLabel()->frame(), 8 * 481.43 / 11, L, 3 * 481.43 / 11 * 85 / 134, 136.93 - L);
}

TEST_F(TripsList, AFailedSyncAsksOnTheCarAndRetryStartsAgain) {
    logIn();
    auto list = showList();
    answer(envelope(ns::Value(), 3001, "服务器繁忙"));
    auto alerts = kitAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "获取行程失败");
    EXPECT_EQ(alerts[0]->message(), "服务器繁忙");
    EXPECT_EQ(alerts[0]->buttonTitles(), (std::vector<std::string>{"取消", "重试"}));
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());  // not on the phone
    // Button 0 is 取消: it closes the alert and sends nothing, so the count stays at one.
    ASSERT_TRUE(myspin::ServerSDK::sharedInstance()->pressAlertButtonForTesting(0));
    EXPECT_EQ(count(176), 1);

    // 重试 restarts the timer: the next refresh is 300 s after the retry.
    ui::testing::advance(200);
    answer(envelope(ns::Value(), 3001));
    ASSERT_EQ(kitAlerts().size(), 1u);
    EXPECT_EQ(kitAlerts()[0]->message(), myspincar::kServerBusyText);  // no reason given
    ASSERT_TRUE(myspin::ServerSDK::sharedInstance()->pressAlertButtonForTesting(1));
    EXPECT_TRUE(kitAlerts().empty());
    EXPECT_EQ(count(176), 2);
    // This is 350 s after the list was shown. The first timer would have fired at 300 s, so an
    // unchanged count proves that the retry replaced it.
    ui::testing::advance(150);
    EXPECT_EQ(count(176), 2);
    // Now 301 s have passed since the retry, and the new timer has fired once.
    ui::testing::advance(151);
    EXPECT_EQ(count(176), 3);

    // A sync without a reply the car can read says why too, and asks nothing.
    expectEachFailureTold(176);
    EXPECT_EQ(count(176), 3);
}

// A reply that is no list of trips is a failed sync: the car says why, keeps
// the rows it showed and stores nothing of it.
TEST_F(TripsList, ASyncThatIsNoListKeepsTheRowsAndSaysWhy) {
    // Each key is present but holds null, which differs from a trip whose keys are missing.
    ns::Value nulls = trip("MU9999");
    for (const auto& key : nulls.asDictionary().keys()) nulls.set(key, ns::Value::null());
    // Builds a reply that succeeds unless told otherwise, so each case below spoils one thing
    // only.
    const auto sync = [](const ns::Value& trips, const ns::Value& code = ns::Value(0), const std::string& message = "") {
        return ns::Value::dictionary(
            {{"presp", ns::Value::dictionary({{"perrcode", code},
                                              {"perrmsg", message},
                                              {"pdata", ns::Value::dictionary({{"enforceflag", "1"}, {"ptraveldata", trips}})}})}});
    };
    // This trip is complete and usable. If a refused reply were stored after all, the row count at
    // the end of the loop would rise to two.
    const ns::Value newTrip = ns::Value::array({trip("MU9999", ns::Value::dictionary({{"ptkstatus", "OPEN FOR USE"}}))});
    const struct {
        const char* what;
        ns::Value reply;
        std::string message;
    } cases[] = {
        {"refused", sync(newTrip, ns::Value(9999), "拒绝"), "拒绝"},
        {"no code", ns::Value::dictionary({{"code", 1}}), myspincar::kServerBusyText},
        {"no data", envelope(ns::Value()), myspincar::kServerBusyText},
        {"null leaves", sync(ns::Value::array({nulls})), myspincar::kServerBusyText},
        {"a number for the flight", sync(ns::Value::array({trip("MU9999", ns::Value::dictionary({{"pflynum", 9999}}))})),
         myspincar::kServerBusyText},
        {"no list", sync(ns::Value::null()), myspincar::kServerBusyText},
        {"a malformed code", sync(newTrip, ns::Value("abc")), myspincar::kServerBusyText},
    };
    logIn();
    store(12, trip("CA1501"));
    auto list = showList();
    answer(emptySync());
    ASSERT_EQ(list->myTripsDataArray().size(), 1u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        list->startRefreshData();
        answer(c.reply);
        ASSERT_EQ(kitAlerts().size(), 1u);
        EXPECT_EQ(kitAlerts()[0]->title(), "获取行程失败");
        EXPECT_EQ(kitAlerts()[0]->message(), c.message);
        // Cancelling clears the alert without a new sync, so the next round again finds exactly
        // one.
        ASSERT_TRUE(myspin::ServerSDK::sharedInstance()->pressAlertButtonForTesting(0));
        ASSERT_EQ(list->myTripsDataArray().size(), 1u);
        EXPECT_EQ(list->myTripsDataArray()[0]->flightNo, "CA1501");
        EXPECT_EQ(list->myTripsTableView()->numberOfRowsInSection(0), 1);
        // A failed sync must not be taken for an empty list, so the panel is never built.
        EXPECT_FALSE(list->noDataView());
        EXPECT_EQ(ActivityHelper().queryAll()->size(), 1u);
    }
}

// A sync answered once its account has logged out brings none of its trips back.
TEST_F(TripsList, ASyncAnsweredAfterTheLogoutStoresNothing) {
    logIn();
    auto list = showList();
    ASSERT_EQ(count(176), 1);
    // The request is already out at this point; the session ends between the question and its
    // answer.
    LocalDataManager::logout();
    // A trip a sync of the session would store (its "pid" names it), answered after the logout.
    answer(envelope(ns::Value::dictionary(
        {{"enforceflag", "1"},
         {"ptraveldata",
          ns::Value::array({trip("CA1501", ns::Value::dictionary({{"pid", 5203001},
                                                                  {"pflytknum", "999-5203001"},
                                                                  {"pcoupon", "1"},
                                                                  {"ptkstatus", "OPEN FOR USE"}}))})}})));
    // The reply itself is a success with a storable trip, so the ended session is the only thing
    // that keeps it out of storage. The user is told nothing, as no failure occurred.
    EXPECT_TRUE(ActivityHelper().queryAll()->empty());
    EXPECT_TRUE(list->myTripsDataArray().empty());
    EXPECT_TRUE(kitAlerts().empty());
}

TEST_F(TripsList, ARowOpensItsDetailAndTheListsTimerStops) {
    logIn();
    store(12, trip("CA1501"));
    auto list = showList();
    answer(emptySync());
    list->tableViewDidSelectRowAtIndexPath(*list->myTripsTableView(), ui::IndexPath(0, 0));
    ui::testing::advance(1);
    auto detail = std::dynamic_pointer_cast<MySpinMyTripDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    // The detail gets the head unit's size from the list, since it lays itself out for the same
    // screen.
    EXPECT_EQ(detail->remoteScreeSize().width, 674);
    EXPECT_EQ(detail->remoteScreeSize().height, 426);
    EXPECT_EQ(detail->userDic()["pflynum"], ns::Value("CA1501"));
    EXPECT_FALSE(list->refreshTimer());
    EXPECT_EQ(calls.back().api, 58);
    // Taken after the detail opened, so any later growth could only come from a list timer still
    // running behind it.
    const long syncs = count(176);
    ui::testing::advance(301);
    EXPECT_EQ(count(176), syncs);
    // The detail asks once on opening and once more within the 301 s, so refreshing passes from
    // the list to the screen on top.
    EXPECT_EQ(count(58), 2);
}

TEST_F(TripsList, OnTheHeadUnitTapsReachRowsButtonsAndTheKitsAlert) {
    logIn();
    for (int i = 0; i < 3; ++i) store(10 + i, trip("CA150" + std::to_string(i)));
    auto list = showList();
    answer(envelope(ns::Value(), 3001, "服务器繁忙"));
    auto remote = MySpinRemoteScreen::shared();
    // The remote screen draws its own view of the kit's alert; `updateAlert` is called before that
    // view is looked up and tapped.
    remote->updateAlert();
    ASSERT_TRUE(remote->alertView());
    EXPECT_TRUE(ui::testing::findViewWithText("服务器繁忙", remote->alertView().get()));
    carShot("car_alert");
    auto retry = ui::testing::findViewWithText("重试", remote->alertView().get());
    ASSERT_TRUE(retry);
    ASSERT_TRUE(tapOnCar(*retry));
    EXPECT_FALSE(remote->alertView());
    EXPECT_EQ(count(176), 2);
    answer(emptySync());

    ASSERT_TRUE(tapOnCar(*list->downButton()));
    // Three rows make 479.25 of content in a table of 319.5, so one page down, 159.75, is also the
    // very end.
    EXPECT_NEAR(list->myTripsTableView()->contentOffset().y, 159.75, 0.01);
    EXPECT_TRUE(list->upButton()->isEnabled());
    // The row at the top now is the second one.
    const cg::Point row = list->myTripsTableView()->convertPointToView({337, 159.75 + 80}, nullptr);
    ASSERT_TRUE(remote->tapAt(row));
    remote->settle();
    auto detail = std::dynamic_pointer_cast<MySpinMyTripDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->userDic()["pflynum"], list->myTripsDataArray()[1]->flightNo);
}

}  // namespace car_trips_list_test
