/*
 * Drives the screens for adding a trip as a user would: by e-ticket number, by flight number, by
 * booking reference, and through the list of trips still being added. The fixtures show a screen,
 * type into its fields, submit and wait for the named API call; the tests then look at the
 * parameters posted, the alert shown and the screen now on top. What is typed selects the reply,
 * so a ticket, flight or order number stands for a case. Calls are counted per API within a test,
 * so successive waits name rising totals.
 */
#include <gtest/gtest.h>

#include "app/flightsearch/ChooseFlightViewController.h"
#include "app/games/FlightInfoForBetView.h"
#include "app/journeyentry/AddFlightViewController.h"
#include "app/journeyentry/AddFourthViewController.h"
#include "app/journeyentry/AddJourneyViewController.h"
#include "app/journeyentry/AddPNRViewController.h"
#include "app/journeyentry/AddSecondViewController.h"
#include "app/journeyentry/AddThirdViewController.h"
#include "app/journeyentry/JourneyAddingTableViewCell.h"
#include "app/journeyentry/JourneyAddingViewController.h"
#include "app/journeyentry/JourneyInputViewController.h"
#include "app/journeyentry/tests/AddTripTestSupport.h"
#include "app/widgets/CalendarViewController.h"
#include "app/widgets/SingleSelectBar.h"
#include "app/widgets/ZelInputView.h"
#include "ns/DateFormatter.h"
#include "ui/TableView.h"

namespace add_trip_steps_test {

using add_trip_testing::AddTripTest;

// ---- by e-ticket ----

TEST(ETicketNumber, TrimmedDashesRemovedThirteenAsciiDigitsOnly) {
    EXPECT_EQ(AddJourneyViewController::normalisedTicketNumber(" 880-2153-400021 \n"), "8802153400021");
    EXPECT_EQ(AddJourneyViewController::normalisedTicketNumber("8802153400021"), "8802153400021");
    // Each entry breaks a rule: nothing left after trimming, 12 digits, 14 digits, a blank inside
    // (only dashes are removed there), 13 full-width digits, a letter as the 13th character, and a
    // dash that leaves nothing.
    for (const char* bad : {"", "   ", "880215340002", "88021534000211", "880 2153400021", "８８０２１５３４０００２１",
                            "880215340002A", "-"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(AddJourneyViewController::normalisedTicketNumber(bad));
    }
}

TEST(ETicketReason, FirstWordThenTheOthersNumbered) {
    EXPECT_EQ(AddJourneyViewController::reasonText("不能添加"), "不能添加");
    // The blank separates the words: the first is the heading, and each later one gets a line with
    // its number and a closing newline. A single word, as above, gets no newline at all.
    EXPECT_EQ(AddJourneyViewController::reasonText("原因： 已使用"), "原因：\n1、已使用\n");
    EXPECT_EQ(AddJourneyViewController::reasonText("A B C"), "A\n1、B\n2、C\n");
}

class Steps : public AddTripTest {
protected:
    std::shared_ptr<AddJourneyViewController> eticket() {
        auto s = AddJourneyViewController::create();
        show(s);
        return s;
    }
    // Types a number and submits it. Alerts are closed first so that the one read afterwards
    // belongs to this reply. count is the total of ticket calls in the test so far, this one
    // included.
    void add(AddJourneyViewController& s, const char* typed, std::size_t count) {
        closeAlerts();
        s.ticketInputView()->textField()->setText(typed);
        s.buttonClick();
        waitFor("API_DETR_ADDFLIGHT", count);
    }
};

TEST_F(Steps, ABadNumberIsRefusedUnsent) {
    auto s = eticket();
    EXPECT_EQ(s->title(), "添加行程");
    EXPECT_TRUE(ui::testing::findViewWithText("添加记录"));
    // An empty field, 12 digits with dashes, and 13 digits with a blank inside: each must give the
    // format message and leave the typed text for the user to correct.
    for (const char* bad : {"", "880-2153-40002", "880 2153400021"}) {
        closeAlerts();
        s->ticketInputView()->textField()->setText(bad);
        s->buttonClick();
        EXPECT_EQ(alertText(), AddJourneyViewController::kFormatMessage) << bad;
        EXPECT_EQ(s->ticketInputView()->textField()->text(), bad);
    }
    settle();
    EXPECT_TRUE(posted("API_DETR_ADDFLIGHT").empty());
}

// The last digits of the ticket number select the reply. The three that offer a next step come
// first, then three that end in an alert and one that does nothing visible; where a new screen
// opened, it is popped before the next number is typed.
TEST_F(Steps, EachStatusOfTheTicketReplyHasItsRoute) {
    auto s = eticket();
    add(*s, " 880-2153-400021 ", 1);
    EXPECT_EQ(lastParams("API_DETR_ADDFLIGHT"), ns::Value::dictionary({{"tktnum", ns::Value("8802153400021")}}));
    auto dialog = frontAlert();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->message(), "行程提交成功，请等待审核");
    EXPECT_EQ(dialog->buttonTitleAtIndex(1), "继续添加");
    // Button 1 stays on this screen and empties the field for the next number; button 0 leads to
    // the list, as the next test shows.
    dialog->clickButtonAtIndex(1);
    settle();
    EXPECT_EQ(s->ticketInputView()->textField()->text(), "");

    add(*s, "999-2153456702 ", 2);
    auto second = top<AddSecondViewController>();
    ASSERT_TRUE(second);
    // The number that was sent, not the field's text.
    EXPECT_EQ(second->ticketNumber(), "9992153456702");
    EXPECT_EQ(second->contentLabel()->text(), "电子客票号   9992153456702");
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(s->ticketInputView()->textField()->text(), "");

    add(*s, "999-2153-456703", 3);
    auto third = top<AddThirdViewController>();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->ticketNumber(), "9992153456703");
    EXPECT_EQ(third->hintLabel()->text(), "该行程需要您输入航班号和航班日期");
    nav->popViewControllerAnimated(false);
    settle();

