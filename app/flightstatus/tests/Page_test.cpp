// The status page: ways in, replies, pull-to-refresh, following and sharing.

#include "app/flightmap/NewFlightLinesController.h"
#include "app/flightstatus/FlightStatusShare.h"
#include "app/flightstatus/tests/FlightStatusTestSupport.h"
#include "app/sharing/ShareManager.h"
#include "app/shell/NewMessage.h"
#include "app/shell/TabPlaceholderViewController.h"
#include "app/storage/FollowedFlightMirror.h"
#include "app/storage/SubFlightStatusHelper.h"
#include "app/widgets/PopView.h"
#include "ns/Reachability.h"
#include "ns/Settings.h"
#include "ui/Image.h"

namespace flightstatus_page_test {

using namespace flightstatus_testing;
using Page = FlightStatusInfoViewController;

// Adds reply builders for the status and follow requests, and a helper that shares through the
// real menu.
class PageTest : public FlightStatusTest {
protected:
    static ns::Value statusReply(const ns::Array& legs) {
        return envelope(ns::Value::dictionary({{"flightStatusList", ns::Value(legs)}}));
    }
    // The id is sent along with failing results too, so tests can check that the page ignores it
    // unless the result is a success.
    static ns::Value followReply(long result, long long id) {
        return envelope(ns::Value::dictionary({{"result", result}, {"subId", id}}));
    }
    // The menu's share on a page of CA1501, as the system version makes it.
    std::shared_ptr<FlightStatusInfoViewController> shareOnVersion(const char* version) {
        // Set before the share is made, because the version decides the share model: 9.0 gives 101
        // and 10.0 gives 100.
        ns::Settings::shared()->setOverride("systemVersion", ns::Value(version));
        auto page = open(record());
        page->showMenu();
        // Time must pass before the menu entry is looked up and tapped, and again afterwards, so
        // that the menu's animations and the share itself have run before the caller checks
        // anything.
        ui::testing::advance(0.5);
        ui::testing::tap(*ui::testing::findViewWithText("分享"));
        ui::testing::advance(0.5);
        return page;
    }
};

TEST_F(PageTest, WaysInAndTheStatusRequest) {
    // A ready record: no request, the bar shows the flight.
    auto page = open(record());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(page->titleLabel->text(), "CA1501");
    EXPECT_EQ(page->subTitleLabel->text(), "中国国航");

    // A push message: an empty record with the four keys, asked for on every appearance.
    auto pushed = Page::create();
    pushed->setNotificationData(ns::Value::dictionary(
        {{"flightNo", "MU5183"}, {"flightDate", "2026-12-17"}, {"deptCode", "SHA"}, {"destCode", "KMG"}}));
    show(pushed);
    // The push message's own key names are translated for the request: flightDate goes out as
    // deptFlightDate, deptCode as deptAirportCode and destCode as destAirportCode.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].api, 59);
    EXPECT_EQ(calls[0].params, ns::Value::dictionary({{"flightNo", "MU5183"},
                                                      {"deptFlightDate", "2026-12-17"},
                                                      {"deptAirportCode", "SHA"},
                                                      {"destAirportCode", "KMG"}}));
    EXPECT_EQ(calls[0].loadingType, 2);
    // Three legs, two matching: the later wins.
    answer(statusReply(
        {flight(ns::Value::dictionary({{"deptCityCode", "SHA"}, {"destCityCode", "KMG"}, {"std", "07:00"}})),
         flight(ns::Value::dictionary({{"deptCityCode", "SHA"}, {"destCityCode", "CSX"}})),
         flight(ns::Value::dictionary({{"deptCityCode", "SHA"}, {"destCityCode", "KMG"}, {"std", "07:30"}}))}));
    // The two matching legs differ in std, 07:00 against 07:30, which shows which of them was
    // taken. The leg to CSX shares the departure but not the destination, so it does not count.
    EXPECT_EQ(pushed->flightStatusData()->std().stringValue(), "07:30");
    // No match keeps the record; an error shows the server's message.
    answer(statusReply({flight()}));  // one leg always replaces
    EXPECT_EQ(pushed->flightStatusData()->flightNo().stringValue(), "CA1501");
    answer(statusReply({flight(ns::Value::dictionary({{"std", "x"}})), flight(ns::Value::dictionary({{"std", "y"}}))}));
    EXPECT_EQ(pushed->flightStatusData()->std().stringValue(), "y");
    answer(envelope(ns::Value(), 1001, "航班号格式不正确"));
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"航班号格式不正确"}));

    // The page router's hand-overs, by key as it makes them.
    auto routed = Page::create();
    // This dictionary has no destCode. The record must then give an empty destination code, and
    // the page must still be marked as needing a request.
    routed->setValueForKey("notificationData", ns::Value::dictionary({{"flightNo", "CA1831"}, {"deptCode", "PEK"}}));
    EXPECT_TRUE(routed->needRequestData);
    EXPECT_EQ(routed->flightStatusData()->flightNo().stringValue(), "CA1831");
    EXPECT_EQ(routed->flightStatusData()->destCityCode().stringValue(), "");
    auto message = NewMessage::create();
    message->flightNo = "CZ3101";
    message->startCode = "CAN";
    message->endCode = "PEK";
    auto fromMessage = Page::create();
    // The message is passed as a generic object inside a value, so the page has to recover its
    // type before it can read the codes.
    fromMessage->setValueForKey("summaryMessageData", ns::Value(std::static_pointer_cast<ns::Object>(message)));
    EXPECT_EQ(fromMessage->flightStatusData()->destCityCode().stringValue(), "PEK");
    auto fromInput = Page::create();
    fromInput->setInputData(flight(ns::Value::dictionary({{"flightNo", "HU7601"}})));
    // Even a complete flight dictionary handed over this way is marked for a fresh request, unlike
    // the record that open() sets.
    EXPECT_TRUE(fromInput->needRequestData);
    EXPECT_EQ(fromInput->flightStatusData()->flightNo().stringValue(), "HU7601");

    // Coming back to it asks again.
    nav->pushViewController(TabPlaceholderViewController::createWithTitle("x"), false);
    ui::testing::advance(0.1);
    nav->popViewControllerAnimated(false);
    ui::testing::advance(0.1);
    // One request from the first appearance and one from coming back. The answers in between were
    // all given to the first request, and the page with the ready record added none.
    EXPECT_EQ(count(59), 2);
}

