/*
 * Checks the trip detail pages, their info and ticket blocks, the ticket document and the trip
 * editor, both by calling static helpers and views directly and by showing whole pages. Page tests
 * build a record, hand it to a page, show the page on the fixture's stack, wait for the named
 * request, then read rows, labels and stored data. What a page does on opening depends on what it
 * was given before it was shown, so the setters come first. Requests are counted over a whole
 * test, so a second wait for the same name passes a higher count. Many expected values come from
 * the test server's replies, so changing an id or ticket number in the input can change the
 * outcome.
 */
#include <gtest/gtest.h>

#include "JourneyTestSupport.h"
#include "ZelCore/Models/ActivityInfo.h"
#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/TemplateLayoutModel.h"
#include "app/checkin/PassengerInfo.h"
#include "app/home/TemplateBaseCollectionViewCell.h"
#include "app/journey/ActivityDetailModel.h"
#include "app/journey/ActivityInforModel.h"
#include "app/journey/JourneyEditViewController.h"
#include "app/journey/JourneyInfoView.h"
#include "app/journey/MyFlightDetailController.h"
#include "app/journey/MyFlightJourneyTicketViewController.h"
#include "app/journey/MyJourneyDetailController.h"
#include "app/journey/MyJourneyDetailView.h"
#include "app/journey/TicketInfoView.h"
#include "app/services/ZelRequestAdapter.h"
#include "app/sharing/ShareManager.h"
#include "app/shell/NewMessage.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/ZelInputView.h"
#include "ns/Clock.h"
#include "ns/Json.h"
#include "ns/Log.h"
#include "ns/Settings.h"
#include "ui/NavigationController.h"
#include "ui/Testing.h"
#include "ui/AlertView.h"
#include "ui/Window.h"

