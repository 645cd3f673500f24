// The seat information of a checked-in trip, the cancel page's decision,
// and the check-in history.

#include <gtest/gtest.h>

#include "CheckinTestSupport.h"
#include "app/checkin/BoardCardViewController.h"
#include "app/checkin/CancelCheckinWebViewController.h"
#include "app/checkin/CheckInSelectSeatController.h"
#include "app/checkin/CheckinHistoryListViewController.h"
#include "app/checkin/CheckinResultSeatInfoViewController.h"
#include "app/shell/NewMessage.h"
#include "cl/LocationManager.h"
#include "ns/URLRequest.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace checkin_seat_info_test {

// Covers a checked-in trip from its seat information to what can be done with it: opening the
// pass, changing the seat and cancelling, along with the history that leads there. The ticket
// number in the record decides which reply the seat request (202) gets, and that reply decides the
// table's sections, the screen brightness and the buttons. The record must be set before the push,
// since the request is built from it. The history tests start one step earlier, with the list
// request (208), and end on the same two screens.
class SeatInfoTest : public checkin_testing::CheckinTest {
protected:
    // A status of nullopt means that the record has none, which the button rule treats differently
    // from an empty one.
    static PassengerInfoPtr trip(const std::string& ticket, PassengerInfo::Text status = std::nullopt) {
        auto p = PassengerInfo::create();
        p->tktNum = ticket;
        p->coupon = std::string("1");
        p->flightNum = std::string("CA1501");
        p->flightDate = std::string("2026-12-17");
        p->deptCode = std::string("PEK");
        p->destCode = std::string("SHA");
        p->tktStatus = std::move(status);
        return p;
    }
    std::shared_ptr<CheckinResultSeatInfoViewController> openInfo(const PassengerInfoPtr& p) {
        auto info = CheckinResultSeatInfoViewController::create();
        info->setPassengerInfo(p);
        push(info);
        return info;
    }
};

TEST_F(SeatInfoTest, AnElectronicPassShowsItsCodeBrightlyAndOpensThePass) {
    logIn();
    // A known starting brightness makes both the rise to 0.8 and the return to 0.4 visible.
    ui::Screen::mainScreen()->setBrightness(0.4);
    auto info = openInfo(trip("999-2153456789"));
    ASSERT_EQ(count(202), 1u);
    // The record's flightNum goes out as flightNo; the other fields keep their names.
    EXPECT_EQ(sent(202)[0], ns::Value::dictionary({{"tktNum", "999-2153456789"}, {"coupon", "1"}, {"flightNo", "CA1501"},
                                                   {"flightDate", "2026-12-17"}, {"deptCode", "PEK"}, {"destCode", "SHA"}}));
    // The list gives the kind of each table section in order, so a section's index and its kind
    // differ: index 1 holds kind 2 here.
    EXPECT_EQ(info->arySection(), (std::vector<long>{0, 2, 1}));
    // The trip was built without a seat, so 12A can only have come from the reply.
    EXPECT_EQ(info->passengerInfo()->paSeatNum, std::optional<std::string>("12A"));
    EXPECT_TRUE(info->boardingPassImage());
    EXPECT_DOUBLE_EQ(ui::Screen::mainScreen()->brightness(), 0.8);
    auto& table = *info->tableView();
    // Heights are laid out for a width of 375 and scaled to the screen: 150 becomes 128 points at
    // a width of 320.
    EXPECT_EQ(*info->tableViewHeightForRowAtIndexPath(table, {0, 0}), 150.0 * 320 / 375);
    auto cell = std::dynamic_pointer_cast<CheckResultSeatInfoTableViewCell>(table.cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->airlineNameLabel->text(), "中国国航  CA1501");
    EXPECT_EQ(cell->ffpLabel->text(), "CA 1234567890");
    EXPECT_FALSE(cell->ffpTitleLabel->isHidden());
    EXPECT_EQ(*info->tableViewHeightForHeaderInSection(table, 1), 0);
    shot("seat-info");

    // Going to the background gives the brightness back.
    ns::NotificationCenter::defaultCenter()->postNotificationName(ui::kApplicationWillResignActiveNotification, nullptr);
    // The value restored is the one found when the page opened, not a fixed default.
    EXPECT_DOUBLE_EQ(ui::Screen::mainScreen()->brightness(), 0.4);
    info->tableViewDidSelectRowAtIndexPath(table, {1, 0});
    ui::testing::advance(0.5);
    settle();
    auto pass = std::dynamic_pointer_cast<BoardCardViewController>(top());
    ASSERT_TRUE(pass);
    EXPECT_EQ(pass->tktNo(), std::optional<std::string>("999-2153456789"));
    EXPECT_EQ(pass->sourceType(), 2);
}