TEST_F(PageTest, PullToRefreshDoesNotStack) {
    auto page = open(record());
    // The second pull arrives while the first is unanswered and must be dropped. Without that
    // guard the count would be 2.
    page->customPullRefreshDidTriggerRefresh(*page->refreshHeaderView);
    page->customPullRefreshDidTriggerRefresh(*page->refreshHeaderView);
    EXPECT_EQ(count(59), 1);
    EXPECT_EQ(page->customPullRefreshDataSourceIsLoading(*page->refreshHeaderView), true);
    // The answer does two jobs: it replaces the record and clears the loading flag. If the flag
    // stayed set, the next pull would be swallowed.
    answer(statusReply({flight(ns::Value::dictionary({{"flightStatus", "到达"}}))}));
    EXPECT_FALSE(page->reloading);
    EXPECT_EQ(page->flightStatusData()->flightStatus().stringValue(), "到达");
    page->customPullRefreshDidTriggerRefresh(*page->refreshHeaderView);
    EXPECT_EQ(count(59), 2);
    fail();  // a failed refresh ends the loading too
    EXPECT_FALSE(page->reloading);
    // So does one refused unsent for want of a network; the next pull is sent.
    sc::Reachability::simulateNetwork(true);
    page->customPullRefreshDidTriggerRefresh(*page->refreshHeaderView);
    // The network is restored straight after the pull, and the refusal reaches the page while time
    // advances. The refused request is not among the caught calls, so the next pull brings the
    // count from 2 to 3.
    sc::Reachability::simulateNetwork(std::nullopt);
    ui::testing::advance(0.1);
    EXPECT_FALSE(page->reloading);
    page->customPullRefreshDidTriggerRefresh(*page->refreshHeaderView);
    EXPECT_EQ(count(59), 3);
    // Ends the third request. Left open, it would keep the page loading, and the drag below would
    // send nothing.
    fail();

    // A real pull past the threshold sends one request.
    auto& table = *page->flightStatusInfoTableView;
    // The finger travels 280 points down, from 120 to 400, and goes through the table's own
    // scrolling instead of calling the refresh method directly.
    ui::testing::drag({160, 120}, {160, 400}, 0.5, 12);
    ui::testing::advance(0.1);
    EXPECT_EQ(count(59), 4) << table.contentOffset().y;
}