namespace journey_detail_test {

using Flight = MyFlightDetailController;

ns::Value tripRecord(const std::string& status, const std::string& date = "2026-12-20") {
    // The pid is stored as a number, and later checks compare it as a number, for example as tid
    // in the detail request. Changing it to text would break those comparisons.
    ns::Value t = ns::Value::dictionary({{"pid", ns::Value(7601001)},
                                         {"pflytknum", ns::Value("999-2153456789")},
                                         {"pcoupon", ns::Value("1")},
                                         {"ptkstatus", ns::Value(status)},
                                         {"pflynum", ns::Value("CA1501")},
                                         {"pflyname", ns::Value("中国国际航空")},
                                         {"pflybegtime", ns::Value("08:00")},
                                         {"pflyendtime", ns::Value("10:10")},
                                         {"pbegaddress", ns::Value("PEK")},
                                         {"pendaddress", ns::Value("SHA")},
                                         {"pflybegterm", ns::Value("T3")},
                                         {"pcabin", ns::Value("Y")},
                                         {"pseatnum", ns::Value("32A")},
                                         {"pboardinggatenum", ns::Value("C12")},
                                         {"pflytotaltime", ns::Value("150")}});
    // An empty date leaves the key out altogether instead of storing a blank one. The undated
    // cases rely on this to get the status word in place of the times.
    if (!date.empty()) t.set("pflydate", ns::Value(date));
    return t;
}

// Page tests share this set-up, while tests of pure helpers, models and single blocks use plain
// TEST and need no stack.
class DetailPages : public journey_testing::JourneyTest {
protected:
    // The base set-up has to run before the stack is shown. The tests then show pages on that
    // stack and pop them through nav.
    void SetUp() override {
        JourneyTest::SetUp();
        showStack();
    }
    // A flight trip page that sends nothing as it opens (a detail marker other than 0 and 1).
    std::shared_ptr<Flight> quietFlight(const ns::Value& trip) {
        // The id is fixed and equals the pid that tripRecord writes, so page and record agree. The
        // remaining setters run before show, because the marker decides what is asked while the
        // page opens.
        auto page = Flight::createWithId(7601001);
        page->setUserDic(trip);
        page->setNotFromHome(true);
        page->setInfoType(5);
        show(page);
        return page;
    }
    // Stores a client id and a user record, which is what the same-trip request needs before it is
    // sent. The chnName given here is the value expected back as surName in that request.
    static void logIn(const std::string& chnName) {
        LocalDataManager::saveClientID(std::string("CID-10086"));
        LocalDataManager::saveUserInfoNew(ns::Value::dictionary(
            {{"uuid", ns::Value("SID-10086")}, {"userName", ns::Value("旅客小周")}, {"chnName", ns::Value(chnName)}}));
    }
};

// ---- the detail record ----

TEST(ActivityInforModelTest, MembersByNameNumbersByValue) {
    // The input mixes types on purpose: text goes into number members ("5203001" becomes 5203001)
    // and a number goes into a text member (1178 becomes "1178"). A null leaves the text empty,
    // and a key without a matching member is ignored.
    auto m = ActivityInforModel::createWithDictionaryRepresentation(ns::Value::dictionary(
        {{"activityId", ns::Value("5203001")},
         {"showLineNum", ns::Value("1")},
         {"flyKilo", ns::Value(1178)},
         {"cabin", ns::Value::null()},
         {"notAProperty", ns::Value("x")},
         {"isBoarded", ns::Value(1)},
         {"tktFare", ns::Value("1240")}}));
    EXPECT_EQ(m->activityId, 5203001);
    EXPECT_EQ(m->showLineNum, 1);
    EXPECT_EQ(m->flyKilo, "1178");
    EXPECT_EQ(m->isBoarded, 1);
    EXPECT_EQ(m->tktFare, "1240");
    EXPECT_TRUE(m->seatNo.empty());
    EXPECT_TRUE(m->cabin.empty());
    // Fixes the number of declared properties, so adding or removing one in the model must be
    // matched here.
    EXPECT_EQ(m->getClass().allProperties().size(), 76u);
}

// ---- the flight trip page ----

TEST(FlightTripTexts, TimeDistanceStatusAndReviewKeys) {
    ns::Value t = tripRecord("OPEN FOR USE");
    // 150 minutes is 2 hours with 30 left over. With no distance in the record a 0 is printed, and
    // with no food entry "--" is printed.
    EXPECT_EQ(Flight::timeAndDistance(t, "时"), "时间/里程：2时30分/0 --");
    t.set("pflytotaltime", ns::Value("120"));
    t.set("pflykilo", ns::Value("1178"));
    t.set("pflyfood", ns::Value("正餐"));
    // 120 minutes divides evenly, so the minute part is dropped instead of reading 0分. The hour
    // word is the caller's choice, here the longer one.
    EXPECT_EQ(Flight::timeAndDistance(t, "小时"), "时间/里程：2小时/1178 正餐");
    // Status words are compared without the blank some records carry.
    EXPECT_TRUE(Flight::isCheckinStatus("CHECKED IN "));
    // A flown ticket counts as checked in too, which is why it gets the extra row in the page
    // table below.
    EXPECT_TRUE(Flight::isCheckinStatus("USED/FLOWN"));
    EXPECT_FALSE(Flight::isCheckinStatus("OPEN FOR USE"));
    // The review data adds new names for the trip's values, such as flightNo for pflynum and
    // activityId for pid, and keeps the original keys beside them. Both spellings are checked
    // below.
    const ns::Value review = Flight::reviewDataDic(t);
    EXPECT_EQ(review["flightNo"], ns::Value("CA1501"));
    EXPECT_EQ(review["deptCityCode"], ns::Value("PEK"));
    EXPECT_EQ(review["cabinName"], ns::Value("Y"));
    EXPECT_EQ(review["tktStatus"], ns::Value("OPEN FOR USE"));
    EXPECT_EQ(review["activityId"], ns::Value(7601001));
    EXPECT_EQ(review["pflynum"], ns::Value("CA1501"));
}

TEST_F(DetailPages, FlightTripRowsAndToolBarStates) {
    // One row holds the input (status, date, three flags), followed by the expected row count, the
    // title of item 1, the enabled state of items 0 to 3, and the word shown when there is no
    // date.
    struct Case {
        const char* status;
        bool withDate;
        int mob, avail, passFlag;
        long rows;
        const char* item1;
        bool item0, item1On, item2, item3;
        const char* statusWord;
    };
    // In these rows a checked-in or flown ticket gives 3 table rows and the others 2, and item 2
    // is enabled for the same two statuses. Items 0 and 3 follow the date. Item 1 reads 座位变更 only
    // for CHECKED IN; for OPEN FOR USE it is enabled when both pmobcheckin2 and pcheckinavail2 are
    // 1, and disabled when the second is 0.
    const Case cases[] = {
        {"CHECKED IN", true, 0, 0, 1, 3, "座位变更", true, true, true, true, ""},
        {"OPEN FOR USE", false, 1, 0, 1, 2, "手机选座", false, false, false, false, "待定"},
        {"OPEN FOR USE", true, 1, 1, 0, 2, "手机选座", true, true, false, true, ""},
        {"REFUNDED", false, 0, 0, 0, 2, "手机选座", false, false, false, false, "已退票"},
        {"USED/FLOWN", true, 0, 0, 1, 3, "手机选座", true, false, true, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.status) + (c.withDate ? " dated" : " undated"));
        ns::Value t = tripRecord(c.status, c.withDate ? "2026-12-20" : "");
        t.set("pmobcheckin2", ns::Value(c.mob));
        t.set("pcheckinavail2", ns::Value(c.avail));
        t.set("boardingPassFlag", ns::Value(c.passFlag));
        auto page = quietFlight(t);
        EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), c.rows);
        auto bar = page->tabbarView();
        EXPECT_EQ(bar->aryTitle()[1], c.item1);
        EXPECT_EQ(bar->isEnableAtIndex(0), c.item0);
        EXPECT_EQ(bar->isEnableAtIndex(1), c.item1On);
        EXPECT_EQ(bar->isEnableAtIndex(2), c.item2);
        EXPECT_EQ(bar->isEnableAtIndex(3), c.item3);
        EXPECT_TRUE(bar->isEnableAtIndex(4));
        // Times and status word exclude each other. A dated trip shows its start time and has no
        // status label at all, while an undated one shows a word taken from the ticket status: 待定
        // for an open ticket, 已退票 for a refunded one.
        if (c.withDate) {
            EXPECT_EQ(page->beginTimeLabel()->text(), "08:00");
            EXPECT_FALSE(page->statusWordLabel());
        } else {
            EXPECT_EQ(page->statusWordLabel()->text(), c.statusWord);
        }
        // Takes the page off again so that each case starts from the same stack.
        nav->popViewControllerAnimated(false);
    }
    // Checked once after the loop, so it covers all the cases: none of these pages may have posted
    // anything, whatever the ticket status.
    EXPECT_TRUE(postedApis().empty());
}

TEST_F(DetailPages, ATicketOfZerosHidesTheTicketLineAndMovesTheFares) {
    ns::Value t = tripRecord("OPEN FOR USE");
    // A number whose first three digits are zeros is treated as no real ticket number. The rest of
    // the record is unchanged, so the hidden line can only come from this value.
    t.set("pflytknum", ns::Value("000-1234567890"));
    auto page = quietFlight(t);
    // Row 1 of the only section used here holds both the ticket line and the fare line.
    auto cell = page->tableView()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(1, 0));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(ui::testing::findViewWithText("电子客票号：000-1234567890", cell.get()));
    // The search returns a general view, so it is cast to a label. The text also shows that each
    // missing fare part is printed as "--".
    auto fare = std::dynamic_pointer_cast<ui::Label>(
        ui::testing::findViewWithText("票价/民航基金/燃油:￥--/--/--", cell.get()));
    ASSERT_TRUE(fare);
    // With the ticket line gone the fare line sits at y 18. A change to the row's layout has to
    // keep this case in mind.
    EXPECT_DOUBLE_EQ(fare->frame().origin.y, 18);
}