TEST_F(SeatInfoTest, WithoutAnElectronicPassTheServersWordShows) {
    logIn();
    ui::Screen::mainScreen()->setBrightness(0.4);
    auto info = openInfo(trip("781-2153400033"));
    // Without a pass the table is down to two sections, and the second one shows the server's
    // text.
    EXPECT_EQ(info->arySection(), (std::vector<long>{0, 3}));
    EXPECT_FALSE(info->boardingPassImage());
    // The screen is brightened only for a code to be scanned, so without one the brightness stays
    // as it was.
    EXPECT_DOUBLE_EQ(ui::Screen::mainScreen()->brightness(), 0.4);
    auto& table = *info->tableView();
    EXPECT_EQ(*info->tableViewHeightForHeaderInSection(table, 1), 16);
    // The card is lower without the code: 105 scales to 89.6 points at a width of 320.
    EXPECT_EQ(*info->tableViewHeightForRowAtIndexPath(table, {0, 0}), 105.0 * 320 / 375);
    // This row grows with the server's text, so only a lower bound is checked and not an exact
    // height.
    EXPECT_GT(*info->tableViewHeightForRowAtIndexPath(table, {1, 0}), 52 + 12);
    shot("seat-info-no-pass");
    // Cancelling needs exactly 1; the server's reasons explain refusals.
    tap(info->cancelSeatButton());
    // The tap reaches nothing, so no alert comes up. The handler is then called directly to check
    // that it refuses by itself as well.
    EXPECT_EQ(alertTitle(), "");
    info->cancelButton();
    EXPECT_EQ(alertTitle(), "取消值机");
    EXPECT_EQ(takeAlert(), "该航班不支持网上取消值机，请到机场柜台办理");
    info->changeSeat();
    EXPECT_EQ(alertTitle(), "选座");
    EXPECT_EQ(takeAlert(), "航班已关闭值机，不能调换座位");
    // The refusal comes before any seat map request is sent.
    EXPECT_EQ(count(201), 0u);
}

TEST_F(SeatInfoTest, TheButtonsFollowTheTicketStatusBeforeTheServer) {
    using S = CheckinResultSeatInfoViewController;
    // "CHECKED IN" turns both buttons on even when the server says 0 and 0, and an empty status
    // turns both off even at 1 and 1. With no status, or with another text, the server's two
    // numbers decide one button each, and only 1 counts as yes: 2 and 1 give no change but a
    // cancel.
    struct Case {
        PassengerInfo::Text status;
        long modify, cancel;
        bool change, cancelled;
    } cases[] = {{"CHECKED IN", 0, 0, true, true}, {"", 1, 1, false, false}, {std::nullopt, 1, 0, true, false},
                 {std::nullopt, 2, 1, false, true},  {"OPEN FOR USE", 0, 1, false, true}};
    for (const auto& c : cases)
        EXPECT_EQ(S::buttonsEnabled(c.status, c.modify, c.cancel), std::make_pair(c.change, c.cancelled));
}

TEST_F(SeatInfoTest, ErrorsAlertAndOnlyTheSeatInfoErrorLeaves) {
    logIn();
    auto failed = openInfo(trip("880-2153400000"));
    EXPECT_EQ(alertText(), "系统繁忙，请稍后再试");
    answerAlert("确定");
    // Closing this alert leaves the page open, but with no sections to show.
    EXPECT_EQ(top(), failed);
    EXPECT_TRUE(failed->arySection().empty());
    auto missing = openInfo(trip("880-2153400077"));
    EXPECT_EQ(alertTitle(), "获取座位信息失败");
    answerAlert("确定");
    // The second page was pushed on top of the first, so being back on the first shows that
    // exactly one page was left.
    EXPECT_EQ(top(), failed);
    (void)missing;
}