TEST_F(PageTest, ToolBarRouteAndPunctuality) {
    auto page = open(record(ns::Value::dictionary({{"flyRatio", -0.2}})));
    page->toolBarClicked(ns::Value(1));
    ASSERT_EQ(calls.back().api, 73);
    EXPECT_EQ(calls.back().params,
              ns::Value::dictionary({{"flightNo", "CA1501"}, {"depAirport", "PEK"}, {"arrAirport", "SHA"}}));
    // The same route request is answered twice: first with an error text, which gives an alert and
    // no map, then with points, which opens the map.
    answer(envelope(ns::Value::dictionary({{"error", "暂无航线"}})));
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"暂无航线"}));
    auto points = ns::Value::array({ns::Value::dictionary({{"lat", 40.08}, {"lng", 116.58}})});
    answer(envelope(ns::Value::dictionary({{"posList", points}})));
    auto map = std::dynamic_pointer_cast<NewFlightLinesController>(top());
    ASSERT_TRUE(map);
    EXPECT_EQ(map->flyProgress, 0);  // a negative share reaches the map as 0
    EXPECT_EQ(map->pointsArray, points);
    // Brings the status page back to the top, which the later comparisons with top() rely on.
    nav->popToRootViewControllerAnimated(false);

    // An international end: the alert, no map.
    page->flightStatusData()->setDestCityCode(ns::Value("HKG"));
    page->getFlyRoute();
    answer(envelope(ns::Value::dictionary({{"posList", points}})));
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"飞行图暂不支持国际航班!"}));
    EXPECT_EQ(top(), page);
    // An airport the reference data does not place: nothing at all.
    page->flightStatusData()->setDestCityCode(ns::Value("ZZZ"));
    page->getFlyRoute();
    answer(envelope(ns::Value::dictionary({{"posList", points}})));
    EXPECT_TRUE(takeAlerts().empty());
    EXPECT_EQ(top(), page);

    page->toolBarClicked(ns::Value(0));
    // Item 0 opens its page once the reply is in. Item 2 further down opens one with no reply
    // given.
    EXPECT_EQ(calls.back().api, 72);
    answer(envelope(ns::Value::dictionary({{"avgDelay", 12}})));
    EXPECT_NE(top(), page);
    nav->popToRootViewControllerAnimated(false);
    page->toolBarClicked(ns::Value(2));
    EXPECT_NE(top(), page);
}

TEST_F(PageTest, FollowNeedsALogin) {
    auto page = open(record());
    page->attention();
    // The login check comes before the request: without a user nothing is sent, and the login page
    // is presented in a navigation stack of its own.
    EXPECT_TRUE(calls.empty());
    ui::testing::advance(0.5);
    auto presented = nav->presentedViewController();
    ASSERT_TRUE(presented);
    auto loginNav = std::dynamic_pointer_cast<ui::NavigationController>(presented);
    ASSERT_TRUE(loginNav);
    EXPECT_EQ(loginNav->topViewController()->className(), "JourneyLoginInViewController");
}