TEST_F(DetailPages, DetailReplyThenReviewsGiveFiveRowsAndEditOnlyForOwnTrips) {
    // Neither the marker nor the not-from-home flag is set here, so the page asks for the detail
    // and the reviews as it opens.
    auto page = Flight::createWithId(7601001);
    page->setUserDic(tripRecord("CHECKED IN"));
    show(page);
    // Once the review request has been seen, the detail request and its reply are taken as done,
    // and the lines below read both without another wait.
    waitFor("API_MYJOURNEY_GETREVIEW");
    EXPECT_EQ(posted("API_MYJOURNEY_GETDETAIL").front().envelope["rparams"]["tid"], ns::Value(7601001));
    // The reply's record: checked in with the change row, then the review row.
    EXPECT_EQ(page->refundShow(), 1);
    EXPECT_EQ(page->reviewShow(), 1);
    // The checked-in trip has 3 rows to start with. The review row and the change row add one
    // each, giving 5, with the review at index 3 and the change at index 4.
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 5);
    EXPECT_EQ(page->rowKind(3), Flight::RowKind::Review);
    EXPECT_EQ(page->rowKind(4), Flight::RowKind::Change);
    EXPECT_TRUE(page->passengerInfo());
    EXPECT_EQ(page->userDic()["hasfreeTax"], ns::Value(1));
    EXPECT_EQ(page->timeLabel()->text().find("小时") != std::string::npos, true);
    // The right bar button is the way into the editor, so it must be missing for this trip and
    // present for the second one below.
    EXPECT_FALSE(page->navigationItem()->rightBarButtonItem());

    auto own = Flight::createWithId(7601002);
    ns::Value t = tripRecord("OPEN FOR USE");
    t.set("pflytknum", ns::Value("880-2153400021"));
    t.set("pflynum", ns::Value("HU7601"));
    own->setUserDic(t);
    show(own);
    // The count is 2 because the first page's review request is still among those posted. Waiting
    // for 1 would return at once, before this page had its reply.
    waitFor("API_MYJOURNEY_GETREVIEW", 2);
    EXPECT_TRUE(own->navigationItem()->rightBarButtonItem());
    // The coming trip HU7601 has a review summary (flag 2): its review row comes too.
    EXPECT_EQ(own->reviewShow(), 1);
    // An open ticket starts with 2 rows, and the review row makes 3. No change row is added for
    // this trip.
    EXPECT_EQ(own->tableView()->numberOfRowsInSection(0), 3);
}

TEST_F(DetailPages, ATripCardWithoutADateShowsTheDateAndTimesTheDetailReplyBrings) {
    // As the home's trip card hands it over: its reply has no date.
    auto page = Flight::createWithId(7601001);
    // The undated record is what the page draws first. The status word has to be read before the
    // wait below, since the reply replaces it.
    page->setUserDic(tripRecord("OPEN FOR USE", ""));
    show(page);
    ASSERT_TRUE(page->statusWordLabel());
    EXPECT_EQ(page->statusWordLabel()->text(), "待定");
    waitFor("API_MYJOURNEY_GETREVIEW");
    // The detail reply is dated: its times show, not the status word.
    ASSERT_FALSE(page->userDic()["pflydate"].stringValue().empty());
    EXPECT_FALSE(page->statusWordLabel());
    ASSERT_TRUE(page->beginTimeLabel());
    // The expected time is read from the page's own record, not written out, because the reply has
    // replaced the values the test passed in.
    EXPECT_EQ(page->beginTimeLabel()->text(), page->userDic()["pflybegtime"].stringValue());
    EXPECT_FALSE(page->beginTimeLabel()->text().empty());
    // rfind with position 0 returns 0 only if the label starts with the date, so any text after
    // the date is allowed.
    EXPECT_EQ(page->dateLabel()->text().rfind(page->userDic()["pflydate"].stringValue(), 0), 0u);
    // Searches the whole view, not just the label property, so a status label left on screen after
    // the redraw would be caught.
    EXPECT_FALSE(ui::testing::findViewWithText("待定", page->view().get()));
}

TEST_F(DetailPages, SameTripKeepsKnownValuesAndNeedsALogin) {
    ns::Value t = tripRecord("USED/FLOWN");
    t.set("pflytknum", ns::Value("781-0000000001"));
    auto page = Flight::createWithId(7601009);
    page->setUserDic(t);
    page->setInfoType(1);
    page->setNotFromHome(true);
    show(page);
    // No request is expected, so there is no name to wait for. The clock runs until no adapter is
    // live, with a limit of 5, so that the check for an empty list is not made too early.
    ns::Clock::runUntil([] { return ZelRequestAdapter::liveCount() == 0; }, 5);
    // Logged out: nothing is asked.
    EXPECT_TRUE(posted("API_MYJOURNEY_GETSAMETRIP").empty());
    nav->popViewControllerAnimated(false);

    // The login has to be stored before the second page is shown, since the page decides while
    // opening whether it may ask. The trip and the marker are the same as before, so the login is
    // the only difference.
    logIn("旅客小周");
    auto again = Flight::createWithId(7601009);
    again->setUserDic(t);
    again->setInfoType(1);
    again->setNotFromHome(true);
    show(again);
    waitFor("API_MYJOURNEY_GETSAMETRIP");
    // With marker 1 the same-trip request takes the place of the detail request; the two are not
    // sent together.
    EXPECT_TRUE(posted("API_MYJOURNEY_GETDETAIL").empty());
    EXPECT_EQ(posted("API_MYJOURNEY_GETSAMETRIP").front().envelope["rparams"]["surName"], ns::Value("旅客小周"));
    // The reply has only a gate: the seat stays as it was.
    EXPECT_EQ(again->userDic()["pboardinggatenum"], ns::Value("A08"));
    EXPECT_EQ(again->userDic()["pseatnum"], ns::Value("32A"));
}

