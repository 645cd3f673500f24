// The check-in entry: the notes, where "下一步" goes, the identity input and
// its checks, the journey list, and the frequent passengers.

#include <gtest/gtest.h>

#include <functional>

#include "CheckinTestSupport.h"
#include "ZelCore/Models/TravelInfo.h"
#include "app/checkin/CheckAirListViewController.h"
#include "app/checkin/CheckINHomeViewController.h"
#include "app/checkin/CheckInSelectSeatController.h"
#include "app/checkin/CheckInUserInfoInputController.h"
#include "app/checkin/CheckinCalls.h"
#include "app/checkin/CheckinNoticeController.h"
#include "app/checkin/CheckinResultSeatInfoViewController.h"
#include "app/checkin/TravellerInfoViewController.h"
#include "app/checkin/TravellerListViewController.h"
#include "app/shell/FunctionProxy.h"

namespace checkin_entry_test {

// Drives the check-in entry screens on a real navigation stack and checks what each one asks for,
// shows and opens next. Notes lead to the identity input or the seat map, the input leads to the
// journey list, and a journey leads to the seat screen. A test opens a screen, acts on it, lets it
// settle, then reads the requests by call number, the alert and the top screen. Call numbers are
// counted over a whole test, so going back to the root does not start them again.
class EntryTest : public checkin_testing::CheckinTest {
protected:
    // Type and data are set before the push, so the screen has both when it first appears. Nil
    // data is never handed over: no trip and an empty trip are different states, and the empty one
    // still asks for the seat map.
    std::shared_ptr<CheckinNoticeController> openNotice(long type, const ns::Value& data = ns::Value()) {
        auto notice = CheckinNoticeController::create();
        notice->setCheckinType(type);
        if (!data.isNil()) notice->setData(data);
        push(notice);
        return notice;
    }
    std::shared_ptr<CheckInUserInfoInputController> openInput() {
        auto input = CheckInUserInfoInputController::create();
        push(input);
        return input;
    }
    // The code decides which check the number gets: 0 is the identity card, 1 the ticket number, 2
    // the passport. All three inputs are set on each call, so a form used again keeps nothing from
    // the case before.
    static void fill(CheckInUserInfoInputController& input, long code, const std::string& number, const std::string& mobile) {
        input.IDTypeSelect(code);
        input.textIdNumber()->setText(number);
        input.textPhoneNumber()->setText(mobile);
    }
};

// The airline is the first two characters of the flight number, so "HU7601" gives "HU". "H" is too
// short and yields no airline key at all, not a partial one, and nil data yields an empty request.
TEST_F(EntryTest, TheNoticeRequestSendsOnlyWhatTheTripHas) {
    struct Case {
        ns::Value data;
        ns::Value params;
    } cases[] = {
        {ns::Value::dictionary({{"pflynum", "HU7601"}, {"pbegaddress", "PEK"}}),
         ns::Value::dictionary({{"airport", "PEK"}, {"airline", "HU"}})},
        {ns::Value::dictionary({{"pflynum", "H"}}), ns::Value::emptyDictionary()},
        {ns::Value(), ns::Value::emptyDictionary()},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckinNoticeController::noticeParams(c.data), c.params);
    // The flight under "pflynum" is not passed on, and a coupon the trip lacks gets no key.
    EXPECT_EQ(CheckinNoticeController::seatMapParams(ns::Value::dictionary({{"tktNo", "880"}, {"pflynum", "HU7601"}})),
              ns::Value::dictionary({{"tktNo", "880"}}));
    auto notice = openNotice(CheckinNoticeController::kFromTrip, ns::Value::dictionary({{"pflynum", "HU7601"}}));
    ASSERT_EQ(count(200), 1u);
    EXPECT_EQ(notice->processMemo()->substr(0, 2), "1.");
    // The flag follows the airline: "0" for this HU flight, "1" for the CZ flight in the next
    // test.
    EXPECT_EQ(notice->isAdoptWebApp(), "0");
    shot("checkin-notice");
}

TEST_F(EntryTest, NextGoesByEntryTypeWebFlagAndTrip) {
    logIn();
    // A link always goes to the identity input, even for a web check-in airline.
    auto link = openNotice(CheckinNoticeController::kFromLink,
                           ns::Value::dictionary({{"pflynum", "CZ3101"}, {"certType", 2}, {"certNo", "E1234"}}));
    // Without this check the step below would prove little: the flag has to be on to show that the
    // link's entry type outranks it.
    EXPECT_EQ(link->isAdoptWebApp(), "1");
    link->nextAction();
    settle();
    auto input = std::dynamic_pointer_cast<CheckInUserInfoInputController>(top());
    ASSERT_TRUE(input);
    // The notes hand their data on to the input: certType 2 becomes the passport entry and certNo
    // fills the number.
    EXPECT_EQ(input->idType()->text(), "护照");
    EXPECT_EQ(input->textIdNumber()->text(), "E1234");
    nav->popToRootViewControllerAnimated(false);

    // The menu without a trip: the identity input, no seat map.
    auto menu = openNotice(CheckinNoticeController::kFromMenu);
    menu->nextAction();
    settle();
    // Zero here covers the link above as well, since neither way in may have asked for a seat map.
    EXPECT_EQ(count(201), 0u);
    EXPECT_EQ(topClass(), "CheckInUserInfoInputController");
    nav->popToRootViewControllerAnimated(false);

    // A trip: the seat map, then the seat screen with the reply's data.
    auto trip = openNotice(CheckinNoticeController::kFromTrip,
                           ns::Value::dictionary({{"pflynum", "HU7601"}, {"tktNo", "880-2153400021"}, {"coupon", "1"}}));
    trip->nextAction();
    settle();
    ASSERT_EQ(count(201), 1u);
    // The whole dictionary is compared, so an extra key would fail. The ticket number keeps its
    // dash in the request.
    EXPECT_EQ(sent(201)[0], ns::Value::dictionary({{"tktNo", "880-2153400021"}, {"coupon", "1"}}));
    auto seat = std::dynamic_pointer_cast<CheckInSelectSeatController>(top());
    ASSERT_TRUE(seat);
    EXPECT_EQ(seat->seatView()->aryFloor().size(), 2u);
    nav->popToRootViewControllerAnimated(false);

    // A seat-map refusal keeps the traveller on the notes.
    auto refused = openNotice(CheckinNoticeController::kFromTrip, ns::Value::dictionary({{"tktNo", "880-2153400099"}}));
    refused->nextAction();
    settle();
    // The title is read before takeAlert, which removes the alert.
    EXPECT_EQ(alertTitle(), "获取座位图失败");
    EXPECT_EQ(takeAlert(), "该航班值机尚未开放，请在起飞前24小时再试");
    EXPECT_EQ(top(), refused);
}

TEST_F(EntryTest, APushOrAMessageBecomesTripData) {
    auto notice = CheckinNoticeController::create();
    // The push's own keys are kept, even the unknown "x", and flight and airport are added under
    // "pflynum" and "pbegaddress", the names the notice request reads.
    notice->setNotificationData(ns::Value::dictionary({{"flightNo", "HU7601"}, {"deptAirportName", "PEK"}, {"x", 1}}));
    EXPECT_EQ(notice->data(), ns::Value::dictionary({{"flightNo", "HU7601"}, {"deptAirportName", "PEK"}, {"x", 1},
                                                     {"pflynum", "HU7601"}, {"pbegaddress", "PEK"}}));
    // The message replaces the push's data instead of merging with it, so nothing of HU7601 is
    // left.
    notice->setSummaryMessageData(nullptr);
    EXPECT_EQ(notice->data(), ns::Value::emptyDictionary());  // still trip data: 下一步 asks for the seat map
}

TEST_F(EntryTest, TheIdentityIsCheckedBeforeTheJourneysAreAsked) {
    auto input = openInput();
    // The rows mark the limits. An identity card passes with 18 characters ending in a digit, x or
    // X, or with 15 digits; 16 digits or a final Y fail. A ticket passes with 13 digits and fails
    // with 14. Types 2 and 3 accept free text. A mobile number passes with 11 digits and fails
    // with 10.
    struct Case {
        long code;
        const char* number;
        const char* mobile;
        const char* message;  // "" passes
    } cases[] = {
        {0, "", "13800138000", "请输入证件号"},
        {1, "", "13800138000", "请输入客票号"},
        {0, "11010119900101123x", "13800138000", ""},
        {0, "11010119900101123X", "13800138000", ""},
        {0, "11010119900101123Y", "13800138000", "请输入正确的身份证号"},
        {0, "1101011990010112", "13800138000", "请输入正确的身份证号"},
        {0, "110101900101123", "13800138000", ""},
        {1, "8802153400021", "13800138000", ""},
        {1, "88021534000211", "13800138000", "请输入正确的客票号"},
        {2, "any text", "13800138000", ""},
        {3, "x", "13800138000", ""},
        {2, "E1234", "", "请输入手机号码"},
        {2, "E1234", "1380013800", "请输入正确的手机号码"},
    };
    for (const auto& c : cases) {
        fill(*input, c.code, c.number, c.mobile);
        EXPECT_EQ(input->isValid(), std::string(c.message).empty()) << c.number;
        // The alert is taken for passing rows too: this proves that none was shown, and a failing
        // row leaves nothing behind for the next.
        EXPECT_EQ(takeAlert(), c.message) << c.number;
    }
    fill(*input, 0, "110101199001011234", "13800138000");
    input->buttonAction();
    settle();
    auto list = std::dynamic_pointer_cast<CheckAirListViewController>(top());
    ASSERT_TRUE(list);
    // The type is sent as the number 0 here, while the frequent passenger form sends it as the
    // string "0".
    EXPECT_EQ(sent(206)[0], ns::Value::dictionary({{"certType", 0}, {"certNo", "110101199001011234"}, {"userMobile", "13800138000"}}));
    ASSERT_EQ(list->airListrray().size(), 3u);
    shot("checkin-journeys");
    // A journey without a coupon asks for the seat map without one.
    EXPECT_FALSE(CheckAirListViewController::seatMapParams(*list->airListrray()[2]).contains("coupon"));
    EXPECT_EQ(CheckAirListViewController::seatMapParams(*list->airListrray()[0])["resource"].stringValue(), "0");
    // Coming back does not ask again.
    push(CheckinNoticeController::create());
    // The pop makes the list appear a second time, which is when a repeated request would show up
    // in the count.
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(count(206), 1u);
}

// A seat map is taken only for the coupon asked for: its ticket, flight and date.
TEST_F(EntryTest, ASeatMapOfAnotherTripIsRefused) {
    // Request and map name things differently: "tktNo" is compared with the map's "tktNum".
    // "resource" takes no part, since the maps below lack it and are still accepted.
    const ns::Value asked = ns::Value::dictionary(
        {{"tktNo", "880-2153400066"}, {"fltno", "HU7605"}, {"flightDate", "2026-05-12"}, {"resource", "0"}});
    auto map = [](const char* ticket, const char* flight, const char* date) {
        return ns::Value::dictionary(
            {{"passengerInfo", ns::Value::dictionary({{"tktNum", ticket}})},
             {"checkinTravelInfo", ns::Value::dictionary({{"fltno", flight}, {"flightDate", date}})}});
    };
    // Only what the request names is compared, and without dashes in the ticket, so 880-2153400066
    // equals 8802153400066. A ticket that was asked for but is empty in the map is a mismatch. The
    // last row passes with another ticket and day because it asked for the flight alone.
    struct Case {
        const char* what;
        ns::Value map, params;
        bool taken;
    } cases[] = {
        {"its own", map("880-2153400066", "HU7605", "2026-05-12"), asked, true},
        {"the ticket without its dash", map("8802153400066", "HU7605", "2026-05-12"), asked, true},
        {"another ticket", map("880-2153400021", "HU7605", "2026-05-12"), asked, false},
        {"no ticket", map("", "HU7605", "2026-05-12"), asked, false},
        {"another flight", map("880-2153400066", "HU7601", "2026-05-12"), asked, false},
        {"another day", map("880-2153400066", "HU7605", "2026-05-11"), asked, false},
        {"a request naming only the flight", map("880-2153400021", "HU7605", "2026-05-11"),
         ns::Value::dictionary({{"fltno", "HU7605"}}), true},
    };
    for (const auto& c : cases) EXPECT_EQ(checkinCalls::seatMapMatches(c.map, c.params), c.taken) << c.what;

    // HU7605, the day after tomorrow: its own map, headed with its flight.
    auto input = openInput();
    fill(*input, 0, "110101199001011234", "13800138000");
    input->buttonAction();
    settle();
    auto list = std::dynamic_pointer_cast<CheckAirListViewController>(top());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->airListrray().size(), 3u);
    // This is the journey without a coupon, so its request has to find the right map by the other
    // fields.
    list->getCheckSeatMap(list->airListrray()[2]);
    settle();
    EXPECT_EQ(takeAlert(), "");
    auto seat = std::dynamic_pointer_cast<CheckInSelectSeatController>(top());
    ASSERT_TRUE(seat);
    EXPECT_EQ(seat->seatData()["checkinTravelInfo"]["fltno"].stringValue(), "HU7605");
    // The date is compared with the journey's own, because the sample's dates move with the
    // current day and a fixed one would soon fail.
    EXPECT_EQ(seat->seatData()["checkinTravelInfo"]["flightDate"], list->airListrray()[2]->flightDate());
}