TEST_F(SeatInfoTest, ChangeSeatOpensTheSeatScreenInChangeMode) {
    logIn();
    // The "CHECKED IN" status enables the change button whatever the reply says, so the tap is
    // sure to count.
    auto info = openInfo(trip("999-2153456789", std::string("CHECKED IN")));
    tap(info->changeSeatButton());
    ASSERT_EQ(count(201), 1u);
    EXPECT_EQ(sent(201)[0]["resource"].stringValue(), "2");
    EXPECT_EQ(sent(201)[0]["fltno"].stringValue(), "CA1501");
    auto seat = std::dynamic_pointer_cast<CheckInSelectSeatController>(top());
    ASSERT_TRUE(seat);
    // The same "2" goes into the request and into the seat screen, so both work in change mode.
    EXPECT_EQ(seat->resource(), std::optional<std::string>("2"));
}

TEST_F(SeatInfoTest, CancelChecksTheLocationAndAddsThePosition) {
    using S = CheckinResultSeatInfoViewController;
    // A position of 0, 0 stands for no position, and the address then stays as it is.
    EXPECT_EQ(S::cancelAddress("http://a/c.html?t=1", {0, 0}), "http://a/c.html?t=1");
    // Latitude goes into Y and longitude into X, each with six decimals. They are joined with "&",
    // since the address already has a query.
    EXPECT_EQ(S::cancelAddress("http://a/c.html?t=1", {31.2, 121.5}), "http://a/c.html?t=1&Y=31.200000&X=121.500000");
    logIn();
    // The route is set before the page opens, so that the first position it receives is this one.
    cl::LocationManager::setRoute(std::vector<cl::RoutePoint>{{0, {31.2, 121.5}}});
    auto info = openInfo(trip("999-2153456789"));
    // The position arrives some time after opening; a tap before that would build the address
    // without it.
    wait(2);
    EXPECT_DOUBLE_EQ(info->airportlocation().latitude, 31.2);
    tap(info->cancelSeatButton());
    auto page = std::dynamic_pointer_cast<CancelCheckinWebViewController>(top());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "取消选座");
    // The check stops at "token=", so the token's value is left open, and the position at the end
    // is checked on its own.
    EXPECT_NE(page->url().find("cancel.html?tktNo=999-2153456789&coupon=1&token="), std::string::npos);
    EXPECT_TRUE(ns::hasSuffix(page->url(), "&Y=31.200000&X=121.500000"));
    // The route is shared by the whole process, so it is cleared here to keep it from reaching
    // later tests.
    cl::LocationManager::setRoute(std::nullopt);
}

TEST_F(SeatInfoTest, TheCancelPageAnswersOnlyItsOwnCommand) {
    auto page = CommonWebview::createWithUrl<CancelCheckinWebViewController>("https://www.zelvane.com/cancel.html", "取消选座");
    ASSERT_TRUE(page);
    (void)page->view();
    auto back = page->navigationItem()->leftBarButtonItem();
    auto& web = *page->webView();
    // load says whether the web view may follow the address, closes whether the left button is
    // replaced. An ordinary address loads, while the app's own scheme never does. Of its commands
    // only CancelCheckin has an effect; the case of the scheme, the extra path and the query make
    // no difference.
    struct Case {
        const char* url;
        bool load, closes;
    } cases[] = {{"https://airline.example/cancel/step2", true, false},
                 {"zelvane://share?shareString=x", false, false},
                 {"zelvane://turnToWebView?targetURL=http://x", false, false},
                 {"ZELVANE://CancelCheckin/a/b?x=1", false, true}};
    for (const auto& c : cases) {
        // The button is read again before each case, so a change is tied to the one address that
        // caused it.
        const auto before = page->navigationItem()->leftBarButtonItem();
        EXPECT_EQ(page->webViewShouldStartLoadWithRequest(web, ns::URLRequest::requestWithURL(c.url), wk::NavigationType::Other),
                  std::optional<bool>(c.load))
            << c.url;
        EXPECT_EQ(page->navigationItem()->leftBarButtonItem() != before, c.closes) << c.url;
    }
    auto close = page->navigationItem()->leftBarButtonItem();
    ASSERT_TRUE(close && close->customView());
    EXPECT_NE(close, back);
    // The command does not close the page. It only replaces the left button with one that reads
    // "关闭", and leaving is up to the traveller.
    EXPECT_EQ(close->customView()->visibleText(), "关闭");
}