TEST_F(DetailPages, ChangePageOnlyForProductAddresses) {
    struct Case {
        const char* url;
        int canRefund;
        bool opens;
    };
    // The page opens only if the address belongs to the web host and canRefund is 1. The second
    // row has the right address without the permission. The third has the same host name but port
    // 9 instead of 8600, so the port counts too. The last two have a scheme that is not a web
    // address and a foreign host.
    const Case cases[] = {{"http://127.0.0.1:8600/web/activity.html", 1, true},  // the web host
                          {"http://127.0.0.1:8600/web/activity.html", 0, false},
                          {"http://127.0.0.1:9/web/activity.html", 1, false},
                          {"javascript:alert(1)", 1, false},
                          {"https://evil.example.com/x", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        ns::Value t = tripRecord("OPEN FOR USE");
        t.set("refundSwitch", ns::Value(true));
        t.set("canRefund", ns::Value(c.canRefund));
        t.set("refundUrl", ns::Value(c.url));
        t.set("dialogTitle", ns::Value("航班改签"));
        t.set("dialogDesc", ns::Value("请联系航空公司"));
        auto page = quietFlight(t);
        page->loadData();
        // The count is taken after the page is shown and loaded, so only an alert raised by the
        // call on the next line can change it.
        const std::size_t alerts = alertMessages().size();
        page->goToWebViewController(c.url, "");
        // Opening is judged by the lack of a new alert: a refused address raises one and an
        // accepted address does not.
        EXPECT_EQ(alertMessages().size() == alerts, c.opens);
        if (!c.opens && !alertMessages().empty()) {
            // The alert text is the trip's own dialogDesc, not its dialogTitle and not a fixed
            // message.
            EXPECT_EQ(alertText(), "请联系航空公司");
        }
        // Goes back to the root, not just one page, because an accepted address may have put
        // another page on top of the trip page.
        nav->popToRootViewControllerAnimated(false);
    }
}

// ---- the journey detail page and its blocks ----

TEST_F(DetailPages, MonitorLabelTable) {
    // An empty optional means there is no monitor state at all. That differs from a state with
    // empty text, which still carries a colour.
    struct Case {
        const char* monitor;
        const char* date;
        const char* DI;
        const char* makeup;
        std::optional<std::pair<std::string, std::string>> shown;
    };
    using P = std::pair<std::string, std::string>;
    // Only a domestic trip (DI "D") that was not added by hand (makeupFlag not "1") shows a text,
    // for status 0 or 1. Status "3" gives a blank state for 2016-06-30 but none for 2017-01-01. DI
    // "I" or makeupFlag "1" blanks the text even when the status is 0, and a makeupFlag of "--"
    // counts as not added by hand.
    const Case cases[] = {
        {"0", "2017-01-01", "D", "0", P{"状态正常", "53ab3a"}},
        {"1", "2017-01-01", "D", "0", P{"有监控提示", "fc6120"}},
        {"2", "2017-01-01", "D", "0", P{"", "fc6120"}},
        {"3", "2016-06-30", "D", "0", P{"", "fc6120"}},
        {"3", "2017-01-01", "D", "0", std::nullopt},
        {"0", "2017-01-01", "I", "0", P{"", "fc6120"}},
        {"0", "2017-01-01", "D", "1", P{"", "fc6120"}},
        {"0", "2017-01-01", "D", "--", P{"状态正常", "53ab3a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.monitor) + " " + c.date + " " + c.DI + " " + c.makeup);
        auto page = MyJourneyDetailController::create();
        // The date comes in through the input, while the status and the two flags come in through
        // the reply. The state is worked out from both, so both are set before it is read.
        page->setInputData(ns::Value::dictionary({{"flightDate", ns::Value(c.date)}}));
        // The page is not pushed here. Asking for its view stands in for showing it, and the reply
        // is then handed over directly, with no request to wait for.
        page->view();
        page->getDetailSuccessWithDic(ns::Value::dictionary(
            {{"presp", ns::Value::dictionary({{"perrcode", 0}, {"pdata", ns::Value::dictionary(
                                                            {{"tktMonitorStatus", ns::Value(c.monitor)},
                                                             {"activityInfo", ns::Value::dictionary(
                                                                                  {{"DI", ns::Value(c.DI)},
                                                                                   {"makeupFlag",
                                                                                    ns::Value(c.makeup)}})}})}})}}));
        auto state = page->monitorState();
        // Stops the test on a mismatch, so that the expected pair is only read when it exists.
        ASSERT_EQ(state.has_value(), c.shown.has_value());
        if (state) {
            EXPECT_EQ(state->text, c.shown->first);
            EXPECT_EQ(state->color, c.shown->second);
        }
    }
}

TEST_F(DetailPages, MonitorRefusalsInOrder) {
    struct Case {
        const char* date;
        const char* DI;
        const char* makeup;
        std::optional<std::string> refusal;
    };
    // The first row breaks all three rules and gets the date message, so the date is checked
    // first. 2016-07-01 is already allowed, which lets the second row reach the international
    // message and the third the one for trips added by hand. A date that cannot be read does not
    // cause a refusal.
    const Case cases[] = {
        {"2016-06-30", "I", "1", "对不起，目前仅支持2016/07/01之后的历史行程查看"},
        {"2016-07-01", "I", "1", "对不起，暂不支持国际行程查看"},
        {"2016-07-01", "D", "1", "对不起，暂不支持手添行程查看"},
        {"2016-07-01", "D", "--", std::nullopt},
        {"bad date", "D", "0", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        auto page = MyJourneyDetailController::create();
        // The date is passed as deptFlightDate here and as flightDate in the label table above;
        // the page accepts either key.
        page->setInputData(ns::Value::dictionary({{"deptFlightDate", ns::Value(c.date)}}));
        page->view();
        page->getDetailSuccessWithDic(ns::Value::dictionary(
            {{"presp", ns::Value::dictionary({{"perrcode", 0}, {"pdata", ns::Value::dictionary({{"activityInfo",
                                                                               ns::Value::dictionary(
                                                                                   {{"DI", ns::Value(c.DI)},
                                                                                    {"makeupFlag",
                                                                                     ns::Value(c.makeup)}})}})}})}}));
        EXPECT_EQ(page->monitorRefusal(), c.refusal);
    }
}

TEST_F(DetailPages, InputFillsTheJourneyOnlyThroughItsKeys) {
    auto page = MyJourneyDetailController::create();
    // Two keys compete for the departure, and deptAirportCode wins over deptCode. The destination
    // has only destCode, so that one is used. The title key is there to show that input cannot set
    // arbitrary properties of the page.
    page->setInputData(ns::Value::dictionary({{"deptAirportCode", ns::Value("PEK")},
                                              {"deptCode", ns::Value("XXX")},
                                              {"destCode", ns::Value("SHA")},
                                              {"flightNo", ns::Value("CA1501")},
                                              {"flightDate", ns::Value("2026-12-17")},
                                              {"activityId", ns::Value("5203001")},
                                              {"tktNo", ns::Value("999-2153456789")},
                                              {"coupon", ns::Value(1)},
                                              {"title", ns::Value("不是输入")}}));
    const ns::Value p = page->detailParameters();
    EXPECT_EQ(p["deptCityCode"], ns::Value("PEK"));
    EXPECT_EQ(p["destCityCode"], ns::Value("SHA"));
    EXPECT_EQ(p["flightDate"], ns::Value("2026-12-17"));
    EXPECT_EQ(p["activityId"], ns::Value("5203001"));
    // The coupon went in as the number 1 and comes out as text, because the request parameters
    // carry it as a string.
    EXPECT_EQ(p["coupon"], ns::Value("1"));
    EXPECT_NE(page->title(), "不是输入");
    auto message = NewMessage::create();
    message->flightNo = "MU5101";
    message->coupon = 2;
    // The message replaces the earlier input as a whole. It has no activity id set, so the
    // parameter falls back to "0" and the old 5203001 does not linger.
    page->setSummaryMessageData(message);
    EXPECT_EQ(page->detailParameters()["activityId"], ns::Value("0"));
    EXPECT_EQ(page->detailParameters()["coupon"], ns::Value("2"));
}

TEST_F(DetailPages, JourneyDetailShowsBlocksAndServiceSections) {
    auto page = MyJourneyDetailController::create();
    page->setActivityInfo(journey_testing::journey(5203001, "CA1501", "2026-12-17", "08:00", "10:10", 1));
    show(page);
    // The blocks stay hidden until a reply has arrived, so an empty layout is never shown while
    // the page waits.
    EXPECT_TRUE(page->detailView()->isHidden());
    waitFor("API_MYJOURNEYNEW_GETDETAIL");
    auto view = page->detailView();
    ASSERT_FALSE(view->isHidden());
    EXPECT_EQ(page->layoutList().size(), 3u);
    // The two blocks share section 0 and each of the 3 layouts adds a section, which makes 4.
    // Section 3 is therefore the third layout.
    EXPECT_EQ(view->collectionView()->numberOfSections(), 4);
    EXPECT_EQ(view->collectionView()->numberOfItemsInSection(3), 2);
    ASSERT_TRUE(view->infoView());
    ASSERT_TRUE(view->ticketView());
    EXPECT_EQ(view->infoView()->contentLabel()->text(), "起飞");
    EXPECT_EQ(view->ticketView()->monitorStatusLabel()->text(), "状态正常");
    EXPECT_FALSE(view->ticketView()->additionInfoArrow()->isHidden());
    EXPECT_EQ(view->ticketView()->seatLabelValue()->text(), "12A");
    EXPECT_EQ(view->ticketView()->weightLabelValue()->text(), "12KG");
    EXPECT_EQ(view->ticketView()->priceLabel()->text(), "票价/民航基金/燃油 ￥1240/50/0");
    // Departed: the tip is hidden and the block is 257 high.
    EXPECT_TRUE(view->infoView()->tipLabel()->isHidden());
    // Heights are given for a screen 375 wide and scaled by length375, so the check holds for
    // other screen widths too.
    EXPECT_DOUBLE_EQ(view->infoView()->frame().size.height, ZelScreenMetrics::length375(257));
    // A new cell for the first row gets the blocks, and a reload puts them back in the shown ones.
    auto& cv = *view->collectionView();
    // There is one info block and one ticket block, and a view has one superview. Asking for a
    // fresh cell therefore moves the block out of the cell that showed it, which is why the reload
    // below has to bring it back.
    for (long item : {0, 1}) {
        auto fresh = view->collectionViewCellForItemAtIndexPath(cv, ui::IndexPath::indexPathForItemInSection(item, 0));
        // The two blocks have different pointer types, so both sides of the choice are converted
        // to ViewPtr to give it a common type.
        ui::ViewPtr block = item == 0 ? ui::ViewPtr(view->infoView()) : ui::ViewPtr(view->ticketView());
        EXPECT_EQ(block->superview(), fresh->contentView().get()) << item;
    }
    cv.reloadData();
    // Lays the cells out at once, so that the lookups below find the rebuilt cells instead of
    // waiting for a later layout pass.
    cv.layoutIfNeeded();
    for (long item : {0, 1}) {
        auto shown = cv.cellForItemAtIndexPath(ui::IndexPath::indexPathForItemInSection(item, 0));
        ASSERT_TRUE(shown) << item;
        ui::ViewPtr block = item == 0 ? ui::ViewPtr(view->infoView()) : ui::ViewPtr(view->ticketView());
        EXPECT_EQ(block->superview(), shown->contentView().get()) << item;
    }
    // Moving the blocks between cells must not clear their contents.
    EXPECT_EQ(view->ticketView()->seatLabelValue()->text(), "12A");
    shot(*window, "journey_detail");
}

TEST_F(DetailPages, ARefusalAfterAGoodReplyKeepsTheBlocksAndSaysWhy) {
    auto page = MyJourneyDetailController::create();
    page->setActivityInfo(journey_testing::journey(5203001, "CA1501", "2026-12-17", "08:00", "10:10", 1));
    show(page);
    waitFor("API_MYJOURNEYNEW_GETDETAIL");
    auto view = page->detailView();
    ASSERT_FALSE(view->isHidden());
    // Kept so that the test can tell later that the page still holds the same model and has not
    // swapped in a new one.
    const auto shown = page->activityInforModel();
    ASSERT_TRUE(shown && view->ticketView());
    // No alert so far, which lets the list further down be compared as exactly one message.
    EXPECT_TRUE(alertMessages().empty());
    // The journey's keys are gone: the server refuses the next ask.
    page->setSummaryMessageData(NewMessage::create());
    page->getDetail();
    // The first successful request still counts, so the refused one is the second.
    waitFor("API_MYJOURNEYNEW_GETDETAIL", 2);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"行程信息不完整，请稍后再试"});
    EXPECT_FALSE(view->isHidden());
    EXPECT_EQ(page->activityInforModel(), shown);
    EXPECT_EQ(view->ticketView()->seatLabelValue()->text(), "12A");
    EXPECT_EQ(page->layoutList().size(), 3u);
}

// The trip pages hand their data and share model to the share manager, which offers the
// platforms that post them.
TEST_F(DetailPages, SharesCarryTheTripAndItsShareModel) {
    const std::vector<std::string> social{"新浪微博分享", "QQ空间", "微信分享", "微信朋友圈分享"};
    auto manager = ShareManager::sharedInstance();
    // Closes the sheet by its cancel button, so no platform is chosen and the shared manager is
    // free for the next share. ASSERT_TRUE returns from the lambda only, so the test itself goes
    // on after a failure here.
    auto dismiss = [&] {
        ASSERT_TRUE(manager->sheet);
        manager->sheet->dismissWithClickedButtonIndex(manager->sheet->cancelButtonIndex(), false);
    };
    ns::Settings::shared()->setOverride("systemVersion", ns::Value("10.0"));
    auto detail = MyJourneyDetailController::create();
    detail->setActivityInfo(journey_testing::journey(5203001, "CA1501", "2026-12-17", "08:00", "10:10", 1));
    show(detail);
    waitFor("API_MYJOURNEYNEW_GETDETAIL");
    detail->onSendButtonClicked();
    EXPECT_EQ(manager->shareModel, ShareManager::kWebShareModel);
    EXPECT_EQ(manager->shareData, detail->shareDictionary());
    // Without this check the comparison above would also pass if both sides were empty.
    EXPECT_FALSE(manager->shareData.asDictionary().empty());
    // The titles are compared as whole lists, so their order counts: the four social entries come
    // first and the message entry last. The web share model ends with iMessage分享, the flight
    // page's model 102 with 短信分享.
    auto withMessage = social;
    withMessage.push_back("iMessage分享");
    EXPECT_EQ(manager->sheetTitles(), withMessage);
    dismiss();

    const ns::Value trip = tripRecord("OPEN FOR USE");
    auto flight = quietFlight(trip);
    flight->shareToWeibo();
    EXPECT_EQ(manager->shareModel, 102);
    // The flight page passes its record on unchanged, while the journey page builds a separate
    // dictionary for sharing.
    EXPECT_EQ(manager->shareData, trip);
    EXPECT_TRUE(manager->enableEdit);
    auto standard = social;
    standard.push_back("短信分享");
    EXPECT_EQ(manager->sheetTitles(), standard);
    dismiss();
}

TEST_F(DetailPages, TheSampleDetailCallLogsTheCodeNotTheReply) {
    auto model = ActivityDetailModel::create();
    // Debug output is switched on before the call so that detailed lines are captured as well.
    // With them off, the checks that certain texts are missing would show little.
    ns::setLogLevel(ns::LogLevel::Debug);
    ::testing::internal::CaptureStderr();
    model->activityDetaiRequest();
    // A posted request only shows that it was sent. Waiting until no adapter is live as well makes
    // sure that the reply has been handled and its log line written before the capture ends.
    ns::Clock::runUntil(
        [&] { return !posted("API_MYJOURNEYNEW_GETDETAIL").empty() && ZelRequestAdapter::liveCount() == 0; }, 20);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("API_MYJOURNEYNEW_GETDETAIL perrcode 0"), std::string::npos) << log;
    // The reply echoes the ticket and carries its status.
    EXPECT_EQ(log.find("999-2153456789"), std::string::npos) << log;
    EXPECT_EQ(log.find("USED/FLOWN"), std::string::npos) << log;
}

TEST_F(DetailPages, ARefusedDetailKeepsWhatIsShownAndSaysWhy) {
    auto page = MyJourneyDetailController::create();
    // A blank message gives the page no journey keys, which makes the server refuse the very first
    // request.
    page->setSummaryMessageData(NewMessage::create());
    show(page);
    waitFor("API_MYJOURNEYNEW_GETDETAIL");
    EXPECT_TRUE(page->detailView()->isHidden());
    // There was no earlier good reply here, so there is no model to keep and the view stays
    // hidden.
    EXPECT_FALSE(page->activityInforModel());
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"行程信息不完整，请稍后再试"});
}