    add(*s, "9992153456704", 4);
    EXPECT_EQ(alertText(), "该客票暂不能添加：\n1、客票已使用\n2、非本人证件购票\n");
    add(*s, "9992153456705", 5);
    EXPECT_EQ(frontAlert()->title(), "添加行程失败");
    EXPECT_EQ(alertText(), "您可以\n1.检查是否已正确添加该形成护照或其他证件\n2.输入本人行程正确的票号     ");
    add(*s, "9992153456709", 6);
    EXPECT_EQ(alertText(), "客票查询失败，请稍后再试");
    add(*s, "9992153456700", 7);
    // add closed the alert of the previous number, so none now means this reply raised none.
    EXPECT_FALSE(frontAlert());
    EXPECT_EQ(nav->topViewController(), s);
}

TEST_F(Steps, ViewOpensTheAddingListWhoseBackReturnsHere) {
    auto s = eticket();
    add(*s, "8802153400021", 1);
    frontAlert()->clickButtonAtIndex(0);
    waitFor("API_ADDEDFLIGHT_LIST");
    auto list = top<JourneyAddingViewController>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), "添加记录");
    EXPECT_EQ(list->rows().size(), 6u);
    list->navBackButtonClicked();
    settle();
    EXPECT_EQ(nav->topViewController(), s);
}

TEST_F(Steps, OtherWaysReactOnTouchDown) {
    auto s = eticket();
    // The release is sent first because it must do nothing; after the touch-down another screen is
    // on top and the check could no longer be made.
    s->otherButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    settle();
    EXPECT_EQ(nav->topViewController(), s);
    s->otherButton()->sendActionsForControlEvents(ui::ControlEventTouchDown);
    settle();
    EXPECT_TRUE(top<AddFlightViewController>());
}

// ---- by flight number ----

class FlightStep : public AddTripTest {
protected:
    // Shows the step with a number typed and, unless withDate is false, a day chosen. The day goes
    // in through the calendar's callback, with a new calendar object as the sender, so no calendar
    // has to be opened.
    std::shared_ptr<AddFlightViewController> flight(const char* number, bool withDate = true) {
        auto s = AddFlightViewController::create();
        show(s);
        s->flightNo()->setText(number);
        if (withDate) s->calendarViewControllerDateDidChange(*CalendarViewController::create(), day());
        return s;
    }
    static ns::Date day() { return *ns::parseDate("2026-12-18", "yyyy-MM-dd"); }
    void next(AddFlightViewController& s, std::size_t count) {
        s.submmit();
        waitFor("API_FLIGHTSTATUS_SERCHBYCODEFORPNR", count);
    }
};