TEST_F(SeatInfoTest, TheRouterFillsTheRecordFromItsThreeWays) {
    auto a = CheckinResultSeatInfoViewController::create();
    // tktNo and flightNo are the router's names for tktNum and flightNum. The numeric coupon is
    // stored as text, and the unknown key is ignored.
    a->setInputData(ns::Value::dictionary({{"tktNo", "880-1"}, {"coupon", 2}, {"flightNo", "HU7601"}, {"extra", "x"}}));
    EXPECT_EQ(a->passengerInfo()->tktNum, std::optional<std::string>("880-1"));
    EXPECT_EQ(a->passengerInfo()->coupon, std::optional<std::string>("2"));
    EXPECT_FALSE(a->passengerInfo()->deptCode);
    auto b = CheckinResultSeatInfoViewController::create();
    // A notification may name the seat as well, which fills paSeatNum before any request is made.
    b->setNotificationData(ns::Value::dictionary({{"tktNo", "880-2"}, {"seatNo", "31K"}}));
    EXPECT_EQ(b->passengerInfo()->paSeatNum, std::optional<std::string>("31K"));
    auto m = NewMessage::create();
    m->ticketNo = std::string("880-3");
    m->coupon = 1;
    m->passengerName = std::string("旅客小周");
    auto c = CheckinResultSeatInfoViewController::create();
    c->setSummaryMessageData(m);
    EXPECT_EQ(c->passengerInfo()->coupon, std::optional<std::string>("1"));
    EXPECT_EQ(c->passengerInfo()->passengerName, std::optional<std::string>("旅客小周"));
    // Fields without a value are left out of the request altogether instead of being sent empty.
    EXPECT_EQ(CheckinResultSeatInfoViewController::seatInfoParams(*c->passengerInfo()),
              ns::Value::dictionary({{"tktNum", "880-3"}, {"coupon", "1"}, {"passengerName", "旅客小周"}}));
}

// The push sends the list request, so each test has to log in before calling openHistory.
class HistoryTest : public checkin_testing::CheckinTest {
protected:
    std::shared_ptr<CheckinHistoryListViewController> openHistory() {
        auto history = CheckinHistoryListViewController::create();
        push(history);
        return history;
    }
};