TEST_F(DetailPages, BlockHeightsAndSections) {
    auto view = MyJourneyDetailView::createWithFrame(cg::Rect(0, 0, 320, 500));
    auto flight = FlightStatusInfoModel::createWithData(ns::Value::dictionary({{"alreadyFlying", ns::Value(1)}}));
    auto detail = ActivityInforModel::create();
    detail->showLineNum = 1;
    const double s = ZelScreenMetrics::screenWidth() / 375;
    // The heights before any model is set, 289 for the flight item and 217 for the ticket item at
    // width 375.
    EXPECT_DOUBLE_EQ(view->flightBlockHeight(), 289 * s);
    EXPECT_DOUBLE_EQ(view->ticketBlockHeight(), 217 * s);
    view->setFlightStatusModel(flight);
    view->setActivityInforModel(detail);
    // A flight already under way takes 31 off the flight item (289 to 258), and showLineNum 1
    // takes 41 off the ticket item (217 to 176). These are item heights; the info block's own
    // frame has separate numbers, 288 and 257.
    EXPECT_DOUBLE_EQ(view->flightBlockHeight(), 258 * s);
    EXPECT_DOUBLE_EQ(view->ticketBlockHeight(), 176 * s);
    // Without layouts only the section with the two blocks exists.
    EXPECT_EQ(view->collectionView()->numberOfSections(), 1);
    EXPECT_EQ(view->collectionView()->numberOfItemsInSection(0), 2);
    EXPECT_DOUBLE_EQ(MyJourneyDetailView::lineSpacing(), 5);

    auto layouts = ns::json::parse(R"([{"serviceList": [{"templateId": 6, "tdata": {"ju": "106001"}}]},
        {"serviceList": [{"templateId": 3}, {"templateId": 3}, {"templateId": 3}]}])");
    std::vector<std::shared_ptr<TemplateLayoutModel>> list;
    for (const auto& b : layouts->asArray()) list.push_back(TemplateLayoutModel::createWithData(b));
    view->setLayoutList(list);
    view->collectionView()->reloadData();
    auto& cv = *view->collectionView();
    auto& layout = *cv.collectionViewLayout();
    // The two layouts come after the block section, 1 + 2 = 3, so layout n is found at section n +
    // 1.
    EXPECT_EQ(cv.numberOfSections(), 3);
    const auto one = view->collectionViewLayoutSizeForItemAtIndexPath(cv, layout, ui::IndexPath::indexPathForItemInSection(0, 1));
    // The height of a service item is taken from the cell class named after its template id, here
    // 6.
    EXPECT_DOUBLE_EQ(one->height, TemplateBaseCollectionViewCell::heightOfClassNamed("TemplateID6Cell"));
    const auto three = view->collectionViewLayoutSizeForItemAtIndexPath(cv, layout, ui::IndexPath::indexPathForItemInSection(2, 2));
    // The third of three services with the same template in one section gets a size of 0 by 0, so
    // it is still counted as an item but takes no room.
    EXPECT_DOUBLE_EQ(three->height, 0);
    EXPECT_DOUBLE_EQ(three->width, 0);
}

