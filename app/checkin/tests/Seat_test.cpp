// The seat screen: its passengers, fellow passengers added by identity, the
// frequent-flyer card picker, and what "确  定" sends.

#include <gtest/gtest.h>

#include "CheckinTestSupport.h"
#include "app/checkin/CheckInSelectSeatController.h"
#include "app/checkin/CheckinResultInfoViewController.h"
#include "app/checkin/SeatDetailView.h"
#include "app/ffp/SelectFfpcardViewController.h"
#include "app/ffp/SelectFfplistViewController.h"
#include "app/games/CheinAlertView.h"
#include "ns/DarwinNotificationCenter.h"

namespace checkin_seat_test {

// Drives the seat-selection controller directly against sample replies and checks that its
// passenger list, passenger strip, seat map and panels stay in step. A test opens the screen with
// a seat map, adds fellow passengers by identity and touches seats by deck and tag. It then
// confirms, goes back or feeds a reply straight to a handler. What was sent is read back by
// request number, 204 for adding a passenger, 205 for a check-in and 203 for a seat change. Alerts
// are answered or dismissed along the way, so that a later check reads the alert of its own step.
class SeatTest : public checkin_testing::CheckinTest {
protected:
    // The sample traveller's HU7601 unless when names another case.
    std::shared_ptr<CheckInSelectSeatController> openSeat(
        const ns::Value& when = ns::Value::dictionary({{"rparams.tktNo", "880-2153400021"}})) {
        // The seat data goes in before the push, so callers get a screen that already has its
        // passenger and map. The seat-change test keeps the same order but sets the resource
        // first.
        auto seat = CheckInSelectSeatController::create();
        seat->setSeatData(samplePdata("API_CHECKIN_SHOWSEATMAP", when));
        push(seat);
        return seat;
    }
    static void addPeer(CheckInSelectSeatController& seat, const std::string& certNo, const std::string& type = "身份证") {
        // Calls the controller's add-user callback with the controller itself as sender, so no
        // entry screen has to be opened. Settling afterwards lets the lookup finish before the
        // caller reads the passenger list or an alert.
        seat.controllerAddUser(seat, "", certNo, type, "13800138001");
        settle();
    }
    // False when the map has no such seat: callers assert, so a test stops there.
    static ::testing::AssertionResult take(CheckInSelectSeatController& seat, long deck, long tag) {
        // Tags are row * 100 + column, so on the wide body's deck 0 tag 303 is 33C and 305 is 33D.
        // Success means only that the seat exists and was touched. A seat that refuses to be held
        // still returns success, so callers check the passenger's seat number themselves.
        auto s = seat.seatView() ? seat.seatView()->seatWithTag(deck, tag) : nullptr;
        if (!s) return ::testing::AssertionFailure() << "no seat " << tag << " on deck " << deck;
        seat.seatView()->seatClicked(*s);
        return ::testing::AssertionSuccess();
    }
    static std::shared_ptr<CheinAlertView> chargeQuestion() {
        // The last view found is taken as the current question. Null means none is on screen,
        // which is how a test checks that the question never opened or has closed.
        auto views = ui::testing::findViewsOfClass("CheinAlertView");
        return views.empty() ? nullptr : std::dynamic_pointer_cast<CheinAlertView>(views.back());
    }
};

// The passenger count runs 1, 1, 1, 2, 3 and back to 2. The edit button is hidden while there is
// one passenger, and the add button is hidden at three or during editing.
TEST_F(SeatTest, TheGroupHoldsThreePassengersAtMostAndRefusesADuplicate) {
    logIn();
    auto seat = openSeat();
    EXPECT_EQ(seat->passengers().size(), 1u);
    EXPECT_TRUE(seat->editButton()->isHidden());
    // Clears whatever opening the screen has raised, so that the next alert read belongs to the
    // duplicate passenger.
    dismissAlerts();
    addPeer(*seat, "110101199001011234");  // the booking's own ticket
    EXPECT_EQ(takeAlert(), "该乘客已添加");
    EXPECT_EQ(seat->passengers().size(), 1u);
    addPeer(*seat, "E0000000", "护照");
    // The passport label goes out as certificate type "2". This passenger has no ticket on the
    // flight and must not join the list, which the count of 2 after the next addition confirms.
    EXPECT_EQ(sent(204).back(), ns::Value::dictionary({{"certType", "2"}, {"certNo", "E0000000"}, {"userMobile", "13800138001"}}));
    EXPECT_EQ(takeAlert(), "未查询到该旅客在本航班的有效客票");

    addPeer(*seat, "110101199202022345");
    ASSERT_EQ(seat->passengers().size(), 2u);
    EXPECT_TRUE(seat->windowViewSecond());  // the reply asked for the passenger guide
    seat->windowViewSecond()->dismiss();
    EXPECT_FALSE(seat->addPeerButton()->isHidden());
    EXPECT_FALSE(seat->editButton()->isHidden());
    // A fellow passenger's reserved upper-deck seat: held on deck 1, shown without the U.
    addPeer(*seat, "110101199303033456");
    ASSERT_EQ(seat->passengers().size(), 3u);
    EXPECT_EQ(seat->passengers()[2]->selectedSeatNum, "31A");
    EXPECT_EQ(seat->seatView()->userSeat(2), seat->seatView()->seatWithTag(1, 101));
    EXPECT_TRUE(seat->addPeerButton()->isHidden());
    // Outside editing, a click on a strip item selects that passenger, and the info panel then
    // shows the seat of the third one.
    seat->userTabView()->itemClicked(*seat->userTabView()->aryItems()[2]);
    EXPECT_EQ(seat->seatInfoView()->seatNumberLabel->text(), "31A");
    shot("checkin-seat-three");

    // Deleting passenger 2 of 3: passenger 3 becomes 2 in the strip and on its seat.
    seat->toggleEdit();
    // While editing, the same click deletes instead of selecting. The first item is the booking's
    // own passenger, so the count has to stay at 3.
    seat->userTabView()->itemClicked(*seat->userTabView()->aryItems()[0]);  // item 0 cannot go
    EXPECT_EQ(seat->passengers().size(), 3u);
    seat->userTabView()->itemClicked(*seat->userTabView()->aryItems()[1]);
    ASSERT_EQ(seat->passengers().size(), 2u);
    // Labels count from 1 and indexes from 0, so the passenger now at index 1 shows "2". The strip
    // and the seat's badge are renumbered separately, hence the check on both.
    EXPECT_EQ(seat->userTabView()->aryItems()[1]->indexLabel->text(), "2");
    EXPECT_EQ(seat->seatView()->seatWithTag(1, 101)->badgeText(), "2");
    EXPECT_TRUE(seat->addPeerButton()->isHidden());  // still editing
    seat->toggleEdit();
    EXPECT_FALSE(seat->addPeerButton()->isHidden());
}

// With passengers 0 and 1 both seatless, 33C goes to 0 and the turn passes to 1. Once 1 holds 33D
// nobody is left without a seat, and the turn stays at 1 instead of wrapping round to 0.
TEST_F(SeatTest, AChosenSeatMovesTheTurnToTheFirstPassengerWithoutOne) {
    logIn();
    auto seat = openSeat();
    addPeer(*seat, "110101199202022345");
    seat->windowViewSecond()->dismiss();
    ASSERT_TRUE(take(*seat, 0, 303));  // 33C for the booking's own passenger
    EXPECT_EQ(seat->passengers()[0]->selectedSeatNum, "33C");
    EXPECT_EQ(seat->userTabView()->curIndex(), 1);
    // The strip and the map each keep a current index. If they differed, the next touch would seat
    // someone other than the passenger shown as selected.
    EXPECT_EQ(seat->seatView()->curUserIndex(), 1);
    ASSERT_TRUE(seat->seatDetailView());
    EXPECT_EQ(seat->seatDetailView()->seatNumberLabel->text(), "33C");
    EXPECT_EQ(seat->seatDetailView()->seatDesLabel->text(), "可选座位，点击即可选定");
    ASSERT_TRUE(take(*seat, 0, 101));  // a seat that cannot be taken is only described
    // The panel describes the refused seat, but passenger 1 gets no seat number and keeps the
    // turn, so the touch on 33D that follows is still for the same passenger.
    EXPECT_EQ(seat->seatDetailView()->seatDesLabel->text(), "该座位不可选");
    EXPECT_TRUE(PassengerInfo::blank(seat->passengers()[1]->selectedSeatNum));
    ASSERT_TRUE(take(*seat, 0, 305));  // 33D
    EXPECT_EQ(seat->userTabView()->curIndex(), 1);  // everyone has a seat: the turn stays
    shot("checkin-seat-two-chosen");
}

// Covers both ways a card reaches the current passenger, picked from the list or handed over by
// the manual entry screen's delegate.
TEST_F(SeatTest, TheCardPickerPutsTheCardOnTheCurrentPassenger) {
    logIn();
    auto seat = openSeat();
    seat->openCardPicker();
    settle();
    auto picker = std::dynamic_pointer_cast<SelectFfplistViewController>(top());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->dataDic()["airline"].stringValue(), "HU");
    ASSERT_EQ(picker->cards().size(), 3u);
    // Section 0, row 1 is the second of the three cards. It is an MU card on an HU flight, so the
    // picker may not limit the choice to the operating airline.
    picker->tableViewDidSelectRowAtIndexPath(*picker->tableView(), {0, 1});
    settle();
    EXPECT_EQ(top(), seat);
    EXPECT_EQ(seat->passengers()[0]->ffpType, "MU");
    EXPECT_EQ(seat->passengers()[0]->ffpNum, "660012345678");
    // The label joins airline code and number without a separator. A number that already begins
    // with the code therefore shows it twice, as in "HUHU12345678" below.
    EXPECT_EQ(seat->seatInfoView()->userNumberLabel->text(), "MU660012345678");

