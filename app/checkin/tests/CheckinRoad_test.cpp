// One traveller's road against the sample back end, which keeps what each
// session's check-ins did: a check-in, a seat change and a cancellation each
// show on every screen that comes after them.

#include <gtest/gtest.h>

#include "CheckinTestSupport.h"
#include "ZelCore/Utils/QRImageManager.h"
#include "ZelCore/tests/ServiceTesting.h"
#include "app/checkin/BoardCardViewController.h"
#include "app/checkin/CancelCheckinWebViewController.h"
#include "app/checkin/CheckAirListViewController.h"
#include "app/checkin/CheckInSelectSeatController.h"
#include "app/checkin/CheckinCalls.h"
#include "app/checkin/CheckinHistoryListViewController.h"
#include "app/checkin/CheckinResultInfoViewController.h"
#include "app/checkin/CheckinResultSeatInfoViewController.h"
#include "app/storage/LocalDataManager.h"
#include "av/CodeReader.h"
#include "ns/URLConnection.h"
#include "ns/UserDefaults.h"
#include "ns/URLRequest.h"
#include "ns/URLResponse.h"
#include "pk/AddPassesViewController.h"
#include "ui/Label.h"

namespace checkin_road_test {

constexpr const char* kTicket = "880-2153400021";  // HU7601, open in the sample world

// Collects the steps that the long test repeats. Helpers that open a screen just to read from it
// pop it again, so the caller finds the navigation stack as it left it.
class CheckinRoadTest : public checkin_testing::CheckinTest {
protected:
    std::shared_ptr<CheckAirListViewController> openJourneys() {
        auto list = CheckAirListViewController::create();
        // The request flag and its parameters are set before the push, since appearing is what
        // starts the request.
        list->setNeedRequest(true);
        list->setRequestJourneyPara(
            ns::Value::dictionary({{"certType", 0}, {"certNo", "110101199001011234"}, {"userMobile", "13800138000"}}));
        push(list);
        return list;
    }
    // Looks the ticket up anew at each call. Callers use it again after a refresh and do not keep
    // an old TravelInfo, whose status could be out of date.
    static std::shared_ptr<TravelInfo> journey(const CheckAirListViewController& list, const std::string& ticket) {
        for (const auto& j : list.airListrray())
            if (j->tktNo().stringValue() == ticket) return j;
        return nullptr;
    }
    // Takes the seat with that number on the seat screen's first deck.
    static void takeSeat(CheckInSelectSeatController& seat, const std::string& number) {
        // Finds the seat by its number and sends the click straight to the seat view, so the test
        // does not depend on where the seat is drawn or scrolled.
        auto s = seat.seatView()->seatNamed(0, number);
        ASSERT_TRUE(s) << number;
        seat.seatView()->seatClicked(*s);
    }
    // The list's 座位信息 of the ticket's row.
    std::shared_ptr<CheckinResultSeatInfoViewController> openSeatInfo(const CheckAirListViewController& list) {
        // Counts rows until the ticket matches; the array index is also the table row. For a
        // missing ticket row ends equal to the list's size, and the check on the cell below is
        // what reports it.
        std::size_t row = 0;
        while (row < list.airListrray().size() && list.airListrray()[row]->tktNo().stringValue() != kTicket) ++row;
        auto cell = list.tableView()->cellForRowAtIndexPath({0, static_cast<long>(row)});
        EXPECT_TRUE(cell);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed EXPECT_TRUE
        // is followed by a plain return of null, which the caller asserts on.
        if (!cell) return nullptr;
        auto button = std::dynamic_pointer_cast<ui::Button>(ui::testing::findViewWithText("座位信息", cell.get()));
        EXPECT_TRUE(button);
        if (!button) return nullptr;
        button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        ui::testing::advance(0.3);
        settle();
        return std::dynamic_pointer_cast<CheckinResultSeatInfoViewController>(top());
    }
    // The seat the history shows for the ticket, "" when it lists none.
    std::string historySeat() {
        // Opens a new history screen for each question, so the answer comes from the back end's
        // present state. A listed ticket without a seat gives "?", which keeps it apart from one
        // that is not listed.
        auto history = CheckinHistoryListViewController::create();
        push(history);
        std::string seat;
        for (const auto& p : history->checkinHistoryArray())
            if (p->tktNum == std::optional<std::string>(kTicket)) seat = p->paSeatNum.value_or("?");
        nav->popViewControllerAnimated(false);
        settle();
        return seat;
    }
    // The Wallet pass the boarding-pass screen offers, null when none.
    pk::PassPtr walletPass() {
        // Goes through the real boarding-pass screen and its Wallet request. The pass is taken
        // from the sheet before it is cancelled, and a refusal simply leaves shown null.
        auto pass = openPass(kTicket);
        pass->addWallet();
        settle();
        pk::PassPtr shown;
        if (auto sheet = std::dynamic_pointer_cast<pk::AddPassesViewController>(nav->presentedViewController())) {
            shown = sheet->pass();
            sheet->cancel();
            ui::testing::advance(1);
        }
        // A refused pass leaves an alert behind, which would otherwise still be there for the
        // caller's next alert check.
        dismissAlerts();
        nav->popViewControllerAnimated(false);
        settle();
        return shown;
    }
    // What the airline's page does on 确认取消值机: it tells the back end, then the program.
    static void confirmOnThePage(CancelCheckinWebViewController& page) {
        const std::string url = page.url();
        const auto at = url.find("token=");
        ASSERT_NE(at, std::string::npos) << url;
        // "token=" is six characters long, so the value starts at at + 6. In "?token=abc&x=1" at
        // is 1 and the ampersand is at 10, giving a length of 10 - 1 - 6 = 3. Without an ampersand
        // the length is huge and substr takes the rest.
        const std::string token = url.substr(at + 6, url.find('&', at) - at - 6);
        ns::URLResponse response;
        ns::Error error;
        // The back end must have recorded the cancellation before the program hears of it, because
        // the screens ask again afterwards. A synchronous request guarantees that order.
        auto body = ns::URLConnection::sendSynchronousRequest(
            ns::URLRequest::requestWithURL(service_testing::SampleBackendProcess::shared().origin() +
                                           "/web/checkin/cancel-confirm?token=" + token),
            &response, &error);
        ASSERT_TRUE(body);
        EXPECT_NE(std::string(body->begin(), body->end()).find("\"result\": 0"), std::string::npos);
        // Hands the page the navigation that stands for the airline page's signal. It is passed to
        // the delegate method directly, so no web content has to run.
        page.webViewShouldStartLoadWithRequest(
            *page.webView(), ns::URLRequest::requestWithURL("zelvane://cancelcheckin"), wk::NavigationType::Other);
    }
};

// Each journey row reads left to right from under the flight number: the
// departure, then the arrival, then the button.
TEST_F(CheckinRoadTest, AJourneyRowsRouteStartsUnderItsFlightNumber) {
    auto list = openJourneys();
    ASSERT_FALSE(list->airListrray().empty());
    // Where a label's text is drawn, across.
    auto span = [](const ui::View& v) {
        // Works out where the glyphs lie inside the frame. A centred text 40 wide in a frame at
        // 100 with width 80 spans 120 to 160; right-aligned it spans 140 to 180. The cast to a
        // reference throws if the view is not a label.
        const auto& l = dynamic_cast<const ui::Label&>(v);
        const cg::Rect f = l.frame();
        // The width is capped at the frame's, because a text that is too long is cut there and
        // cannot reach further.
        const double w = std::min(l.sizeThatFits({f.size.width, 1e6}).width, f.size.width);
        const double from = l.textAlignment() == ui::TextAlignment::Center ? f.origin.x + (f.size.width - w) / 2
                            : l.textAlignment() == ui::TextAlignment::Right ? f.origin.x + f.size.width - w
                                                                            : f.origin.x;
        return std::pair{from, from + w};
    };
    for (std::size_t row = 0; row < list->airListrray().size(); ++row) {
        SCOPED_TRACE(row);
        const auto& j = *list->airListrray()[row];
        auto cell = list->tableView()->cellForRowAtIndexPath({0, long(row)});
        ASSERT_TRUE(cell);
        auto find = [&](const std::string& t) { return ui::testing::findViewWithText(t, cell.get()); };
        auto flight = find(j.fltno().stringValue());
        auto dept = find(LocalDataManager::getAirportNameByCode(j.deptCode().stringValue()).value_or("?"));
        auto dest = find(LocalDataManager::getAirportNameByCode(j.destCode().stringValue()).value_or("?"));
        // A row carries one button or the other depending on its state, so either text is
        // accepted.
        auto button = find("选座") ? find("选座") : find("座位信息");
        ASSERT_TRUE(flight && dept && dest && button);
        // Starts are compared within half a point to allow for rounding in text measurement. The
        // two checks after it require that the texts and the button do not overlap.
        EXPECT_NEAR(span(*dept).first, span(*flight).first, 0.5);
        EXPECT_LE(span(*dept).second, span(*dest).first);
        EXPECT_LE(span(*dest).second, button->frame().origin.x);
    }
}

// One ticket goes from open to checked in on 34A, moved to 35A and cancelled. After each step the
// list, history, seat information and boarding pass are asked again, so a screen that kept old
// data fails. The steps build on each other and cannot be reordered.
TEST_F(CheckinRoadTest, ACheckInASeatChangeAndACancellationShowOnEveryLaterScreen) {
    logIn();
    EXPECT_EQ(historySeat(), "");  // the sample history has no record of it before the check-in

    // Check in on 34A from the journey list.
    auto list = openJourneys();
    ASSERT_TRUE(journey(*list, kTicket));
    // Pins the starting state; without it a ticket already checked in would make the later change
    // of status meaningless.
    EXPECT_EQ(journey(*list, kTicket)->tkStatus().stringValue(), "OPEN FOR USE");
    list->getCheckSeatMap(journey(*list, kTicket));
    settle();
    auto seat = std::dynamic_pointer_cast<CheckInSelectSeatController>(top());
    ASSERT_TRUE(seat);
    // Clears whatever the seat screen may have put up on opening, so that it does not stand in the
    // way of the check-in.
    dismissAlerts();
    takeSeat(*seat, "34A");
    seat->checkin();
    settle();
    auto result = std::dynamic_pointer_cast<CheckinResultInfoViewController>(top());
    ASSERT_TRUE(result);
    ASSERT_EQ(result->successArray().size(), 1u);
    EXPECT_EQ(result->successArray()[0]->paSeatNum, std::optional<std::string>("34A"));

    // Back on the list, which asks again: the trip is checked in.
    nav->popToViewController(list, false);
    settle();
    // One request came from opening the list and the second from returning to it. The new status
    // below therefore comes from the server and not from a local edit.
    EXPECT_EQ(count(206), 2u);
    EXPECT_EQ(journey(*list, kTicket)->tkStatus().stringValue(), "CHECKED IN");
    EXPECT_EQ(historySeat(), "34A");

    auto info = openSeatInfo(*list);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->passengerInfo()->paSeatNum, std::optional<std::string>("34A"));
    // The code pads the seat to four characters, so 34A appears as 034A, followed here by 0001.
    // The surrounding spaces keep the search from matching inside another field.
    EXPECT_NE(decoded(info->boardingPassImage()).find(" 034A0001 "), std::string::npos);
    auto pass = openPass(kTicket);
    EXPECT_EQ(pass->valueLabel(2)->text(), "34A");
    EXPECT_NE(decoded(pass->qrImageView()->image()).find(" 034A0001 "), std::string::npos);
    nav->popViewControllerAnimated(false);
    settle();
    auto wallet = walletPass();
    EXPECT_EQ(sent(83).back(), ns::Value::dictionary({{"tktNo", kTicket}, {"coupon", "1"}}));
    ASSERT_TRUE(wallet);
    // The serial is the ticket with its coupon number appended, "880-2153400021-1", the form that
    // the offer's ticket check cuts back before comparing.
    EXPECT_EQ(wallet->serialNumber(), std::string(kTicket) + "-1");
    EXPECT_NE(wallet->localizedDescription().find("HU7601"), std::string::npos);
    EXPECT_NE(wallet->localizedDescription().find("座位34A"), std::string::npos);