TEST_F(PageTest, FollowStatesAndUnfollow) {
    // The user must be there first, because attention() without one leads to the login page and
    // sends no request.
    logIn();
    ns::Value mirrored;
    // The sink writes into a local variable by reference, so it has to be removed before this test
    // returns; the last line does that.
    FollowedFlightMirror::sharedInstance()->setSink([&mirrored](const ns::Value& v) { mirrored = v; });
    auto page = open(record());
    EXPECT_FALSE(page->isAttend);

    struct Case {
        long result;
        const char* alert;
    };
    // Each failing result has its own text: -2 for a repeated subscription, -3 for the daily
    // limit, and 0 for a failed save. All three come with the id 777, which must not stay on the
    // page.
    for (const Case& c :
         {Case{-2, "对不起，航班动态重复订阅!"}, Case{-3, "您今天订阅的数量已经超过上限，请明天再试"},
          Case{0, "对不起，航班动态关注保存失败!"}}) {
        page->attention();
        ASSERT_EQ(calls.back().api, 67);
        answer(followReply(c.result, 777));
        EXPECT_EQ(takeAlerts(), (std::vector<std::string>{c.alert}));
        // A failed follow leaves no id behind.
        EXPECT_EQ(page->subId, 0) << c.result;
        EXPECT_FALSE(page->isAttend);
    }
    // A follow that is no success says so, in the server's words when it refused.
    for (const auto& [reply, alert] : std::vector<std::pair<ns::Value, std::string>>{
             {envelope(ns::Value(), 9, "服务忙"), "服务忙"},
             {ns::Value::dictionary({{"code", 1}}), "对不起，航班动态关注保存失败!"}}) {
        // The first reply has an error code and a message, so the message is shown. The second has
        // neither data nor message, and the page falls back to its own text for a failed save.
        page->attention();
        answer(reply);
        EXPECT_EQ(takeAlerts(), (std::vector<std::string>{alert}));
        EXPECT_FALSE(page->isAttend);
    }
    EXPECT_EQ(calls.back().params, ns::Value::dictionary({{"deptAirportCode", "PEK"},
                                                          {"deptFlightDate", "2026-12-17"},
                                                          {"destAirportCode", "SHA"},
                                                          {"flightNo", "CA1501"},
                                                          {"type", 1}}));
    // Ids are 64-bit: one above 2^32 survives the page, its refill and the table.
    constexpr long long kBigId = 4294967297;
    page->attention();
    answer(followReply(1, kBigId));
    EXPECT_TRUE(page->isAttend);
    // The record was built with subId 0. Refilling the page from it must not bring that 0 back
    // over the new id.
    page->flightStatusInfoTableView->reloadData();
    EXPECT_EQ(page->subId, kBigId);
    EXPECT_EQ(page->attentionButton->imageForState(ui::ControlStateNormal),
              ui::Image::imageNamed("flightstatus_info_attention_added"));
    // A fresh helper reads the stored row, so this checks the table and not what the page
    // remembers. The result is tested before use because the query may yield nothing to read.
    auto rows = SubFlightStatusHelper().queryByFlightNo("CA1501");
    ASSERT_TRUE(rows && rows->size() == 1);
    EXPECT_EQ((*rows)[0]->subId, kBigId);
    EXPECT_EQ((*rows)[0]->flightNo, "CA1501");
    ASSERT_TRUE(mirrored.isArray());
    EXPECT_EQ(mirrored.asArray().size(), 1u);

    // Unfollow: an error code, a result other than 0 or none keep the
    // follow and its row; a result of 0 clears the id.
    for (const ns::Value& refusal : {envelope(ns::Value(), 9, "x"),
                                     envelope(ns::Value::dictionary({{"result", -1}})),
                                     envelope(ns::Value::emptyDictionary())}) {
        // The same method follows and unfollows. With isAttend set it sends request 68 instead of
        // 67, and the id travels as decimal text.
        page->attention();
        ASSERT_EQ(calls.back().api, 68);
        EXPECT_EQ(calls.back().params, ns::Value::dictionary({{"rsubId", "4294967297"}}));
        answer(refusal);
        EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"对不起，航班动态取消关注失败!"}));
        // The page must not change its state before the server agrees. Otherwise it would show an
        // unfollowed flight for which the subscription and the stored row still exist.
        EXPECT_TRUE(page->isAttend);
        EXPECT_EQ(SubFlightStatusHelper().queryByFlightNo("CA1501")->size(), 1u);
    }
    page->attention();
    // The meaning of 0 depends on the request: it is success for an unfollow but a failed save for
    // a follow, where 1 is success.
    answer(envelope(ns::Value::dictionary({{"result", 0}})));
    EXPECT_FALSE(page->isAttend);
    EXPECT_EQ(page->subId, 0);
    // The id is cleared in the record as well as on the page. If the record kept it, the reload
    // and setNavUI() below could turn the flight back into a followed one.
    EXPECT_EQ(page->flightStatusData()->subId(), 0);
    EXPECT_TRUE(SubFlightStatusHelper().queryByFlightNo("CA1501")->empty());
    page->flightStatusInfoTableView->reloadData();
    page->setNavUI();
    EXPECT_FALSE(page->isAttend);
    EXPECT_EQ(page->attentionButton->imageForState(ui::ControlStateNormal),
              ui::Image::imageNamed("flightstatus_info_attention_cancled"));
    FollowedFlightMirror::sharedInstance()->setSink(nullptr);
}