TEST_F(FlightStep, NumberAndDateAreAskedForBeforeAnythingIsSent) {
    auto s = flight("", false);
    // Both are missing here, and the number is asked for first; with a number typed the same
    // submit asks for the date.
    s->submmit();
    EXPECT_EQ(alertText(), "请输入航班号");
    closeAlerts();
    s->flightNo()->setText("MU5183");
    s->submmit();
    EXPECT_EQ(alertText(), "请选择时间");
    settle();
    EXPECT_TRUE(posted("API_FLIGHTSTATUS_SERCHBYCODEFORPNR").empty());
    s->calendarViewControllerDateDidChange(*CalendarViewController::create(), day());
    // One day takes several forms: 2026-12-18 shows as "2026/12/" and "18" in the bar and as
    // "20261218" in date1Str, while the next test finds "2026-12-18" in the request.
    EXPECT_EQ(s->dateSelectBar()->content(), "2026/12/");
    EXPECT_EQ(s->dateSelectBar()->subContent(), "18");
    EXPECT_EQ(s->date1Str(), "20261218");
    // Upper case, the trailing blank kept: the server judges the number.
    s->flightNo()->setText("mu583 ");
    next(*s, 1);
    EXPECT_EQ(lastParams("API_FLIGHTSTATUS_SERCHBYCODEFORPNR")["flightno"], ns::Value("MU583 "));
}

TEST_F(FlightStep, SeveralLegsOpenTheSheetAndTheFirstGoesOnUnturned) {
    auto s = flight("mu5183");
    next(*s, 1);
    EXPECT_EQ(lastParams("API_FLIGHTSTATUS_SERCHBYCODEFORPNR"),
              ns::Value::dictionary({{"flightno", ns::Value("MU5183")}, {"flightdate", ns::Value("2026-12-18")}}));
    ASSERT_TRUE(s->flyStatus_sheet());
    // The pickers passed in are new ones unrelated to the sheet, so the row count and title come
    // from the legs held by the screen. Rows count from 0: row 1 is the second of three legs.
    EXPECT_EQ(s->pickerViewNumberOfRowsInComponent(*ui::PickerView::create(), 0), 3);
    EXPECT_EQ(s->pickerViewTitleForRow(*ui::PickerView::create(), 1, 0), "长沙-昆明");
    EXPECT_EQ(s->selected_flystatus(), s->flystatus_arr().front());
    s->flyStatus_sheet()->done();
    settle();
    auto proof = top<AddFourthViewController>();
    ASSERT_TRUE(proof);
    EXPECT_EQ(proof->data(), ns::Value::dictionary({{"pflycode", ns::Value("MU5183")},
                                                    {"pairport1", ns::Value("SHA")},
                                                    {"pairport2", ns::Value("CSX")},
                                                    {"pplantime1", ns::Value("08:05")},
                                                    {"pplantime2", ns::Value("10:10")},
                                                    {"pdate1", ns::Value("2026-12-18")}}));
    // A turned picker hands over that leg.
    nav->popViewControllerAnimated(false);
    next(*s, 2);
    // Row 2 is the third leg. Its arrival KMG differs from the CSX of the first leg, so the check
    // fails if the turn is ignored.
    s->pickerViewDidSelectRow(*ui::PickerView::create(), 2, 0);
    s->flyStatus_sheet()->done();
    settle();
    EXPECT_EQ(top<AddFourthViewController>()->data()["pairport2"], ns::Value("KMG"));
}