    // Change to 35A: the seat information, asked again on return, says so.
    tap(info->changeSeatButton());
    auto change = std::dynamic_pointer_cast<CheckInSelectSeatController>(top());
    ASSERT_TRUE(change);
    // A change starts from the seat already held, so the seat screen must show 34A as selected
    // before another is taken.
    EXPECT_EQ(change->passengers().front()->selectedSeatNum, std::optional<std::string>("34A"));
    takeSeat(*change, "35A");
    change->checkin();
    settle();
    // API 203 is counted here for the first time, which shows that the change went out as its own
    // call.
    ASSERT_EQ(count(203), 1u);
    ASSERT_TRUE(std::dynamic_pointer_cast<CheckinResultInfoViewController>(top()));
    // Earlier steps have already caused calls to API 202, so the number is noted and the return is
    // checked as exactly one more.
    const std::size_t infoCalls = count(202);
    nav->popToViewController(info, false);
    settle();
    EXPECT_EQ(count(202), infoCalls + 1);
    EXPECT_EQ(info->passengerInfo()->paSeatNum, std::optional<std::string>("35A"));
    EXPECT_NE(decoded(info->boardingPassImage()).find(" 035A0001 "), std::string::npos);
    EXPECT_EQ(historySeat(), "35A");

    // Cancel: the pass goes at once, and the seat information, asked again, closes.
    tap(info->cancelSeatButton());
    auto page = std::dynamic_pointer_cast<CancelCheckinWebViewController>(top());
    ASSERT_TRUE(page);
    confirmOnThePage(*page);
    // The page has to know of the cancellation before it is closed; closing is the step after
    // which the seat information below is expected to have dropped the pass.
    ASSERT_TRUE(page->cancelled());
    page->closeController();
    ui::testing::advance(0.5);
    // Checked before settle, so it shows what the screen does by itself at once: the passenger
    // section alone remains and the code picture is gone.
    EXPECT_EQ(info->arySection(), (std::vector<long>{CheckinResultSeatInfoViewController::kPassenger}));
    EXPECT_FALSE(info->boardingPassImage());
    // Nothing of the pass is kept: neither its record nor its code, in the folder or its index.
    EXPECT_FALSE(ns::UserDefaults::standardUserDefaults()->objectForKey("BoardingPass_HU7601").exists());
    const auto codes = QRImageManager::create();
    // The names are searched for the flight between underscores, so pictures of other flights may
    // stay while one of HU7601 fails the test.
    for (const auto& name : codes->fileNameArray()) EXPECT_EQ(name.find("_HU7601_"), std::string::npos) << name;
    // Either outcome is accepted, the button gone or still there but disabled; a seat change must
    // not be started from here.
    EXPECT_FALSE(info->changeSeatButton() && info->changeSeatButton()->isEnabled());
    // Now the renewed request is answered. The ticket no longer has a seat, so the screen reports
    // failure, and answering the alert leads back to the journey list.
    settle();
    EXPECT_EQ(alertTitle(), "获取座位信息失败");
    answerAlert("确定");
    EXPECT_EQ(top(), list);