TEST(JourneyBlocks, FlightBlockTexts) {
    auto block = JourneyInfoView::createWithFrame(cg::Rect(0, 0, 320, 246));
    block->setFlightStatusModel(FlightStatusInfoModel::createWithData(
        ns::Value::dictionary({{"flightNo", ns::Value("AB1234")},
                               {"hostFlightDesc", ns::Value("XY4567")},
                               {"deptAirportName", ns::Value("")},
                               {"destAirportName", ns::Value("上海虹桥")},
                               {"deptTimeZone", ns::Value("+0800")},
                               {"flightStatus", ns::Value("计划")}})));
    auto detail = ActivityInforModel::create();
    detail->deptTerminal = "T3";
    detail->destTerminal = "null";
    block->setActivityInforModel(detail);
    block->updateViewWithData();
    // The host flight description is added in brackets after the flight number.
    EXPECT_EQ(block->airlineLabel()->attributedText().string(), "AB1234(XY4567)");
    // The departure has an empty airport name, so only the terminal is left. The arrival has a
    // terminal with the text "null", which is treated as missing, so only the airport name is
    // shown.
    EXPECT_EQ(block->startLabel()->text(), "T3");
    EXPECT_EQ(block->endLabel()->text(), "上海虹桥");
    EXPECT_EQ(block->planeTypeLabel()->attributedText().string(), "机型：--");
    EXPECT_EQ(block->mealLabel()->attributedText().string(), "经停：--");
    EXPECT_FALSE(block->tipLabel()->isHidden());
    // The flight has not departed, so the tip is visible and the block is 288 high, against 257
    // for a departed one.
    EXPECT_DOUBLE_EQ(block->frame().size.height, ZelScreenMetrics::length375(288));
    // Only one time zone known: both labels keep what they showed.
    EXPECT_EQ(block->timeZoneDept()->text(), "");
}