    // A card typed by hand comes back the same way.
    seat->openCardPicker();
    settle();
    tapText("其他常客卡");
    auto typed = std::dynamic_pointer_cast<SelectFfpcardViewController>(top());
    ASSERT_TRUE(typed);
    auto card = UserFfp::create();
    card->ffpAirline = "HU";
    card->ffpNum = "HU12345678";
    // Calls the delegate directly, so the entry form's own fields and checks play no part. What is
    // tested is how the seat screen takes the card.
    typed->ffpCardDelegate()->addFfpCard(card);
    EXPECT_EQ(seat->seatInfoView()->userNumberLabel->text(), "HUHU12345678");
}

// Confirming passes two gates in a fixed order, first the question about missing seats and then
// the points charge. Declining either one must end the attempt before any check-in request goes
// out.
TEST_F(SeatTest, ConfirmAsksForMissingSeatsAndThePointsCharge) {
    logIn();
    auto seat = openSeat(ns::Value::dictionary({{"rparams.tktNo", "880-2153400066"}}));
    addPeer(*seat, "110101199202022345");
    seat->windowViewSecond()->dismiss();
    addPeer(*seat, "110101199303033456");  // its U31A is on no deck of this map
    ASSERT_EQ(seat->passengers().size(), 3u);
    EXPECT_FALSE(seat->seatView()->userSeat(2));
    seat->checkin();
    EXPECT_EQ(alertTitle(), "还有旅客没有选取座位，要继续吗？");
    // Choosing to pick seats first stops here, so no charge question may follow. The next confirm
    // has to ask about the seats again.
    answerAlert("先选好座位");
    EXPECT_FALSE(chargeQuestion());
    seat->checkin();
    answerAlert("继续");
    auto question = chargeQuestion();
    ASSERT_TRUE(question);
    EXPECT_TRUE(ui::testing::findViewWithText("6旅豆可直接兑换", question.get()));
    shot("checkin-charge");
    tap(ui::testing::findViewWithText("取 消", question.get()));
    EXPECT_FALSE(chargeQuestion());
    // Covers both refusals at once, since neither going back to pick seats nor cancelling the
    // charge may have sent a check-in.
    EXPECT_EQ(count(205), 0u);
}