TEST_F(FlightStep, EachStatusLeadsToItsStep) {
    struct Case {
        const char* number;
        const char* screen;
        bool withLeg;
    };
    // The flight number selects the reply and so the screen that must open. On the
    // booking-reference screen withLeg tells whether a flight record comes along: CA1501 brings
    // one, HU7601 does not.
    const Case cases[] = {
        {"CA1501", "AddPNRViewController", true},       {"HU7601", "AddPNRViewController", false},
        {"MU5101", "AddFourthViewController", true},    {"CA1831", "JourneyInputViewController", false},
        {"MU583", "JourneyInputViewController", false},
    };
    std::size_t count = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // Each case starts from the root with a new screen, but the call total runs on: the five
        // cases use 1 to 5 and the two refusals below 6 and 7.
        nav->popToRootViewControllerAnimated(false);
        auto s = flight(c.number);
        next(*s, ++count);
        // The class name is compared as text so that one table can cover three kinds of screen; a
        // mismatch ends the test here, before the checks by kind could be skipped unnoticed.
        ASSERT_EQ(nav->topViewController()->getClass().name(), c.screen);
        if (auto pnr = top<AddPNRViewController>()) {
            EXPECT_EQ(pnr->data(),
                      ns::Value::dictionary({{"pflycode", ns::Value(c.number)}, {"rdate", ns::Value("2026-12-18")}}));
            EXPECT_EQ(static_cast<bool>(pnr->flystatus()), c.withLeg);
            EXPECT_FALSE(pnr->ticketNumber()->empty());
            EXPECT_TRUE(pnr->contentLabel()->isHidden());
        }
        if (auto manual = top<JourneyInputViewController>()) {
            EXPECT_EQ(manual->data(),
                      ns::Value::dictionary({{"pflycode", ns::Value(c.number)}, {"rdate", ns::Value("2026-12-18")}}));
        }
    }
    nav->popToRootViewControllerAnimated(false);
    auto refused = flight("ZZ9999");
    next(*refused, ++count);
    EXPECT_EQ(alertText(), "未查询到您在该航班上的行程");
    closeAlerts();
    // A server refusal says the server's words, and the step stays.
    refused->flightNo()->setText("ERR62");
    next(*refused, ++count);
    EXPECT_EQ(alertText(), "暂无该航班的动态信息");
    closeAlerts();
    EXPECT_EQ(nav->topViewController(), refused);
}

// ---- by booking reference ----

TEST_F(Steps, BookingReferenceIsTrimmedSentAndRouted) {
    auto pnr = AddPNRViewController::create();
    pnr->setData(ns::Value::dictionary({{"pflycode", ns::Value("HU7601")}, {"rdate", ns::Value("2026-12-18")}}));
    pnr->setTicketNumber(std::string("880-2153400021"));
    show(pnr);
    pnr->orderInputView()->textField()->setText(" \n ");
    pnr->buttonClick();
    EXPECT_EQ(alertText(), "订单号不能为空，请输入正确的订单号");
    closeAlerts();

    pnr->orderInputView()->textField()->setText(" abc123\n");
    pnr->buttonClick();
    waitFor("API_PNR_ADDFLIGHT");
    // The order number is trimmed but keeps its lower case; the ticket number keeps its dash, and
    // flight and date come from the data set above.
    EXPECT_EQ(lastParams("API_PNR_ADDFLIGHT"), ns::Value::dictionary({{"tktnum", ns::Value("880-2153400021")},
                                                                      {"orderid", ns::Value("abc123")},
                                                                      {"flightno", ns::Value("HU7601")},
                                                                      {"flightdate", ns::Value("2026-12-18")}}));
    EXPECT_EQ(alertText(), "行程提交成功，请等待审核");
    closeAlerts();
    settle();

    pnr->orderInputView()->textField()->setText("WAIT00");
    pnr->buttonClick();
    waitFor("API_PNR_ADDFLIGHT", 2);
    // WAIT00 is answered without an alert; the earlier one was closed, so a front alert here would
    // come from this reply.
    EXPECT_FALSE(frontAlert());
    pnr->orderInputView()->textField()->setText("BADREF");
    pnr->buttonClick();
    waitFor("API_PNR_ADDFLIGHT", 3);
    EXPECT_EQ(alertText(), "订单号与航班不符");
    closeAlerts();
    pnr->orderInputView()->textField()->setText("ERRREF");
    pnr->buttonClick();
    waitFor("API_PNR_ADDFLIGHT", 4);
    EXPECT_EQ(alertText(), "订单查询失败，请稍后再试");
    closeAlerts();

    // Status 3 takes the manual route: this screen's own input without a flight record.
    pnr->orderInputView()->textField()->setText("MANUAL");
    pnr->buttonClick();
    waitFor("API_PNR_ADDFLIGHT", 5);
    auto manual = top<JourneyInputViewController>();
    ASSERT_TRUE(manual);
    EXPECT_EQ(manual->data(), pnr->data());
    EXPECT_FALSE(frontAlert());
}