    // The trip is open again everywhere, its seats free.
    EXPECT_EQ(journey(*list, kTicket)->tkStatus().stringValue(), "OPEN FOR USE");
    EXPECT_EQ(historySeat(), "");
    openPass(kTicket);
    EXPECT_EQ(alertTitle(), "该客票未值机，暂无登机牌");
    dismissAlerts();
    nav->popViewControllerAnimated(false);
    settle();
    // Asks through the boarding-pass screen once more; null means that no sheet was presented for
    // the cancelled ticket.
    EXPECT_FALSE(walletPass());
    list->getCheckSeatMap(journey(*list, kTicket));
    settle();
    auto again = std::dynamic_pointer_cast<CheckInSelectSeatController>(top());
    ASSERT_TRUE(again);
    // An unset seat and an empty one both count as nothing selected, so the test does not care
    // which of them the server's map leads to.
    EXPECT_FALSE(again->passengers().front()->selectedSeatNum.value_or("").size());
}

TEST_F(CheckinRoadTest, AChangeModeMapIsTheTicketsOwnAndAnotherTicketsIsRefused) {
    logIn();
    struct Case {
        const char *ticket, *flight, *seat;
    } cases[] = {{"999-2153456789", "CA1501", "12A"}, {"880-2153400021", "HU7601", ""}};  // HU7601 holds no seat yet
    // Two different tickets are opened the same way, so a map that ignored the ticket and gave one
    // fixed flight would fail in one of the rounds.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticket);
        auto info = CheckinResultSeatInfoViewController::create();
        // The passenger is made by hand, with ticket and coupon but no seat. The seat checked
        // below must therefore come from the map that the server returned.
        auto p = PassengerInfo::create();
        p->tktNum = std::string(c.ticket);
        p->coupon = std::string("1");
        p->tktStatus = std::string("CHECKED IN");
        info->setPassengerInfo(p);
        push(info);
        tap(info->changeSeatButton());
        auto seat = std::dynamic_pointer_cast<CheckInSelectSeatController>(top());
        ASSERT_TRUE(seat);
        EXPECT_EQ(seat->seatHeaderView()->flightLabel->text(), c.flight);
        EXPECT_EQ(seat->passengers().front()->tktNum, std::optional<std::string>(c.ticket));
        EXPECT_EQ(seat->passengers().front()->selectedSeatNum, std::optional<std::string>(c.seat));
        // Drops both the seat screen and the seat information, so the next case does not find them
        // on the stack.
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
    // A map of another ticket (a server mixing them up) is not opened.
    auto info = CheckinResultSeatInfoViewController::create();
    // This passenger holds ticket 999-2153456789, while the map handed in below belongs to
    // kTicket; that mismatch is what must be noticed.
    auto p = PassengerInfo::create();
    p->tktNum = std::string("999-2153456789");
    info->setPassengerInfo(p);
    push(info);
    // Calls the success handler directly with a reply whose perrcode is 0. The back end would
    // answer for the right ticket, so the mix-up has to be made here, and the refusal cannot be
    // put down to an error code.
    info->getCheckSeatMapSuccess(ns::Value::dictionary(
        {{"presp",
          ns::Value::dictionary({{"perrcode", 0},
                                 {"pdata", samplePdata("API_CHECKIN_SHOWSEATMAP",
                                                       ns::Value::dictionary({{"rparams.resource", "2"},
                                                                              {"rparams.tktNo", kTicket}}))}})}}));
    // The seat information is still on top, so no seat screen was pushed for the wrong ticket, and
    // the alert gives the reason.
    EXPECT_EQ(top(), info);
    EXPECT_EQ(alertTitle(), "修改选座失败");
    EXPECT_EQ(takeAlert(), CheckinResultSeatInfoViewController::kOtherTicketText);
}

}  // namespace checkin_road_test