TEST_F(SeatTest, ACheckInTellsTheWatchAndShowsEachPassengersOutcome) {
    logIn();
    int told = 0;
    // Registered before the check-in so that the notification cannot be missed. The callback holds
    // a reference to the local counter, so the observer has to be removed before the test returns.
    auto token = ns::DarwinNotificationCenter::defaultCenter()->addObserver("CheckinWatchNotification", [&told](const std::string&) { ++told; });
    auto seat = openSeat();
    addPeer(*seat, "110101199202022345");
    seat->windowViewSecond()->dismiss();
    ASSERT_TRUE(take(*seat, 0, 303));
    ASSERT_TRUE(take(*seat, 0, 305));  // 33D
    seat->checkin();
    settle();
    // Both passengers travel in one request as two messages, in list order. One call can therefore
    // return a mixed outcome, here 33C checked in and the second passenger refused.
    ASSERT_EQ(count(205), 1u);
    const ns::Value messages = sent(205)[0]["c2sPaCheckInMessages"];
    ASSERT_EQ(messages.asArray().size(), 2u);
    // The card on file for the ticket goes with it.
    EXPECT_EQ(messages[0], ns::Value::dictionary({{"tktNo", "880-2153400021"},
                                                  {"coupon", "1"},
                                                  {"ffpType", "HU"},
                                                  {"ffpNum", "6688001234"},
                                                  {"reservedSeatNum", ""},
                                                  {"selectedSeatNum", "33C"}}));
    EXPECT_EQ(messages[1]["selectedSeatNum"].stringValue(), "33D");
    auto result = std::dynamic_pointer_cast<CheckinResultInfoViewController>(top());
    ASSERT_TRUE(result);
    ASSERT_EQ(result->successArray().size(), 1u);
    ASSERT_EQ(result->failedArray().size(), 1u);
    EXPECT_EQ(result->successArray()[0]->paSeatNum, "33C");
    EXPECT_EQ(result->successArray()[0]->flightNum, "HU7601");
    EXPECT_EQ(result->failedArray()[0]->errorDes, "该旅客客票状态异常，暂不能办理网上值机");
    // The notification arrives through the run loop, not during the check-in call, so the test
    // waits for it. It asks for at least one and does not fix the number.
    EXPECT_TRUE(ns::Clock::runUntil([&told] { return told > 0; }, 5));
    ns::DarwinNotificationCenter::defaultCenter()->removeObserver(token);
    dismissAlerts();  // the frequent-contact offer
}