TEST_F(PageTest, FollowedWithoutIdAndJourneyFlightsSendNothing) {
    logIn();
    auto page = open(record());
    // Marks the flight as followed by hand while the page has no id. There is then nothing to name
    // in an unfollow request, so none may be sent.
    page->isAttend = true;
    page->attention();
    EXPECT_TRUE(calls.empty());
    page->isAttend = false;
    DbHelper db;
    // The row agrees with the record in flight number, both airport codes and date, which makes it
    // the same flight in the user's journeys.
    ASSERT_TRUE(db.executeUpdateIn(DbHelper::kMyJourneyDB,
                                   "INSERT INTO ZEL_MYJOURNEY (activityId, flightNo, deptCityCode, destCityCode, "
                                   "deptFlightDate) VALUES (1, 'CA1501', 'PEK', 'SHA', '2026-12-17')",
                                   {}));
    // The user is logged in and the flight is not followed, so without the journey row this call
    // would send the follow request.
    page->attention();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"您的行程中已经存在该航班，系统会自动给您发消息!"}));
}

TEST_F(PageTest, ShareTextsByStatus) {
    // The text starts with a space and ends with a zero-width space. Both belong to the exact
    // comparison, though the last one is not visible when printed.
    const std::string tail =
        " 自动行程管理、实时航班延误信息及全程信息提醒请下载云翼行记https://www.zelvane.com/i/a\u200b";
    // Everything before the status is the same for each case: date, airports with their terminals
    // T3 and T2, and flight number. The shorter WeChat text below leaves the terminals out.
    const std::string head = "#云翼行记#2026-12-17自北京首都T3起飞至上海虹桥T2的航班CA1501当前状态为";
    struct Case {
        ns::Value changes;
        std::string body;
    };
    // The status picks which times are used. A delay gives the estimates, 08:05 and 10:12; an
    // arrival gives the actual times, 08:08 and 10:05; a planned flight gives the timetable, 08:00
    // and 10:10. A delay with neither estimate closes with a full stop after the status, and an
    // empty status with no actual departure reads "--".
    const Case cases[] = {
        {ns::Value::dictionary({{"flightStatus", "延误"}}), "延误,预计起飞08:05,预计到达10:12"},
        {ns::Value::dictionary({{"flightStatus", "延误"}, {"etd", ""}, {"eta", ""}}), "延误。"},
        {ns::Value::dictionary({{"flightStatus", "到达"}, {"ata", "10:05"}}), "到达,实际起飞08:08,实际到达10:05"},
        {ns::Value::dictionary({{"flightStatus", "起飞"}, {"eta", ""}}), "起飞,实际起飞08:08,"},
        {ns::Value::dictionary({{"flightStatus", "计划"}}), "计划,计划起飞08:00,计划到达10:10"},
        {ns::Value::dictionary({{"flightStatus", ""}, {"atd", ""}}), "--。"},
    };
    for (const auto& c : cases) EXPECT_EQ(flightstatus::getShareData(*record(c.changes)), head + c.body + tail);
    EXPECT_EQ(flightstatus::getShareTitle(*record()), "CA1501  云翼行记");
    EXPECT_EQ(flightstatus::getWeiChatContent(*record()),
              "2026-12-17自北京首都起飞至上海虹桥的航班CA1501当前状态为起飞");

    // The menu's share hands the capture and texts over, by system version.
    for (const auto& [version, model] : {std::pair{"9.0", 101L}, {"10.0", 100L}}) {
        auto page = shareOnVersion(version);
        // The recorder keeps the requests of both rounds, so the newest is at the back.
        ASSERT_FALSE(shares.empty());
        const auto& s = shares.back();
        EXPECT_EQ(s.model, model);
        // Editing and the message flag exclude each other: model 101 allows the first, model 100
        // the second. The version has to be compared by number, since "10.0" sorts before "9.0" as
        // text.
        EXPECT_EQ(s.enableEdit, model == 101);
        EXPECT_EQ(s.enableMessage, model == 100);
        EXPECT_TRUE(s.image);
        EXPECT_EQ(s.data["pflycode"].stringValue(), "CA1501");
        EXPECT_EQ(s.data["pairport2"].stringValue(), "SHA");
        EXPECT_FALSE(page->popView);
    }
}