TEST(JourneyBlocks, TicketBlockRowsAndValues) {
    auto block = TicketInfoView::createWithFrame(cg::Rect(0, 0, 320, 185));
    auto detail = ActivityInforModel::create();
    detail->bagWeight = "待定";
    detail->tktNo = "999-2153456789";
    block->setActivityInforModel(detail);
    block->updateViewWithData();
    const double s = ZelScreenMetrics::screenWidth() / 375;
    EXPECT_DOUBLE_EQ(block->frame().size.height, 218 * s);
    EXPECT_FALSE(block->additionView()->isHidden());
    // A bag weight of 待定 is shown as "--", the same as a missing value such as the meal on the
    // next line.
    EXPECT_EQ(block->weightLabelValue()->text(), "--");
    EXPECT_EQ(block->mealLabelValue()->text(), "--");
    EXPECT_EQ(block->ticketNumLabel()->text(), "电子客票号 999-2153456789");
    // Empty fares leave just the separators here. Unlike the fare line of the flight trip page,
    // this label puts no "--" in their place.
    EXPECT_EQ(block->priceLabel()->text(), "票价/民航基金/燃油 ￥//");
    // The block is not given the model again. It holds the same object, so the changed line count
    // is picked up by the next update alone.
    detail->showLineNum = 1;
    block->updateViewWithData();
    EXPECT_DOUBLE_EQ(block->frame().size.height, 175 * s);
    EXPECT_TRUE(block->additionView()->isHidden());
}

// ---- the e-ticket view ----

TEST_F(DetailPages, TicketDocumentRowsAndStamps) {
    // The last argument chooses the document: 0 gives the e-ticket and 7 the itinerary receipt,
    // each with its own title and rows.
    auto eticket = MyFlightJourneyTicketViewController::createWithTicketData(
        ns::Value::dictionary({{"pname", ns::Value("旅客小周")}, {"pflynum", ns::Value("CA1501")}}), 0);
    show(eticket);
    EXPECT_EQ(eticket->title(), "电子客票信息");
    // The flight number and the cabin share one row. The cabin is missing, so "--" stands before
    // 舱.
    EXPECT_EQ(eticket->valueLabel(1002)->text(), "CA1501 --舱");
    EXPECT_EQ(eticket->valueLabel(1001)->text(), "--");
    auto stamp = std::dynamic_pointer_cast<ui::ImageView>(eticket->view()->viewWithTag(3000));
    EXPECT_EQ(stamp->image(), ui::Image::imageNamed("ticketView_true.png"));

    struct Case {
        ns::Value status;
        const char* stampName;
        const char* printed;
    };
    // Status 1 and 2 both count as printed but get different stamps, and they may arrive as text
    // or as a number. Status 0 or no status means not printed. The time is present in every case,
    // so it is the status and not the time that decides what the row shows.
    const Case cases[] = {{ns::Value("1"), "ticketView_yes.png", "2026-12-01 10:00"},
                          {ns::Value(2), "ticketView_no.png", "2026-12-01 10:00"},
                          {ns::Value("0"), nullptr, "未打印"},
                          {ns::Value(), nullptr, "未打印"}};
    for (const auto& c : cases) {
        ns::Value d = ns::Value::dictionary({{"irno", ns::Value("1234567890")},
                                             {"lastactiontime", ns::Value("2026-12-01 10:00")}});
        // A nil status is left out of the record, so the last case tests a missing key.
        if (!c.status.isNil()) d.set("status", c.status);
        auto receipt = MyFlightJourneyTicketViewController::createWithTicketData(d, 7);
        show(receipt);
        EXPECT_EQ(receipt->title(), "行程单信息");
        EXPECT_EQ(receipt->valueLabel(2002)->text(), c.printed);
        auto s = std::dynamic_pointer_cast<ui::ImageView>(receipt->view()->viewWithTag(3000));
        // The image view with tag 3000 exists even without a stamp; only its image is empty then.
        EXPECT_EQ(s->image(), c.stampName ? ui::Image::imageNamed(c.stampName) : nullptr);
    }
    shot(*window, "ticket_document");
}