// A check-in or seat change counts only on a reply that succeeds and names
// its passengers: anything else says why, opens no result and tells the watch
// nothing.
TEST_F(SeatTest, OnlyAResultThatNamesItsPassengersCountsAsDone) {
    logIn();
    int told = 0, marks = 0;
    auto* center = ns::DarwinNotificationCenter::defaultCenter().get();
    auto token = center->addObserver("CheckinWatchNotification", [&told](const std::string&) { ++told; });
    // Both names go through the same center, so the mark serves as a fence behind anything the
    // handlers may have posted earlier.
    auto mark = center->addObserver("SeatTestMark", [&marks](const std::string&) { ++marks; });
    auto seat = openSeat();
    dismissAlerts();
    // The member pointer lets the same set of replies run through the check-in handler and the
    // seat-change handler, with only the alert titles differing.
    struct Road {
        const char* api;
        void (CheckInSelectSeatController::*handle)(const ns::Value&);
        const char* refusalTitle;
        const char* errorTitle;  // of an "errCode" other than 0
    } roads[] = {
        {"API_CHECKIN_PACHECKIN", &CheckInSelectSeatController::checkinSuccess, "选座", "选座失败"},
        {"API_CHECKIN_CHANGESEAT", &CheckInSelectSeatController::getChangeSeatSuccess, "修改座位", "修改座位"}};
    for (const auto& road : roads) {
        const ns::Value success = app_testing::CallCatcher::envelope(samplePdata(road.api));
        ns::Value noPassengers = success;
        // A reply that is well formed and successful but has an empty passenger list. It must be
        // treated like the damaged ones, because it confirms nobody's seat.
        noPassengers.mutableDictionary()["presp"].mutableDictionary()["pdata"].set("passengerInfos",
                                                                                   ns::Value::emptyArray());
        std::vector<std::pair<std::string, ns::Value>> cases = app_testing::oddReplies(success);
        cases.push_back({"no passengers", noPassengers});
        for (const auto& [what, reply] : cases) {
            (seat.get()->*road.handle)(reply);
            if (what == "swapped leaves") {
                // An "errCode" written as text is no 0: the error's alert.
                EXPECT_EQ(alertTitle(), road.errorTitle) << road.api;
                // Takes the alert away so that the next reply's title is not read from this one.
                takeAlert();
            } else {
                EXPECT_EQ(alertTitle(), "选座失败") << road.api << ": " << what;
                EXPECT_EQ(takeAlert(), "未收到选座结果，请稍后再试") << road.api << ": " << what;
            }
            EXPECT_EQ(top(), seat) << road.api << ": " << what;
        }
        (seat.get()->*road.handle)(app_testing::CallCatcher::envelope(ns::Value::emptyDictionary(), 9999, "拒绝"));
        EXPECT_EQ(alertTitle(), road.refusalTitle);
        // A refusal with a code of its own shows the server's text unchanged, not the general
        // message used for unusable replies.
        EXPECT_EQ(takeAlert(), "拒绝");
        EXPECT_EQ(top(), seat);
    }
    // What was posted before the mark has arrived with it.
    center->postNotification("SeatTestMark");
    EXPECT_TRUE(ns::Clock::runUntil([&marks] { return marks > 0; }, 5));
    // Zero means something only because the mark has already arrived. Checked straight after the
    // handlers, the counter could be zero merely because nothing had been delivered yet.
    EXPECT_EQ(told, 0);
    center->removeObserver(token);
    center->removeObserver(mark);
}

