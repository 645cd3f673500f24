// The verifications against the sample back end: the menu, the trip form
// (input checks, login, choice of numbers and legs, refusals), the verdict
// (colours, official numbers, dialling), the e-ticket and receipt checks with
// their histories, and the flight certificate (support, mail, receipt tab,
// guide, keyboard observers) with the scanned certificate's card.
#include "MonitorTestSupport.h"

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/TravelInfo.h"
#include "app/checkin/PassengerInfo.h"
#include "app/flightsearch/ChooseFlightViewController.h"
#include "app/flightsearch/MultistageFlightListViewController.h"
#include "app/flightsearch/SearchHistory.h"
#include "app/profile/UserInfo.h"
#include "app/storage/ZelCache.h"
#include "app/testing/OddReplies.h"
#include "app/ticket_monitor/FlightInfoForVerifier.h"
#include "app/ticket_monitor/MonitorCalls.h"
#include "app/ticket_monitor/TicketCertificateSubmitViewController.h"
#include "app/ticket_monitor/TicketCertificateViewController.h"
#include "app/ticket_monitor/VerifierJourneyController.h"
#include "app/ticket_monitor/VerifierJourneyResultController.h"
#include "app/ticket_monitor/VerifierTicketViewController.h"
#include "app/ticket_monitor/verifierServiceController.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/StringDrawing.h"