// ---- the editor ----

TEST(JourneyEditChecks, FormatsAndTheFirstFaultDecides) {
    const ns::Value trip = ns::Value::dictionary({{"pid", ns::Value("7601002")}});
    struct Case {
        const char* seat;
        const char* cabin;
        const char* gate;
        const char* message;
    };
    // A seat takes up to 10 plain letters or digits: 10 pass, 11 fail, and so do a blank or a
    // full-width letter. A cabin is a single letter in either case. A gate of one character is too
    // short and one of seven too long, while "-" and "/" are allowed. Empty fields pass. In the
    // last row seat and gate are both wrong, and the seat's message is the one returned.
    const Case cases[] = {
        {"", "", "", ""},
        {"12A", "Y", "B12", ""},
        {"ABCDEFGHIJ", "y", "12-3", ""},
        {"1", "", "A/B", ""},
        {"", "", "5A", ""},
        {"12 A", "", "", "格式不正确，请输入正确的座位号"},
        {"ＡB", "", "", "格式不正确，请输入正确的座位号"},
        {"ABCDEFGHIJK", "", "", "格式不正确，请输入正确的座位号"},
        {"", "YY", "", "格式不正确，请输入正确的舱位号"},
        {"", "1", "", "格式不正确，请输入正确的舱位号"},
        {"", " ", "", "格式不正确，请输入正确的舱位号"},
        {"", "", "5", "格式不正确，请输入正确的登机口"},
        {"", "", "1234567", "格式不正确，请输入正确的登机口"},
        {"", "", "A 1", "格式不正确，请输入正确的登机口"},
        {"1 2", "", "A 1", "格式不正确，请输入正确的座位号"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.seat) + "|" + c.cabin + "|" + c.gate);
        const auto checked = JourneyEditViewController::checkFields(c.seat, c.cabin, c.gate, trip);
        EXPECT_EQ(checked.message, c.message);
        // The parameters exist exactly when there is no message, so a caller can test either one.
        EXPECT_EQ(checked.params.has_value(), std::string(c.message).empty());
    }
    const auto none = JourneyEditViewController::checkFields("", "", "", trip);
    // Empty fields are left out of the parameters instead of being sent as blanks, so only the pid
    // remains.
    EXPECT_EQ(*none.params, ns::Value::dictionary({{"pid", ns::Value("7601002")}}));
    // The cabin letter is sent as typed and is not turned into upper case.
    EXPECT_EQ((*JourneyEditViewController::checkFields("", "y", "", trip).params)["pcabin"], ns::Value("y"));
}

TEST_F(DetailPages, EditorSendsSavesAndShowsTheServersRefusal) {
    auto editor = JourneyEditViewController::create();
    editor->setData(ns::Value::dictionary({{"pid", ns::Value("7601002")},
                                           {"pseatnum", ns::Value("null")},
                                           {"pcabin", ns::Value("Y")}}));
    show(editor);
    EXPECT_EQ(editor->title(), "行程详细信息");
    // A seat stored as the text "null" is shown as an empty field, so it is not sent back as a
    // seat number.
    EXPECT_EQ(editor->seatInputView()->textField()->text(), "");
    EXPECT_EQ(editor->cabinInputView()->textField()->text(), "Y");
    // The check-in input is the gate field: its text is checked by the gate rule and sent as
    // pboardinggatenum.
    editor->checkinInputView()->textField()->setText("5");
    editor->editFlight();
    ASSERT_FALSE(alertMessages().empty());
    EXPECT_EQ(alertText(), "格式不正确，请输入正确的登机口");
    // A format fault is caught before sending, so the wait for the first request below counts only
    // the corrected attempt.
    EXPECT_TRUE(posted("API_EDIT_ADDEDFLIGHT").empty());

    editor->checkinInputView()->textField()->setText("C12");
    editor->editFlight();
    waitFor("API_EDIT_ADDEDFLIGHT");
    EXPECT_EQ(posted("API_EDIT_ADDEDFLIGHT").back().envelope["rparams"]["pboardinggatenum"], ns::Value("C12"));
    EXPECT_EQ(alertText(), "保存成功");

    // 99Z passes the format check, so this refusal comes from the server's answer and not from the
    // editor.
    editor->seatInputView()->textField()->setText("99Z");
    editor->editFlight();
    waitFor("API_EDIT_ADDEDFLIGHT", 2);
    EXPECT_EQ(alertText(), "保存失败，请稍后再试");

    // This editor was never given a trip. Its empty fields pass the format check, so the request
    // is still sent and the missing trip is found by the server.
    auto orphan = JourneyEditViewController::create();
    show(orphan);
    orphan->editFlight();
    waitFor("API_EDIT_ADDEDFLIGHT", 3);
    EXPECT_EQ(alertText(), "行程不存在");
    // After a refusal the editor stays on top, so the input is not lost.
    EXPECT_EQ(nav->topViewController(), orphan);
}

}  // namespace journey_detail_test