TEST_F(HistoryTest, CardsShowEachRecordAndOpenItsSeatInformation) {
    logIn();
    auto history = openHistory();
    ASSERT_EQ(count(208), 1u);
    EXPECT_EQ(sent(208)[0], ns::Value::emptyDictionary());
    // CA1501 checked in on 12A and MU5183's past check-in; HU7601 has none until the traveller checks it in.
    ASSERT_EQ(history->checkinHistoryArray().size(), 2u);
    auto& table = *history->checkinHistoryTable();
    // Every record is a section of its own with a single row, so the record's index is the section
    // and the row stays 0.
    EXPECT_EQ(*history->numberOfSectionsInTableView(table), 2);
    // The spacing comes from headers and footers: 21 above the first card, 16 between cards, and
    // 21 below the last one only.
    EXPECT_EQ(*history->tableViewHeightForHeaderInSection(table, 0), 21);
    EXPECT_EQ(*history->tableViewHeightForHeaderInSection(table, 1), 16);
    EXPECT_EQ(*history->tableViewHeightForFooterInSection(table, 0), 0);
    EXPECT_EQ(*history->tableViewHeightForFooterInSection(table, 1), 21);
    auto card = std::dynamic_pointer_cast<CheckinHistoryTableSubCell>(table.cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->nameLabel->text(), "旅客小周");
    EXPECT_EQ(card->classLabel->text(), "舱位J");
    EXPECT_EQ(card->statusLabel->text(), "已值机");
    EXPECT_EQ(card->airlinesLabel->text(), "中国国航");
    EXPECT_EQ(card->startTerminalLabel->text(), "首都国际机场");
    auto bare = std::dynamic_pointer_cast<CheckinHistoryTableSubCell>(table.cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(bare);
    // MU5183's cabin and seat, as its seat information and boarding pass give them.
    EXPECT_EQ(bare->classLabel->text(), "舱位Y");
    EXPECT_EQ(bare->seatLabel->text(), "座位41K");
    // This record has no electronic pass on offer, so the button that would open one is disabled.
    EXPECT_FALSE(bare->checkButton->isEnabled());
    EXPECT_FALSE(history->checkinHistoryArray()[1]->isEboardingPassSupport);
    shot("checkin-history");

    history->tableViewDidSelectRowAtIndexPath(table, {0, 0});
    // The push is animated, so its time must run out before the top page is read and the new
    // page's request is settled.
    ui::testing::advance(0.5);
    settle();
    auto info = std::dynamic_pointer_cast<CheckinResultSeatInfoViewController>(top());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->passengerInfo()->tktNum, std::optional<std::string>("999-2153456789"));
    // Coming back asks again.
    nav->popViewControllerAnimated(false);
    ui::testing::advance(0.5);
    settle();
    EXPECT_EQ(count(208), 2u);
}

TEST_F(HistoryTest, ThePanelOpensOneAtATimeAndItsButtonsAct) {
    logIn();
    auto history = openHistory();
    auto& table = *history->checkinHistoryTable();
    auto first = std::dynamic_pointer_cast<CheckinHistoryTableSubCell>(table.cellForRowAtIndexPath({0, 0}));
    auto second = std::dynamic_pointer_cast<CheckinHistoryTableSubCell>(table.cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(first && second);
    // Opening the lower card's panel first and the upper one's second shows that the earlier panel
    // is closed by the page and not by its own card.
    second->showButtonWithAnimation(false);
    ui::testing::advance(0.5);
    first->showButtonWithAnimation(true);
    ui::testing::advance(0.5);
    EXPECT_TRUE(second->isButtonHiden());
    EXPECT_FALSE(first->isButtonHiden());
    // The page remembers which card has its panel open, and that must now be the upper one.
    EXPECT_EQ(history->buttonShowInCellIndexPath()->section, 0);
    tap(first->checkButton);
    auto pass = std::dynamic_pointer_cast<BoardCardViewController>(top());
    ASSERT_TRUE(pass);
    // The pass opens for the ticket of the card whose button was tapped.
    EXPECT_EQ(pass->tktNo(), std::optional<std::string>("999-2153456789"));
}

TEST_F(HistoryTest, NoRecordsSayToAndLeaveAnErrorStays) {
    // Both sessions have no records to list, and both must end in the same message and in leaving
    // the page.
    for (const char* session : {"SID10087", "SIDHISTORYEMPTY"}) {
        logIn(session);
        auto history = openHistory();
        EXPECT_EQ(alertText(), "您还没有选座记录");
        answerAlert("确定");
        // The local pointer keeps the closed page alive, so it can still be compared with the page
        // on top.
        EXPECT_NE(top(), history) << session;
    }
    logIn("SIDHISTORYREFUSED");
    auto history = openHistory();
    EXPECT_EQ(takeAlert(), "选座记录查询失败，请稍后再试");
    // A refused request is not the same as an empty list: the page stays open, with no sections in
    // its table.
    EXPECT_EQ(top(), history);
    EXPECT_EQ(*history->numberOfSectionsInTableView(*history->checkinHistoryTable()), 0);
}

}  // namespace checkin_seat_info_test