namespace verification_test {

using namespace monitor_testing;

class VerificationTest : public TicketTest {
protected:
    // The base set-up runs first, then the screen is fixed at 375 by 667, so tests start from one
    // known layout size. A test that needs another size calls useScreen again before it creates
    // its screen.
    void SetUp() override {
        TicketTest::SetUp();
        useScreen(375, 667);
    }
    // Puts a user straight into the shared cache, so the later searches count as logged in without
    // any login call. Tests that skip it exercise the logged-out path.
    static void logIn() {
        auto user = UserInfo::create();
        user->sid = "SID-10086";
        user->userName = "xiaozhou";
        ZelCache::sharedCache()->_setUserInfo(user);
    }
    // Wraps pdata in the reply envelope with perrcode 0 and an empty message, so a screen can be
    // handed a successful trip reply without a call being made.
    static ns::Value tripReply(const ns::Value& pdata) {
        return ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", 0}, {"perrmsg", ""}, {"pdata", pdata}})}});
    }
    // Builds n official numbers counted from 1: tels(3) gives 客服1 with 95581 up to 客服3 with 95583.
    // The verdict test looks for these exact strings, so both must change together.
    static ns::Value tels(int n) {
        ns::Array out;
        for (int i = 1; i <= n; ++i)
            out.push_back(ns::Value::dictionary({{"C_TELNAME", "客服" + std::to_string(i)}, {"C_TEL", "9558" + std::to_string(i)}}));
        return ns::Value(out);
    }
    // Builds the verdict screen from a canned reply and the flight number alone. Both values are
    // set by key before the push, so the screen has them when it appears.
    std::shared_ptr<VerifierJourneyResultController> verdict(const ns::Value& pdata, const std::string& flightNo = "CA1501") {
        auto screen = VerifierJourneyResultController::create();
        auto flight = FlightStatusInfoModel::create();
        flight->setFlightNo(ns::Value(flightNo));
        screen->setValueForKey("flightInfoModel", ns::Value(std::static_pointer_cast<ns::Object>(flight)));
        screen->setValueForKey("dataValidTrip", tripReply(pdata));
        push(screen);
        return screen;
    }
    // Opens a new trip form, types the number and runs the search to its end. The form is returned
    // even when the search has put another screen on top, so callers ask top() or topClass() for
    // the outcome.
    std::shared_ptr<VerifierJourneyController> tripForm(const std::string& number) {
        auto form = VerifierJourneyController::create();
        push(form);
        form->flightNo()->setText(number);
        form->searchByFlyNo();
        settle();
        return form;
    }
    static ns::Array history(const char* file) { return searchHistory::read(file); }
};

// Each row is selected through the delegate call and must open a screen with the row's own title.
// The pop back to the menu is not animated, so the next row starts from a settled stack.
TEST_F(VerificationTest, TheMenuOpensTheThreeChecks) {
    auto menu = verifierServiceController::create();
    push(menu);
    EXPECT_EQ(menu->title(), "验真服务");
    EXPECT_EQ(menu->tableViewNumberOfRowsInSection(*menu->tableView(), 0), 3);
    const std::pair<long, std::string> rows[] = {{0, "机票验真"}, {1, "行程验真"}, {2, "行程单验真"}};
    for (const auto& [row, title] : rows) {
        menu->tableViewDidSelectRowAtIndexPath(*menu->tableView(), {0, row});
        settle();
        EXPECT_EQ(top()->title(), title);
        nav->popViewControllerAnimated(false);
        settle();
    }
}

// The bar turns 479dfc only when auth and mytrip are both true; either one false gives fc6120. The
// count of official numbers decides what the phone button does: one asks at once, three offer a
// list, none does nothing.
TEST_F(VerificationTest, VerdictColoursAndNumbers) {
    struct Case {
        bool auth, mytrip;
        int tels;
        std::string bar;
        bool decoration;
    } cases[] = {{true, true, 1, "479dfc", true}, {true, false, 3, "fc6120", true}, {false, true, 0, "fc6120", false}};
    for (const auto& c : cases) {
        // The count of numbers differs in all three cases, so it is enough to name the failing
        // one.
        SCOPED_TRACE(c.tels);
        ns::Value pdata = ns::Value::dictionary({{"auth", c.auth}, {"mytrip", c.mytrip}, {"prompt", "行程真实有效"},
                                                 {"airName", "中国国际航空"}, {"airNameEn", "Air China"}});
        // With no numbers the key is left out of the reply altogether, so the last case covers a
        // missing list and not an empty one.
        if (c.tels) pdata.set("hotTels", tels(c.tels));
        auto screen = verdict(pdata);
        EXPECT_EQ(screen->card()->tipLabel()->backgroundColor(), qorinColor::hexColor(c.bar));
        EXPECT_EQ(screen->card()->tipLabel()->text(), "行程真实有效");
        // The reply holds airline names but no code: CA is taken from the front of the flight
        // number CA1501.
        EXPECT_TRUE(ui::testing::findViewWithText("IATA:CA"));
        EXPECT_EQ(bool(ui::testing::findViewWithText("95581")), c.tels > 0);
        tap(screen->phoneButton());
        if (c.tels == 1) {
            EXPECT_EQ(alertText(), "95581");
            answerAlert("确定");
            EXPECT_EQ(ui::Application::sharedApplication()->openedSystemURLs().back(), "tel://95581");
        } else if (c.tels == 3) {
            // A list row joins name and number with a blank. Tapping the third row must lead to
            // its own number, 95583, which would fail if the list always took the first.
            auto third = ui::testing::findViewWithText("客服3 95583");
            ASSERT_TRUE(third);
            tap(third);
            EXPECT_EQ(alertText(), "95583");
            answerAlert("取消");
        } else {
            EXPECT_FALSE(frontAlert());
        }
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

// "CA" has nothing after the two letters, so it is not read as an airline code: the label ends at
// the colon and no airline icon is set.
TEST_F(VerificationTest, AShortFlightNumberHasNoAirlineCode) {
    auto screen = verdict(ns::Value::dictionary({{"auth", true}, {"mytrip", true}}), "CA");
    EXPECT_TRUE(ui::testing::findViewWithText("IATA:"));
    EXPECT_FALSE(screen->card()->airCompanyIcon()->image());
}

// The order matters, as the counts run through the whole test: a good number while logged out,
// then blanks while logged in, must both leave call 59 unsent before the last search sends it.
TEST_F(VerificationTest, TripFormChecksAndLogin) {
    tripForm("CA1501");
    // The number is valid, so only the missing user can have held the call back.
    EXPECT_EQ(count(59), 0u);
    logIn();
    // Blanks alone count as no number: the form asks for one and sends nothing, even though a user
    // is now logged in.
    tripForm("   ");
    EXPECT_EQ(alertText(), "请输入航班号");
    EXPECT_EQ(count(59), 0u);
    dismissAlerts();
    // Lower case and blanks around: sent upper case and trimmed, then verified at once.
    auto form = tripForm(" ca1501 ");
    EXPECT_EQ(sent(59).back()["flightNo"], ns::Value("CA1501"));
    EXPECT_EQ(sent(59).back()["deptFlightDate"].stringValue(), form->date1String());
    ASSERT_EQ(count(95), 1u);
    // The expected flightDate is read back from the request itself, so this pins the four keys and
    // the other three values, whatever day the test runs. The airports were not typed; they join
    // the request between the search and the verification.
    EXPECT_EQ(sent(95).back(), ns::Value::dictionary({{"adept", "PEK"}, {"adest", "SHA"}, {"flightNo", "CA1501"},
                                                      {"flightDate", sent(95).back()["flightDate"]}}));
    EXPECT_EQ(topClass(), "VerifierJourneyResultController");
}

// The tips show whole, 15 under their heading, and the form scrolls to their
// foot where the screen is too short for them.
TEST_F(VerificationTest, TripFormTipsShowWhole) {
    for (auto [w, h] : {std::pair{320.0, 568.0}, std::pair{375.0, 667.0}}) {
        SCOPED_TRACE(w);
        // Set before the form is created, so that the form is laid out for this size and not for
        // the one from SetUp.
        useScreen(w, h);
        auto form = VerifierJourneyController::create();
        push(form);
        settle();
        auto tips = std::dynamic_pointer_cast<ui::Label>(ui::testing::findViewWithText(
            "当您收到航班取消，客票改签等通知短信或电话时，为防止受骗，请使用行程验真功能，获取航班实时动态，最新行程状态以及官方认证客服号码，"
            "有任何疑问请通过云翼认证的官方客服号码进行业务咨询。"));
        ASSERT_TRUE(tips);
        // The text is measured again in the label's own box: if the box were too small in either
        // direction, the measurement would report it as truncated.
        const cg::Size room = tips->bounds().size;
        EXPECT_FALSE(ui::measureText(tips->attributedText(), room.width, room.height).truncated);
        auto heading = ui::testing::findViewWithText("小贴士");
        ASSERT_TRUE(heading);
        // The gap is 15 on a 375 wide screen and is scaled for the other width, hence length375
        // rather than a plain 15.
        EXPECT_NEAR(tips->frame().minY() - heading->frame().maxY(), ZelScreenMetrics::length375(15), 1e-6);
        const auto& scroller = form->formScroller();
        // The foot of the tips is converted into the scroller's coordinates, because the label's
        // own frame is relative to its parent and could not be compared with the content height.
        const cg::Rect inScroller = tips->convertRectToView(tips->bounds(), scroller.get());
        EXPECT_LE(inScroller.maxY(), scroller->contentSize().height);
        nav->popViewControllerAnimated(false);
        settle();
    }
}

// One form is taken through the four ways a search can end without going straight to a verdict: a
// choice of flights, a choice of legs, and two refusals. After the first two the form is brought
// back to the top before the next number is typed.
TEST_F(VerificationTest, TripFormChoicesAndRefusals) {
    logIn();
    auto form = tripForm("CA15");
    auto chooser = std::dynamic_pointer_cast<ChooseFlightViewController>(top());
    ASSERT_TRUE(chooser);
    // "CA15" is only the beginning of a number, so the form offers the flights that match it. Each
    // entry is the airline's name, a blank and the full number.
    EXPECT_EQ(chooser->dataArray, (std::vector<std::string>{"中国国航 CA1501", "中国国航 CA1515", "中国国航 CA1519"}));
    nav->popViewControllerAnimated(false);
    // The choice is passed to the form directly, after the chooser has been popped by hand. The
    // form must drop the airline's name: "中国国航 CA1501" goes out as CA1501.
    form->didSelectFlight("中国国航 CA1501");
    settle();
    EXPECT_EQ(sent(59).back()["flightNo"], ns::Value("CA1501"));
    EXPECT_EQ(topClass(), "VerifierJourneyResultController");
    nav->popToViewController(form, false);
    settle();

    // This flight has several legs, so the form opens the leg list first. The list must get
    // viewType 1 and the date chosen on the form.
    form->flightNo()->setText("MU5183");
    form->searchByFlyNo();
    settle();
    auto legs = std::dynamic_pointer_cast<MultistageFlightListViewController>(top());
    ASSERT_TRUE(legs);
    EXPECT_EQ(legs->viewType, 1);
    EXPECT_EQ(legs->searchDate, form->date1String());
    nav->popToViewController(form, false);
    settle();

    // The two refusals are told apart by the alert's title: ZZ0000 gives 航班动态, MU5101 gives 提示
    // with a text about the trip. After both of them the form is still the top screen.
    form->flightNo()->setText("ZZ0000");
    form->searchByFlyNo();
    settle();
    EXPECT_EQ(frontAlert()->title(), "航班动态");
    dismissAlerts();
    form->flightNo()->setText("MU5101");
    form->searchByFlyNo();
    settle();
    EXPECT_EQ(frontAlert()->title(), "提示");
    EXPECT_EQ(alertText(), "未找到该行程，请核对航班信息");
    EXPECT_EQ(top(), form);
}

// One class serves two checks. Plain create() makes the receipt check with a single row, a right
// bar button and the query button 86 below the table; createWithStyle(true) makes the e-ticket
// check with no right button and a gap of 80.
TEST_F(VerificationTest, TicketCheckModes) {
    auto itinerary = VerifierTicketViewController::create();
    push(itinerary);
    EXPECT_EQ(itinerary->title(), "行程单验真");
    EXPECT_EQ(itinerary->tableViewNumberOfRowsInSection(*itinerary->tableView(), 0), 1);
    EXPECT_TRUE(itinerary->navigationItem()->rightBarButtonItem());
    EXPECT_DOUBLE_EQ(itinerary->queryButton()->frame().minY(), itinerary->tableView()->frame().maxY() + 86);
    // The receipt scanner.
    tap(itinerary->scanButton());
    EXPECT_EQ(topClass(), "ScanOneDViewController");
    EXPECT_EQ(top()->title(), "行程单验真");
    nav->popToRootViewControllerAnimated(false);
    settle();
    auto ticket = VerifierTicketViewController::createWithStyle(true);
    push(ticket);
    EXPECT_EQ(ticket->title(), "机票验真");
    EXPECT_FALSE(ticket->navigationItem()->rightBarButtonItem());
    EXPECT_DOUBLE_EQ(ticket->queryButton()->frame().minY(), ticket->tableView()->frame().maxY() + 80);
}

// Follows the e-ticket check from an input refused on the spot, through repeated queries, to the
// result screen, and shows what each leaves in the history file.
TEST_F(VerificationTest, TicketQueriesAndHistories) {
    auto screen = VerifierTicketViewController::createWithStyle(true);
    push(screen);
    screen->guestName()->setText("  ");
    screen->ticketNo()->setText("999-2153456789");
    screen->verifierTicket();
    // A name of blanks counts as missing although the ticket number is good. The refusal comes
    // before both the call and the history, so neither may show a trace.
    EXPECT_EQ(alertText(), "请输入姓名和电子客票号");
    EXPECT_EQ(count(90), 0u);
    EXPECT_TRUE(history(VerifierTicketViewController::kTicketHistoryFile).empty());
    dismissAlerts();
    // Runs one full query and returns to the form, whatever the query opened, so that queries can
    // follow each other on the same screen.
    auto query = [&](const std::string& name, const std::string& number) {
        screen->guestName()->setText(name);
        screen->ticketNo()->setText(number);
        screen->verifierTicket();
        settle();
        dismissAlerts();
        nav->popToViewController(screen, false);
        settle();
    };
    // The leading blank is sent as typed, whereas the trip form trims its number. It also makes
    // this a different entry from the same number without the blank.
    query("旅客小周", " 999-2153456789");
    EXPECT_EQ(sent(90).back()["retkcode"], ns::Value(" 999-2153456789"));
    EXPECT_EQ(alertText(), "");
    query("旅客小周", "999-2153456789");
    query("旅客小王", "999-2153456789");
    query("旅客小周", "999-2153456789");
    const auto list = history(VerifierTicketViewController::kTicketHistoryFile);
    // Four queries leave three entries, newest last. The fourth repeats the second, so the older
    // copy goes and the pair moves to the end: the number with the blank, then 旅客小王, then 旅客小周
    // with the plain number.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1]["guestName"], ns::Value("旅客小王"));
    EXPECT_EQ(list[2]["guestName"], ns::Value("旅客小周"));
    EXPECT_EQ(list[2]["ticketNo"], ns::Value("999-2153456789"));
    // The two checks keep their histories in separate files; the receipt test makes the same check
    // the other way round.
    EXPECT_TRUE(history(VerifierTicketViewController::kItineraryHistoryFile).empty());

    // Written out without the helper, because query() pops the result screen that is to be
    // examined here.
    screen->guestName()->setText("旅客小周");
    screen->ticketNo()->setText("999-2153456789");
    screen->verifierTicket();
    settle();
    EXPECT_EQ(topClass(), "MyFlightJourneyTicketViewController");
    EXPECT_EQ(top()->title(), "电子客票信息");
}

// A refused receipt number still enters the history: 0000000000 and 8840012345 together make the
// two entries expected at the end.
TEST_F(VerificationTest, ReceiptQueriesAndRefusalTitle) {
    auto screen = VerifierTicketViewController::create();
    push(screen);
    screen->itineraryNo()->setText("0000000000");
    screen->verifierItinerary();
    settle();
    EXPECT_EQ(frontAlert()->title(), "客票验真");
    // A receipt number is sent with qtype 2. The receipt tab of the flight certificate uses the
    // same call with qtype 1 and a ticket number.
    EXPECT_EQ(sent(91).back(), ns::Value::dictionary({{"qtype", "2"}, {"queryNo", "0000000000"}}));
    dismissAlerts();
    screen->itineraryNo()->setText("8840012345");
    screen->verifierItinerary();
    settle();
    EXPECT_EQ(top()->title(), "行程单信息");
    EXPECT_EQ(history(VerifierTicketViewController::kItineraryHistoryFile).size(), 2u);
    EXPECT_TRUE(history(VerifierTicketViewController::kTicketHistoryFile).empty());
}

// Adds a way to open the flight certificate for a flown segment in which only the ticket number
// varies. The sample back end answers by that number: 784-2153401234 is supported, 999-2153456789
// is refused with a reason and 781-2153398765 without one.
class CertificateTest : public VerificationTest {
protected:
    std::shared_ptr<TicketCertificateSubmitViewController> open(const std::string& ticket) {
        auto segment = PassengerInfo::create();
        segment->tktNum = ticket;
        segment->coupon = std::string("1");
        segment->flightDate = std::string("2026-11-17");
        segment->tktStatus = std::string("USED/FLOWN");
        auto screen = TicketCertificateSubmitViewController::create();
        screen->setValueForKey("passengerInfo", ns::Value(std::static_pointer_cast<ns::Object>(segment)));
        nav->pushViewController(screen, false);
        ui::testing::advance(0.3);
        settle();
        return screen;
    }
};

// The mail field stays disabled until a reply says the segment is supported. The test goes through
// no reply, support, a mail that succeeds, one that fails, and the two kinds of refusal.
TEST_F(CertificateTest, SupportDecidesTheForm) {
    // A failed reply leaves the form waiting, disabled.
    useClosedPort();
    auto failed = open("784-2153401234");
    EXPECT_FALSE(failed->emailTextField()->isEnabled());
    EXPECT_FALSE(failed->sendButton()->isEnabled());
    EXPECT_EQ(failed->contentLabel()->text(), TicketCertificateSubmitViewController::kSupportedText);
    // The back end is restored before the next screen opens, since the screen asks about support
    // as it opens.
    useBackend();
    nav->popToRootViewControllerAnimated(false);
    settle();
    auto waiting = open("784-2153401234");
    EXPECT_TRUE(waiting->emailTextField()->isEnabled());
    EXPECT_EQ(waiting->contentLabel()->text(), TicketCertificateSubmitViewController::kSupportedText);
    // The box holds the whole text, so its last line (the guide's link) is shown.
    const auto& label = *waiting->contentLabel();
    // Half a point of slack lets a rounded height pass, while a missing line would still fail.
    EXPECT_GE(label.frame().size.height,
              ticket_monitor::textHeight(label.text(), label.font(), label.frame().size.width) - 0.5);
    EXPECT_LT(label.frame().maxY(), waiting->emailTextField()->frame().minY());
    // The segment's fields go out under the call's own names: tktNum becomes tktNo, the others
    // keep theirs.
    EXPECT_EQ(sent(93).back(), ns::Value::dictionary({{"tktNo", "784-2153401234"}, {"coupon", "1"},
                                                      {"flightDate", "2026-11-17"}, {"tktStatus", "USED/FLOWN"}}));
    // The reply's ticket and coupon go with the mail; a double tap sends one.
    waiting->emailTextField()->setText("x@example.info");
    waiting->sendEmail();
    waiting->sendEmail();
    settle();
    settle();
    ASSERT_EQ(count(94), 1u);
    // The segment was opened with coupon 1, so the 2 here can only come from the support reply.
    EXPECT_EQ(sent(94).back(), ns::Value::dictionary({{"tktNo", "784-2153401234"}, {"coupon", "2"}, {"email", "x@example.info"}}));
    EXPECT_EQ(frontAlert()->title(), "发送成功");
    EXPECT_EQ(waiting->emailTextField()->text(), "");
    dismissAlerts();
    // The sample back end fails mail to this address. It passes the form's own check, so the call
    // is made and the failure comes from the reply.
    waiting->emailTextField()->setText("xiaozhou@fail.example");
    waiting->sendEmail();
    settle();
    settle();
    EXPECT_EQ(frontAlert()->title(), "发送失败");
    nav->popToRootViewControllerAnimated(false);
    settle();

    auto refused = open("999-2153456789");
    EXPECT_FALSE(refused->emailTextField()->isEnabled());
    const std::string text = refused->contentLabel()->text();
    // The server's reason is placed inside the form's own sentence. A refusal without a reason, as
    // for the ticket below, shows the fixed refusal text instead.
    EXPECT_NE(text.find("您当前的行程不支持获取，原因为：行程尚未结束"), std::string::npos);
    nav->popToRootViewControllerAnimated(false);
    settle();
    auto plain = open("781-2153398765");
    EXPECT_EQ(plain->contentLabel()->text(), TicketCertificateSubmitViewController::kRefusalText);
}

// A mail counts as sent only on a reply that succeeds and whose mail service
// says 0: anything else keeps the address and says why.
TEST_F(CertificateTest, AMailIsSentOnlyWhenTheReplySaysSo) {
    auto screen = open("784-2153401234");
    const app_testing::CallCatcher catcher;
    // The odd replies are derived from a good one with errorCode 0, and a well-formed refusal with
    // code 9999 is added. They go straight into sendEmailSuccess, so no call is needed.
    auto cases = app_testing::oddReplies(catcher.envelope(ns::Value::dictionary({{"errorCode", 0}, {"errorMsg", ""}})));
    cases.push_back({"refused", catcher.envelope(ns::Value(), 9999, "拒绝")});
    for (const auto& [what, reply] : cases) {
        // The address is typed anew for each reply, so one that wrongly cleared the field cannot
        // make the next case fail too.
        screen->emailTextField()->setText("x@example.info");
        screen->sendEmailSuccess(reply);
        ASSERT_TRUE(frontAlert()) << what;
        EXPECT_NE(frontAlert()->title(), "发送成功") << what;
        EXPECT_EQ(screen->emailTextField()->text(), "x@example.info") << what;
        dismissAlerts();
    }
}

// The last part of the domain needs more than one letter, so example.c fails while Y.COM passes in
// upper case. A missing dot, an empty name before the @ and a blank inside also fail. The form
// applies the rule before call 94.
TEST_F(CertificateTest, AddressRule) {
    const std::pair<const char*, bool> cases[] = {
        {"user@example.com", true},  {"x@example.info", true}, {"X@Y.COM", true},    {"a.b@mail.example.cn", true},
        {"user@example.c", false},   {"user@example", false},  {"@example.com", false}, {"user example@x.com", false},
    };
    for (const auto& [address, ok] : cases) EXPECT_EQ(TicketCertificateSubmitViewController::isMailAddress(address), ok) << address;
    auto screen = open("784-2153401234");
    screen->emailTextField()->setText("user@example");
    screen->sendEmail();
    settle();
    EXPECT_EQ(frontAlert()->title(), "请输入正确的Email地址");
    EXPECT_EQ(count(94), 0u);
}

// Covers when the receipt tab asks again. A refused fetch is repeated on the next visit, a
// successful one is kept; visits are imitated by calling segmentAction with the index at 1.
TEST_F(CertificateTest, ReceiptTabFetchesUntilOneSucceeds) {
    auto refusedFirst = open("999-2153456789");
    dismissAlerts();
    refusedFirst->segment()->setSelectedSegmentIndex(1);
    refusedFirst->segmentAction();
    settle();
    EXPECT_EQ(frontAlert()->title(), "系统消息");
    dismissAlerts();
    refusedFirst->segmentAction();
    settle();
    // Both visits sent a call, because the first brought no receipt to keep.
    EXPECT_EQ(count(91), 2u);
    dismissAlerts();
    nav->popToRootViewControllerAnimated(false);
    settle();

    auto printed = open("784-2153401234");
    printed->segment()->setSelectedSegmentIndex(1);
    printed->segmentAction();
    settle();
    EXPECT_EQ(sent(91).back(), ns::Value::dictionary({{"qtype", "1"}, {"queryNo", "784-2153401234"}}));
    EXPECT_EQ(printed->itineraryValues()[0]->text(), "8840066881");
    EXPECT_EQ(printed->stampView()->image(), ui::Image::imageNamed("ticketView_yes.png"));
    printed->segmentAction();
    settle();
    // The count still includes the two refused calls: two and one make three, so the second visit
    // to the printed receipt sent nothing.
    EXPECT_EQ(count(91), 3u);
    nav->popToRootViewControllerAnimated(false);
    settle();

    // An unprinted receipt is still a successful reply: the number shows as two dashes, the third
    // value says 未打印 and there is no stamp.
    auto unprinted = open("999-2153400999");
    unprinted->segment()->setSelectedSegmentIndex(1);
    unprinted->segmentAction();
    settle();
    EXPECT_EQ(unprinted->itineraryValues()[0]->text(), "--");
    EXPECT_EQ(unprinted->itineraryValues()[2]->text(), "未打印");
    EXPECT_FALSE(unprinted->stampView()->image());
}

// The observers must follow the screen's visibility: two while it shows, none while it is covered,
// two again on return. Four at the end would mean that they were added again without having been
// removed.
TEST_F(CertificateTest, KeyboardObserversAndGuide) {
    auto screen = open("784-2153401234");
    EXPECT_EQ(screen->keyboardObserverCount(), 2u);
    push(ui::ViewController::create());
    EXPECT_EQ(screen->keyboardObserverCount(), 0u);
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(screen->keyboardObserverCount(), 2u);
    screen->showGuideView();
    // Half a second lets the guide finish coming in; the same wait after hidden() lets it go out
    // before guideView must be empty.
    ui::testing::advance(0.5);
    ASSERT_TRUE(screen->guideView());
    EXPECT_TRUE(screen->guideView()->superview());
    screen->hidden();
    ui::testing::advance(0.5);
    EXPECT_FALSE(screen->guideView());
}

// The card makes no query in this test: its nine rows are filled from the segment and the trip set
// by key before the push. The arrival heading must show even though the trip was given no arrival
// time.
TEST_F(CertificateTest, ScannedCertificateCard) {
    auto segment = PassengerInfo::create();
    segment->passengerName = std::string("旅客小周");
    segment->paSeatNum = std::string("32K");
    segment->flightNum = std::string("CZ3101");
    segment->certId = std::string("110101199909099999");
    auto trip = TravelInfo::create();
    trip->setDeptCityName(ns::Value("广州白云"));
    trip->setPtdTime(ns::Value("08:30"));
    auto card = TicketCertificateViewController::create();
    card->setValueForKey("passengerInfo", ns::Value(std::static_pointer_cast<ns::Object>(segment)));
    card->setValueForKey("travelInfo", ns::Value(std::static_pointer_cast<ns::Object>(trip)));
    push(card);
    EXPECT_EQ(card->title(), "乘机凭证");
    auto& table = *card->contentTableView();
    EXPECT_EQ(card->tableViewNumberOfRowsInSection(table, 0), 9);
    for (const char* text : {"乘机人", "旅客小周", "座位号", "32K", "证件号", "110101199909099999", "广州白云", "08:30", "实际到达时间"})
        EXPECT_TRUE(ui::testing::findViewWithText(text)) << text;
    // Row 8 is the last of the nine, and the last subview of its content must be hidden there.
    auto last = card->tableViewCellForRowAtIndexPath(table, {0, 8});
    EXPECT_TRUE(last->contentView()->subviews().back()->isHidden());
}

}  // namespace verification_test