// A map's "errCode" says no error only as 0 or when missing: one that is no
// number ("E01") is an error, and the map's "errMsg" says why.
TEST_F(EntryTest, ASeatMapIsTakenOnlyWithoutAnErrorCode) {
    // Naming only the flight, which every map below has, makes the trip match each time, so the
    // error code alone decides.
    const ns::Value params = ns::Value::dictionary({{"fltno", "HU7605"}});
    struct Case {
        ns::Value errCode;
        bool taken;
    } cases[] = {{ns::Value(), true}, {ns::Value(0), true}, {ns::Value("E01"), false}, {ns::Value(5), false}};
    for (const auto& c : cases) {
        ns::Value map = ns::Value::dictionary(
            {{"checkinTravelInfo", ns::Value::dictionary({{"fltno", "HU7605"}})}, {"errMsg", "座位图暂不可用"}});
        // For the nil case the key is left out altogether, which tests a missing code. The 0 does
        // exist and is set.
        if (c.errCode.exists()) map.set("errCode", c.errCode);
        const auto taken = checkinCalls::seatMapOf(app_testing::CallCatcher::envelope(map), params, "选座");
        EXPECT_EQ(taken.has_value(), c.taken) << c.errCode.description();
        // "errMsg" is in the accepted maps too, so the text alone must not raise an alert.
        EXPECT_EQ(takeAlert(), c.taken ? "" : "座位图暂不可用") << c.errCode.description();
    }
}