TEST_F(PageTest, TheMenuIsBuiltOnceWithOneBackdropAndOneTapToClose) {
    auto page = open(record());
    page->showMenu();
    ui::testing::advance(0.5);
    ASSERT_TRUE(page->popView);
    EXPECT_EQ(page->popView->gestureRecognizers().size(), 1u);
    // Counted after the first opening, so the check holds whatever the number of parts is. A
    // second showMenu() that built the menu again would raise it.
    const auto parts = page->popView->subviews().size();
    page->showMenu();
    ui::testing::advance(0.5);
    EXPECT_EQ(page->popView->subviews().size(), parts);
    EXPECT_EQ(page->popView->gestureRecognizers().size(), 1u);
}

// Without a recorder the share goes to the program's share manager, data and message flag included.
TEST_F(PageTest, ShareReachesTheShareManager) {
    // Removes the recorder that SetUp installed, so the share takes its default way. TearDown
    // clears the handler once more, which does no harm.
    flightstatus::setShareHandler(nullptr);
    const std::vector<std::string> social{"新浪微博分享", "QQ空间", "微信分享", "微信朋友圈分享"};
    for (const auto& [version, model] : {std::pair{"9.0", 101}, {"10.0", 100}}) {
        SCOPED_TRACE(version);
        shareOnVersion(version);
        auto manager = ShareManager::sharedInstance();
        // The expected texts come from a new default record. They match because the shared page
        // was opened on an equal one.
        EXPECT_EQ(manager->shareString, flightstatus::getShareData(*record()));
        EXPECT_EQ(manager->weixinTitle, "CA1501  云翼行记");
        EXPECT_TRUE(manager->sharedImage);
        EXPECT_EQ(manager->shareModel, model);
        EXPECT_EQ(manager->shareData, flightstatus::shareDictionary(*record()));
        // With the message flag the sheet offers iMessage in place of SMS.
        auto platforms = social;
        platforms.push_back(model == 100 ? "iMessage分享" : "短信分享");
        EXPECT_EQ(manager->sheetTitles(), platforms);
        ASSERT_TRUE(manager->sheet);
        // Closes the sheet without animation, so the next round starts with no sheet on screen and
        // is checked against its own.
        manager->sheet->dismissWithClickedButtonIndex(manager->sheet->cancelButtonIndex(), false);
    }
}

TEST_F(PageTest, MessageAddressOpensOnlyWhenAllowed) {
    for (const auto& [url, opens] : {std::pair{"https://m.zelvane.com/msg/CA1501", true},
                                     {"javascript:alert(1)", false},
                                     {"https://evil.example.com/x", false},
                                     {"", false}}) {
        // The message text is present in each case, so the address alone decides whether the tap
        // opens a page.
        auto page = open(record(ns::Value::dictionary({{"msgContent", "航班动态消息"}, {"msgUrl", url}})));
        page->tableViewDidSelectRowAtIndexPath(*page->flightStatusInfoTableView, ui::IndexPath(0, 3));
        ui::testing::advance(0.5);
        // A web page on top means the address was accepted. The third address shows that https is
        // not enough, since its host is refused too, and an empty address leaves the status page
        // in place.
        EXPECT_EQ(top() != page, opens) << url;
    }
}

}  // namespace flightstatus_page_test