TEST_F(SeatTest, AnAddedFellowPassengerIsNotToldOfTheFirstOnesSeat) {
    logIn();
    auto seat = openSeat();
    dismissAlerts();
    take(*seat, 0, 303);
    // Gives the panel's fade time to finish. The alpha checks use 0.9 and 0.1 as limits, so they
    // do not depend on an exact end value.
    ui::testing::advance(0.5);
    ASSERT_TRUE(seat->seatDetailView());
    EXPECT_EQ(seat->seatDetailView()->seatNumberLabel->text(), "33C");
    EXPECT_GT(seat->seatDetailView()->alpha(), 0.9);
    addPeer(*seat, "110101199202022345");
    ASSERT_EQ(seat->passengers().size(), 2u);
    if (seat->windowViewSecond()) seat->windowViewSecond()->dismiss();
    ui::testing::advance(0.5);
    // The panel object stays and is only faded out, so the test looks at its alpha and not for a
    // null pointer.
    EXPECT_LT(seat->seatDetailView()->alpha(), 0.1);
    // Back to the first passenger: the panel may tell of its seat again on a tap, not by itself.
    seat->userTabViewClickItemAtIndex(*seat->userTabView(), 0);
    ui::testing::advance(0.5);
    EXPECT_LT(seat->seatDetailView()->alpha(), 0.1);
}

TEST_F(SeatTest, WithoutSeatChoiceConfirmChecksInAtOnce) {
    logIn();
    auto seat = openSeat(ns::Value::dictionary({{"rparams.tktNo", "880-2153400077"}}));
    // The question comes up on opening the screen, without a call to checkin(), since this
    // ticket's flight offers no choice of seat.
    EXPECT_EQ(alertTitle(), "选座");
    answerAlert("确定");
    ASSERT_EQ(count(205), 1u);
    EXPECT_EQ(alertTitle(), "选座失败");
    EXPECT_EQ(takeAlert(), "航班已停止办理网上值机");
    // After the refusal the button must be enabled again, or the traveller could not try once more
    // without leaving the screen.
    EXPECT_TRUE(seat->checkInButton()->isEnabled());
}