// Each screen that opens the seat map opens it only on a reply that brings
// the map of the coupon it asked for.
TEST_F(EntryTest, EveryScreenThatOpensASeatMapOpensOnlyItsOwn) {
    logIn();
    const ns::Value own =
        samplePdata("API_CHECKIN_SHOWSEATMAP", ns::Value::dictionary({{"rparams.tktNo", "880-2153400066"}}));
    const ns::Value ticket = own["passengerInfo"]["tktNum"], flight = own["checkinTravelInfo"]["fltno"],
                    date = own["checkinTravelInfo"]["flightDate"];
    // samplePdata returns nil when no case matches, and this stops the test before the screens are
    // filled with blanks. It also makes sure that the HU7601 set below is a different flight.
    ASSERT_EQ(flight.stringValue(), "HU7605");
    ns::Value other = own;
    // Ticket and date stay right, so a refusal can only come from the flight.
    other.mutableDictionary()["checkinTravelInfo"].set("fltno", "HU7601");
    struct Screen {
        const char* what;
        std::function<std::shared_ptr<CheckinScreen>()> open;
        const char* title;
    } screens[] = {
        {"check-in home",
         [&] {
             auto home = CheckINHomeViewController::create();
             // The home screen takes the full flight number under "hostAirline", not just the
             // airline's two letters.
             home->setInputData(
                 ns::Value::dictionary({{"tktNo", ticket}, {"hostAirline", flight}, {"flightDate", date}}));
             return home;
         },
         "获取座位图失败"},
        {"notes",
         [&] {
             auto notice = CheckinNoticeController::create();
             notice->setData(ns::Value::dictionary({{"tktNo", ticket}, {"flightNo", flight}, {"flightDate", date}}));
             return notice;
         },
         "获取座位图失败"},
        {"journey list",
         [&] {
             auto list = CheckAirListViewController::create();
             auto journey = TravelInfo::create();
             journey->setValueForKey("tktNo", ticket);
             journey->setValueForKey("fltno", flight);
             journey->setValueForKey("flightDate", date);
             list->getCheckSeatMap(journey);  // what it asked for
             return list;
         },
         "获取座位图失败"},
        {"seat information",
         [&] {
             auto info = CheckinResultSeatInfoViewController::create();
             auto p = PassengerInfo::create();
             p->tktNum = ticket.stringValue();
             p->flightNum = flight.stringValue();
             p->flightDate = date.stringValue();
             info->setPassengerInfo(p);
             return info;
         },
         "修改选座失败"},
    };
    const app_testing::CallCatcher catcher;
    // A success code without a map must not open anything either: it shows the screen's title with
    // an empty message. A refusal shows the back end's own text.
    struct Reply {
        const char* what;
        ns::Value reply;
        bool opens;
        std::string message;  // of the alert, when it does not open
    } replies[] = {
        {"another flight's", catcher.envelope(other), false, checkinCalls::kOtherMapText},
        {"code only", ns::Value::dictionary({{"code", 1}}), false, ""},
        {"refused", catcher.envelope(ns::Value::emptyDictionary(), 9999, "拒绝"), false, "拒绝"},
        {"its own", catcher.envelope(own), true, ""},
    };
    for (const auto& screen : screens) {
        auto shown = screen.open();
        push(shown);
        // A screen's own request may already have opened a seat map or raised an alert. Both are
        // cleared, so the replies below start with the screen on top.
        settle();  // what the screen asked for itself
        dismissAlerts();
        nav->popToViewController(shown, false);
        for (const auto& r : replies) {
            app_testing::answer(*shown, checkinCalls::kSeatMap, r.reply);
            EXPECT_EQ(topClass(), r.opens ? "CheckInSelectSeatController" : shown->className())
                << screen.what << ": " << r.what;
            if (!r.opens) {
                EXPECT_EQ(alertTitle(), screen.title) << screen.what << ": " << r.what;
                EXPECT_EQ(takeAlert(), r.message) << screen.what << ": " << r.what;
            }
            // Each reply must find the screen on top again, or a seat screen left open would pass
            // for the next one's result.
            nav->popToViewController(shown, false);
        }
        nav->popToRootViewControllerAnimated(false);
    }
}