TEST_F(Steps, TheManualRouteWithAFlightRecordOpensTheKnownFlightAtOnce) {
    auto pnr = AddPNRViewController::create();
    // The record has just three members; the other three must arrive as empty text, not be
    // missing, since the whole dictionary is compared.
    pnr->setFlystatus(FlightStatusInfoModel::createWithFlyStatusData(ns::Value::dictionary(
        {{"pflycode", ns::Value("CA1501")}, {"pairport1", ns::Value("PEK")}, {"pplantime1", ns::Value("08:00")}})));
    show(pnr);
    auto button = std::dynamic_pointer_cast<ui::Button>(ui::testing::findViewWithText("人工审核方式添加"));
    ASSERT_TRUE(button);
    // The button reacts to the touch-down, and no call is waited for: with a flight record at hand
    // the next screen opens directly.
    button->sendActionsForControlEvents(ui::ControlEventTouchDown);
    settle();
    auto proof = top<AddFourthViewController>();
    ASSERT_TRUE(proof);
    EXPECT_EQ(proof->data(), ns::Value::dictionary({{"pflycode", ns::Value("CA1501")},
                                                    {"pairport1", ns::Value("PEK")},
                                                    {"pairport2", ns::Value("")},
                                                    {"pplantime1", ns::Value("08:00")},
                                                    {"pplantime2", ns::Value("")},
                                                    {"pdate1", ns::Value("")}}));
}

// ---- order number after an e-ticket ----

TEST_F(Steps, OrderNumberOfATicketIsSentWithTheNumber) {
    auto second = AddSecondViewController::create();
    second->setTicketNumber("9992153456702");
    show(second);
    second->orderInputView()->textField()->setText("  ");
    second->buttonClick();
    EXPECT_EQ(alertText(), "订单号不能为空，请输入正确的订单号");
    struct Case {
        const char* order;
        const char* message;
    };
    // The order number selects the reply. The empty message for WAIT00 expects no alert text,
    // which can hold only because the alert of the case before is closed first.
    const Case cases[] = {{" ABC123 ", "行程提交成功，请等待审核"},
                          {"WAIT00", ""},
                          {"BADREF", "订单号与客票不符"},
                          {"ERRREF", "订单查询失败，请稍后再试"}};
    std::size_t count = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        closeAlerts();
        second->orderInputView()->textField()->setText(c.order);
        second->buttonClick();
        waitFor("API_WEB_ADDFLIGHT", ++count);
        EXPECT_EQ(alertText(), c.message);
    }
    EXPECT_EQ(posted("API_WEB_ADDFLIGHT").front().envelope["rparams"],
              ns::Value::dictionary({{"tktnum", ns::Value("9992153456702")}, {"orderid", ns::Value("ABC123")}}));
}

// ---- flight after an e-ticket ----

class ThirdStep : public AddTripTest {
protected:
    std::shared_ptr<AddThirdViewController> third(const char* ticket, const char* number) {
        auto s = AddThirdViewController::create();
        s->setData(ns::Value(ticket));
        show(s);
        s->flightNo()->setText(number);
        s->calendarViewControllerDateDidChange(*CalendarViewController::create(),
                                               *ns::parseDate("2026-12-18", "yyyy-MM-dd"));
        return s;
    }
    void next(AddThirdViewController& s, std::size_t count) {
        closeAlerts();
        s.submmit();
        waitFor("API_FLIGHTSTATUS_SERCHBYCODEFORMAKEUP", count);
    }
};