TEST_F(SeatTest, AChangeOfSeatSendsTheFirstPassengerOnly) {
    logIn();
    auto seat = CheckInSelectSeatController::create();
    // Resource "2" puts the screen into seat-change mode. It has no add button at all, the card
    // cannot be edited, and confirming sends 203 instead of 205.
    seat->setResource(std::string("2"));
    ns::Value map =
        samplePdata("API_CHECKIN_SHOWSEATMAP",
                    ns::Value::dictionary({{"rparams.resource", "2"}, {"rparams.tktNo", "880-2153400021"}}));
    // As the back end answers once the ticket holds 33C.
    for (const char* key : {"selectedSeatNum", "paSeatNum"}) map.mutableDictionary()["passengerInfo"].set(key, "33C");
    seat->setSeatData(map);
    push(seat);
    EXPECT_FALSE(seat->addPeerButton());
    EXPECT_TRUE(seat->seatInfoView()->imageEdit->isHidden());
    seat->openCardPicker();  // the card cannot change here
    EXPECT_EQ(top(), seat);
    ASSERT_TRUE(take(*seat, 0, 305));
    EXPECT_EQ(seat->seatDetailView()->seatDesLabel->text(), "可选座位，点击即可选定");
    // Touched after 305 on purpose. The passenger moves to 33D and back to 33C, so 33C is what the
    // request below carries.
    ASSERT_TRUE(take(*seat, 0, 303));  // the seat it already holds is called its own
    EXPECT_EQ(seat->seatDetailView()->seatDesLabel->text(), "这是您已经完成选定的座位");
    seat->checkin();
    settle();
    EXPECT_EQ(count(205), 0u);
    ASSERT_EQ(count(203), 1u);
    // The seat-change body is flat, not a list of messages. It names the ticket "tktNum" where the
    // check-in message says "tktNo", and it carries no reserved seat.
    EXPECT_EQ(sent(203)[0], ns::Value::dictionary({{"tktNum", "880-2153400021"}, {"coupon", "1"}, {"ffpType", "HU"},
                                                   {"ffpNum", "6688001234"}, {"selectedSeatNum", "33C"}}));
    auto result = std::dynamic_pointer_cast<CheckinResultInfoViewController>(top());
    ASSERT_TRUE(result);
    // Source type 1 marks a result that came from a seat change. A check-in through the code page
    // arrives with 0.
    EXPECT_EQ(result->sourceType(), 1);
}

TEST_F(SeatTest, TheCodePageAddressEscapesWhatItAppends) {
    auto p = PassengerInfo::create();
    p->selectedSeatNum = "33C";
    p->reservedSeatNum = "31K";
    p->ffpType = "HU";
    p->ffpNum = "12&x=#1";
    // With both seats set the selected one wins, so 31K does not appear. In the card number "&",
    // "=" and "#" become %26, %3D and %23, otherwise "x" would be read as a parameter of its own.
    EXPECT_EQ(CheckInSelectSeatController::codePageAddress("http://h/p?t=1", *p),
              "http://h/p?t=1&seat=33C&ffpType=HU&ffpNo=12%26x%3D%231");
    p->selectedSeatNum = std::string();
    p->ffpType.reset();
    p->ffpNum.reset();
    // An empty selected seat counts as none and the reserved one is used. Without a card both card
    // parameters are left out, not sent empty.
    EXPECT_EQ(CheckInSelectSeatController::codePageAddress("http://h/p?t=1", *p), "http://h/p?t=1&seat=31K");
    EXPECT_FALSE(CheckInSelectSeatController::checkinMessage(*p, std::nullopt).contains("ffpNum"));
    EXPECT_EQ(CheckInSelectSeatController::checkinMessage(*p, std::string("S1"))["authCodeSessionId"].stringValue(), "S1");
}

TEST_F(SeatTest, LeavingAsksOnlyWhenSomethingWouldBeLost) {
    logIn();
    auto seat = openSeat();
    dismissAlerts();
    ASSERT_TRUE(take(*seat, 0, 303));
    seat->navBackButtonClicked();
    EXPECT_EQ(alertText(), "返回后所添加旅客和所选座位都清空，是否确定要返回？");
    answerAlert("留在本页");
    EXPECT_EQ(top(), seat);
    // A second touch on the same seat gives it up. With no seat held and no passenger added there
    // is nothing to lose, so going back leaves without a question.
    ASSERT_TRUE(take(*seat, 0, 303));  // released again
    seat->navBackButtonClicked();
    settle();
    EXPECT_NE(top(), seat);
}

}  // namespace checkin_seat_test