TEST_F(EntryTest, AFrequentPassengerPickedStaysWhenTheListCloses) {
    logIn();
    auto input = CheckInUserInfoInputController::create();
    input->setCheckinData(ns::Value::dictionary({{"certType", 0}, {"certNo", "110101199001011234"}, {"userMobile", "13800138000"}}));
    push(input);
    // This shows the preset data was filled in on the first appearance, so the checks after the
    // pick prove that reappearing does not fill it in again.
    EXPECT_EQ(input->textIdNumber()->text(), "110101199001011234");
    input->getFrequentCustomer();
    settle();
    auto list = std::dynamic_pointer_cast<TravellerListViewController>(top());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->travellerArray().size(), 3u);
    EXPECT_EQ(count(207), 1u);
    // The second row is a passport holder, so type, number and mobile all have to change from the
    // preset values.
    list->tableViewDidSelectRowAtIndexPath(*list->tableView(), {0, 1});
    settle();
    EXPECT_EQ(top(), input);
    EXPECT_EQ(input->idType()->text(), "护照");
    EXPECT_EQ(input->textIdNumber()->text(), "E12345678");
    EXPECT_EQ(input->textPhoneNumber()->text(), "13800138002");
}

TEST_F(EntryTest, AnUnverifiedUserIsOfferedTheVerification) {
    // The 0 makes this user an unverified one, unlike the default login of the other tests.
    logIn("SID10087", 0);
    auto input = openInput();
    input->getFrequentCustomer();
    settle();
    EXPECT_EQ(takeAlert(), "非认证用户不支持常用联系人\n是否现在认证?");
    EXPECT_EQ(top(), input);
}