TEST_F(ThirdStep, FlightsCodesAndNothingFoundEachGoTheirWay) {
    auto s = third("9992153456703", " mu5183");
    EXPECT_FALSE(s->contentLabel()->isHidden());
    next(*s, 1);
    // Upper case with the leading blank kept; a flight the server does not know.
    EXPECT_EQ(lastParams("API_FLIGHTSTATUS_SERCHBYCODEFORMAKEUP"),
              ns::Value::dictionary({{"rflycode", ns::Value(" MU5183")},
                                     {"rdate", ns::Value("20261218")},
                                     {"rstartcity", ns::Value("")},
                                     {"rendcity", ns::Value("")}}));
    EXPECT_EQ(alertText(), "未查询到该航班");
    s->flightNo()->setText("mu5183");
    next(*s, 2);
    ASSERT_TRUE(s->flightSheet());
    EXPECT_EQ(s->flystatus_arr().size(), 3u);
    s->flightSheet()->done();
    settle();
    auto proof = top<AddFourthViewController>();
    ASSERT_TRUE(proof);
    EXPECT_EQ(proof->data()["ticketnum"], ns::Value("9992153456703"));
    // Here the record holds the airport's name where the search by flight number gave the code
    // SHA, and the view shows it as it is.
    EXPECT_EQ(proof->data()["pairport1"], ns::Value("上海虹桥"));
    EXPECT_EQ(proof->flightView()->startAirportLabel()->text(), "上海虹桥");
    EXPECT_FALSE(proof->flightView()->endAirportLabel()->text().empty());
    nav->popViewControllerAnimated(false);

    s->flightNo()->setText("CA1501");
    next(*s, 3);
    EXPECT_TRUE(top<AddFourthViewController>());
    nav->popViewControllerAnimated(false);

    for (const char* manualOnes : {"HU7605", "CZ3999"}) {
        s->flightNo()->setText(manualOnes);
        // The total is worked out from the calls already posted: 3 so far, so the two numbers wait
        // for 4 and 5, and the searches after the loop for 6, 7 and 8.
        next(*s, posted("API_FLIGHTSTATUS_SERCHBYCODEFORMAKEUP").size() + 1);
        auto manual = top<JourneyInputViewController>();
        ASSERT_TRUE(manual) << manualOnes;
        EXPECT_EQ(manual->data(), ns::Value::dictionary({{"ticketnum", ns::Value("9992153456703")},
                                                         {"pflycode", ns::Value(manualOnes)},
                                                         {"rdate", ns::Value("2026-12-18")}}));
        nav->popViewControllerAnimated(false);
    }

    s->flightNo()->setText("ZZ1");
    next(*s, 6);
    EXPECT_EQ(alertText(), "未查询到该航班");

    s->flightNo()->setText("MU51");
    next(*s, 7);
    auto chooser = top<ChooseFlightViewController>();
    ASSERT_TRUE(chooser);
    // A partial number finds several flights and opens a chooser. The first entry has other text
    // before the number, the second is the bare number, so both forms are covered.
    ASSERT_EQ(chooser->dataArray.size(), 2u);
    EXPECT_TRUE(ns::hasSuffix(chooser->dataArray[0], " MU5101"));
    EXPECT_NE(chooser->dataArray[0], "MU5101");
    EXPECT_EQ(chooser->dataArray[1], "XY5102");
    nav->popViewControllerAnimated(false);
    // The chooser's answer is passed in by hand. From an entry with a name in front only the
    // number is kept, in upper case, and a new search goes out without another submit.
    s->didSelectFlight(" 东方航空 mu5101 ");
    waitFor("API_FLIGHTSTATUS_SERCHBYCODEFORMAKEUP", 8);
    EXPECT_EQ(lastParams("API_FLIGHTSTATUS_SERCHBYCODEFORMAKEUP")["rflycode"], ns::Value("MU5101"));
    EXPECT_TRUE(top<AddFourthViewController>());
}

TEST_F(ThirdStep, WithoutAChosenDateItAsks) {
    auto s = AddThirdViewController::create();
    s->setData(ns::Value("--"));
    show(s);
    EXPECT_TRUE(s->contentLabel()->isHidden());
    EXPECT_EQ(s->hintLabel()->text(), "请确认航班信息");
    s->flightNo()->setText("MU5183");
    s->submmit();
    EXPECT_EQ(alertText(), "请选择时间");
}

// ---- the list of trips being added ----

TEST(AddingRow, EachStatusHasItsTextAndCardAndAReusedCellForgetsTheLast) {
    // One cell goes through all the rows, as a table would reuse it, so anything left over from
    // the row before shows up.
    auto cell = JourneyAddingTableViewCell::create();
    cell->initWithStyle(ui::TableViewCellStyle::Default, "row");
    struct Case {
        ns::Value status;
        const char* text;
        const char* background;
        bool button;
    };
    // The order matters: status 2, the only one with the button, comes first and again after three
    // rows without it, so the button has to be hidden and then shown again. Statuses 2 and 4 take
    // the first background, and 5 and -1 get no text and no button.
    const Case cases[] = {
        {ns::Value(2), "需补充行程信息", "AddingJourneyCell_bg1", true},
        {ns::Value(0), "添加中", "AddingJourneyCell_bg2", false},
        {ns::Value(4), "审核失败", "AddingJourneyCell_bg1", false},
        {ns::Value(1), "已补录", "AddingJourneyCell_bg2", false},
        {ns::Value(2), "需补充行程信息", "AddingJourneyCell_bg1", true},
        {ns::Value(5), "", "AddingJourneyCell_bg2", false},
        {ns::Value(3), "审核中", "AddingJourneyCell_bg2", false},
        {ns::Value(-1), "", "AddingJourneyCell_bg2", false},
        {ns::Value(), "添加中", "AddingJourneyCell_bg2", false},
    };
    for (const auto& c : cases) {
        ns::Value row =
            ns::Value::dictionary({{"tktnum", ns::Value("880-2153400021")}, {"createtime", ns::Value("t")}});
        // The last case has no status member at all and must read like status 0.
        if (c.status.exists()) row.set("status", c.status);
        cell->setObject(row);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cell->statusLabel()->text(), c.text);
        EXPECT_EQ(cell->backgroundName(), c.background);
        EXPECT_EQ(!cell->checkButton()->isHidden(), c.button);
        EXPECT_EQ(cell->ticketLabel()->text(), "880-2153400021");
    }
    // With "--" for a ticket the label falls back to two parts joined by a blank, each replaced by
    // "-" when absent: first "MU5183 -", then "- -".
    cell->setObject(ns::Value::dictionary({{"tktnum", ns::Value("--")}, {"flightno", ns::Value("MU5183")}}));
    EXPECT_EQ(cell->ticketLabel()->text(), "MU5183 -");
    cell->setObject(ns::Value::dictionary({{"tktnum", ns::Value("--")}}));
    EXPECT_EQ(cell->ticketLabel()->text(), "- -");
}

TEST_F(Steps, TheListReloadsOnEveryAppearanceAndOnlyANeedyTripOpens) {
    auto list = JourneyAddingViewController::create();
    show(list);
    waitFor("API_ADDEDFLIGHT_LIST");
    ASSERT_EQ(list->rows().size(), 6u);
    auto cells = ui::testing::findViewsOfClass("JourneyAddingTableViewCell", list->view().get());
    ASSERT_FALSE(cells.empty());

    list->openItem(list->rows()[0]);  // status 3
    settle();
    EXPECT_EQ(nav->topViewController(), list);
    // The status-2 row's own button.
    std::shared_ptr<JourneyAddingTableViewCell> needy;
    // Searches the cells for one with a visible button; if none has it, needy stays null and the
    // assertion ends the test.
    for (const auto& v : cells)
        if (auto c = std::dynamic_pointer_cast<JourneyAddingTableViewCell>(v); c && !c->checkButton()->isHidden())
            needy = c;
    ASSERT_TRUE(needy);
    // The tag is the row index, so 1 stands for rows()[1], whose date is compared below.
    EXPECT_EQ(needy->checkButton()->tag(), 1);
    needy->checkButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    settle();
    auto third = top<AddThirdViewController>();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->ticketNumber(), "--");
    EXPECT_EQ(third->hintLabel()->text(), "请确认航班信息");
    EXPECT_TRUE(third->contentLabel()->isHidden());
    EXPECT_EQ(third->flightNo()->text(), "MU5183");
    EXPECT_EQ(third->date1String(), list->rows()[1]["flightdate"].stringValue());
    EXPECT_FALSE(third->date1()->text().empty());

    nav->popViewControllerAnimated(false);
    settle();
    waitFor("API_ADDEDFLIGHT_LIST", 2);

    // An empty list keeps the rows.
    logIn("SID10087");
    // A blank screen is pushed and popped so that the list appears once more and asks again under
    // the new login; the reply must not replace the six rows.
    nav->pushViewController(ui::ViewController::create(), false);
    nav->popViewControllerAnimated(false);
    settle();
    waitFor("API_ADDEDFLIGHT_LIST", 3);
    EXPECT_EQ(list->rows().size(), 6u);
}

}  // namespace add_trip_steps_test