TEST_F(EntryTest, DeletingAFrequentPassengerAsksFirst) {
    logIn();
    auto list = TravellerListViewController::create();
    std::vector<TravellerInfoPtr> people;
    for (const char* id : {"9001", "9002"}) {
        auto t = TravellerInfo::create();
        t->travellerID = id;
        t->userName = "乘客";
        people.push_back(t);
    }
    list->setTravellerArray(people);
    push(list);
    EXPECT_EQ(count(207), 0u);  // the first appearance shows what it was given
    // The button's tag is the index into the list, so 0 means passenger 9001. A loose button with
    // that tag stands for the one in the row.
    auto del = ui::Button::create();
    del->setTag(0);
    list->deleteTravellerButtonClick(*del);
    // alertText only reads the alert, which has to stay up for the answer that follows.
    EXPECT_EQ(alertText(), "确定删除该联系人？");
    answerAlert("取消");
    EXPECT_EQ(count(207), 0u);
    list->deleteTravellerButtonClick(*del);
    answerAlert("删除");
    ASSERT_EQ(count(207), 1u);
    // Call 207 serves the list, the deletion and the addition alike; "operatorType" tells them
    // apart, "1" to delete and "0" to add.
    EXPECT_EQ(sent(207)[0]["operatorType"].stringValue(), "1");
    EXPECT_EQ(sent(207)[0]["id"].stringValue(), "9001");
    ASSERT_EQ(list->travellerArray().size(), 1u);
    EXPECT_EQ(list->travellerArray()[0]->travellerID, "9002");
}

TEST_F(EntryTest, TheEditFormChecksAndSendsItsRecord) {
    logIn();
    auto edit = TravellerInfoViewController::create();
    edit->setOperatorType("0");
    push(edit);
    EXPECT_EQ(edit->title(), "添加同行旅客");
    // This number has 16 digits, neither 15 nor 18, so the form refuses it and sends nothing; the
    // single request counted below confirms that.
    edit->numberField()->setText("1101011990010112");
    edit->mobileField()->setText("13800138001");
    edit->buttonAction();
    EXPECT_EQ(takeAlert(), "请输入正确的证件号");
    edit->numberField()->setText("11010119920202234x");
    // The name is not required: it is sent as an empty string, and the x in the number goes out as
    // typed.
    edit->nameField()->setText("");
    edit->buttonAction();
    settle();
    ASSERT_EQ(count(207), 1u);
    EXPECT_EQ(sent(207)[0], ns::Value::dictionary({{"userName", ""}, {"certType", "0"}, {"certNo", "11010119920202234x"},
                                                   {"userMobile", "13800138001"}, {"operatorType", "0"}}));
    EXPECT_NE(top(), edit);  // an add closes the form
}

}  // namespace checkin_entry_test
