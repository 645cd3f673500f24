/*
 * Tests the screens that look up a flight: the two-tab search, the single form, the leg list, the
 * choice of numbers, the drawer, and the city and day pickers behind the forms. A test fills or
 * taps a form, checks what was alerted or caught in calls, then answers the call by hand and looks
 * at which page is on top. The screens also share history files and user defaults, so a record
 * written by one turns up in another, and a test that counts records has to know what was stored
 * before. Screens must get their inputs before show(), because an automatic search starts on
 * appearance.
 */
#include <memory>
#include <string>
#include <vector>

#include "FlightSearchTestSupport.h"
#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "app/flightsearch/ChooseFlightViewController.h"
#include "app/flightsearch/FlightListViewController.h"
#include "app/flightsearch/MultistageFlightListViewController.h"
#include "app/flightsearch/SearchFlightDataSource.h"
#include "app/flightsearch/SearchFlightNewsViewController.h"
#include "app/flightsearch/SearchFlightViewController.h"
#include "app/flightsearch/SearchHistory.h"
#include "app/storage/City.h"
#include "app/storage/LocalDataManager.h"
#include "app/subscription/SubscribeFlightListViewController.h"
#include "app/widgets/CalendarViewController.h"
#include "app/widgets/SelectCityTableViewCell.h"
#include "app/widgets/SelectCityViewController.h"
#include "app/widgets/SingleSelectBar.h"
#include "app/widgets/StartEndCitySelectView.h"
#include "ns/DateFormatter.h"
#include "ns/UserDefaults.h"
#include "ui/Button.h"
#include "ui/SearchBar.h"

namespace flightsearch_screens_test {

using flightsearch_testing::FlightSearchTest;

// The one date serves for departure and arrival, and the airport names stay the same whatever
// codes are passed, so legs have to be told apart by their codes.
ns::Value leg(const char* no, const char* date, const char* dep = "PEK", const char* dest = "SHA") {
    return ns::Value::dictionary({{"flightNo", no},
                                  {"deptFlightDate", date},
                                  {"destFlightDate", date},
                                  {"deptCityCode", dep},
                                  {"destCityCode", dest},
                                  {"deptAirportName", "首都国际机场"},
                                  {"destAirportName", "虹桥国际机场"},
                                  {"flightStatus", "计划"}});
}

class SearchNewsTest : public FlightSearchTest {
protected:
    // Inputs go in before show(), as the automatic search runs on appearance. The default value is
    // not a dictionary, so a plain open() leaves the form to its own start values.
    std::shared_ptr<SearchFlightNewsViewController> open(const ns::Value& inputs = ns::Value()) {
        auto s = SearchFlightNewsViewController::create();
        if (inputs.isDictionary()) s->setInputData(inputs);
        show(s);
        return s;
    }
    ns::Value found(const ns::Value& pdata) { return envelope(pdata); }
};

// Each case breaks one rule and expects exactly one alert. The checks come before anything is sent
// or recorded, hence the empty calls and the empty route file at the end.
TEST_F(SearchNewsTest, InputChecksAlertAndSendNothing) {
    auto s = open();
    struct Case {
        const char* number;
        const char* start;
        const char* end;
        bool byRoute;
        const char* message;
    };
    // Blank is judged without the spaces, and the text (null) counts as blank as well. The number
    // is empty in the route cases without causing an alert, so a route search does not look at it.
    const Case cases[] = {
        {"   ", "", "", false, "请输入航班号"},
        {"", " ", "上海虹桥", true, "请输入出发地和目的地"},
        {"", "(null)", "上海虹桥", true, "请输入出发地和目的地"},
        {"", "上海虹桥", "上海虹桥", true, "出发地和目的地不能相同"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        s->flightNo->setText(c.number);
        s->startPlace = c.start;
        s->endPlace = c.end;
        // The codes are a good pair each time, so the last case is refused for its equal names
        // although PEK and SHA differ.
        s->startCode = "PEK";
        s->endCode = "SHA";
        c.byRoute ? s->searchByFlyPlace() : s->searchByFlyNo();
        EXPECT_EQ(takeAlerts(), (std::vector<std::string>{c.message}));
    }
    s->flightNo->setText("ca1501");
    // The number is good now, which leaves the blank date as the one reason to stop.
    s->date1 = " ";
    s->searchByFlyNo();
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"请选择时间"}));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(searchHistory::read(searchHistory::kByPlaceFile).empty());
}

TEST_F(SearchNewsTest, FirstOpeningStartsFromPekToShaAndTheLastRecordOfTheRouteFile) {
    auto s = open();
    EXPECT_EQ(s->startCode, "PEK");
    EXPECT_EQ(s->endPlace, "上海虹桥");
    EXPECT_EQ(s->citySelectView->startCity(), "北京首都");
    EXPECT_TRUE(s->historyTable->isHidden());
    // The two records differ in both ends, so HGH can only come from the last record of the file;
    // the first one would give PEK.
    searchHistory::write(
        searchHistory::kByPlaceFile,
        {ns::Value::dictionary(
             {{"startPlace", "广州白云"}, {"endPlace", "北京首都"}, {"startCode", "CAN"}, {"endCode", "PEK"}}),
         ns::Value::dictionary(
             {{"startPlace", "北京首都"}, {"endPlace", "杭州萧山"}, {"startCode", "PEK"}, {"endCode", "HGH"}})});
    auto again = open();
    EXPECT_EQ(again->endCode, "HGH");
}

// Both ends of a route are named alike, the city and its airport, whether they come from the
// traveller's own city or from the city picker, and so is the route's history.
TEST_F(SearchNewsTest, BothEndsOfARouteAreNamedByTheirCityAndAirport) {
    ASSERT_TRUE(LocalDataManager::saveUserInfo(
        ns::Value::dictionary({{"puuid", "SIDROUTE"}, {"pid", "10086"}, {"pnickname", "xiaozhou"}, {"pcity", "PEK"}})));
    auto s = open();
    EXPECT_EQ(s->startPlace, "北京首都");
    EXPECT_EQ(s->startCode, "PEK");
    // Tab 1 is the route form. cityClicked(1) marks the end city as the one being chosen, and
    // getCity then delivers what the picker would have handed over, so the two calls have to come
    // in this order.
    s->segmentAction(1);
    s->cityClicked(1);
    s->getCity(LocalDataManager::getCityByCode("CAN"));
    EXPECT_EQ(s->endPlace, "广州白云");
    EXPECT_EQ(s->citySelectView->endCity(), "广州白云");
    s->saveHistory();
    ASSERT_FALSE(s->historyByPlaceArray.empty());
    EXPECT_EQ(s->historyByPlaceArray[0]["startPlace"].stringValue() + "-" +
                  s->historyByPlaceArray[0]["endPlace"].stringValue(),
              "北京首都-广州白云");
}

TEST_F(SearchNewsTest, RouteRecordsOfEitherShapeShowOnEveryScreenAndTheCapKeepsTheOtherShape) {
    // The single form's data source appends full route records; an unreadable one is skipped.
    auto source = SearchFlightDataSource::create();
    // statrtCnbabla is the key as it stands in stored records, and the single form's list is read
    // by the same spelling further down. Changing it in one place would cut the stored routes off
    // from their readers.
    source->saveHistoryByPlace(ns::Value::dictionary({{"startCity", "广州"},
                                                      {"endCity", "北京"},
                                                      {"statrtCnbabla", "广州白云"},
                                                      {"endCnbabla", "北京首都"},
                                                      {"startCode", "CAN"},
                                                      {"endCode", "PEK"}}));
    auto s = open();
    // From a full record this screen takes startCity and endCity as its names, so it shows 广州 and
    // not the longer 广州白云.
    EXPECT_EQ(s->startPlace, "广州");
    EXPECT_EQ(s->endPlace, "北京");
    EXPECT_EQ(s->startCode, "CAN");
    ASSERT_EQ(s->historyByPlaceArray.size(), 1u);
    EXPECT_EQ(s->historyByPlaceArray[0]["startPlace"].stringValue(), "广州");

    // Six routes of the two-tab screen: its own list keeps five, the full record stays.
    const char* places[] = {"上海虹桥", "杭州萧山", "成都双流", "深圳宝安", "西安咸阳", "昆明长水"};
    s->segmentAction(1);
    // Only the names change from turn to turn, the codes are left alone, and the six still count
    // as different routes. Six saves overrun the cap of five by one, so 上海虹桥 drops out.
    for (const char* place : places) {
        s->startPlace = place;
        s->endPlace = "北京首都";
        s->saveHistory();
    }
    EXPECT_EQ(s->historyByPlaceArray.size(), 5u);
    EXPECT_EQ(s->historyByPlaceArray[0]["startPlace"].stringValue(), "昆明长水");
    auto file = searchHistory::read(searchHistory::kByPlaceFile);
    // The cap counts this screen's own shape alone: five place records and the one full record
    // make six.
    ASSERT_EQ(file.size(), 6u);
    EXPECT_EQ(file.back()["startCity"].stringValue(), "广州");
    // A code without any place name gives nothing to list, so this is the record the single form
    // passes over.
    searchHistory::appendNewest(searchHistory::kByPlaceFile, ns::Value::dictionary({{"startCode", "XXX"}}));

    // The single form lists both shapes newest first with the names it has, and
    // a tapped place record fills its form.
    ns::UserDefaults::standardUserDefaults()->setObject(ns::Value(1), "removeHistory");
    auto single = SearchFlightViewController::create();
    nav->pushViewController(single, false);
    ui::testing::advance(0.1);
    // The file holds seven records by now: five place records, the full one and the one with
    // nothing but a code. The last is left out, which makes six.
    ASSERT_EQ(single->historyByPlaceArray.size(), 6u);
    EXPECT_EQ(single->historyByPlaceArray[0]["statrtCnbabla"].stringValue(), "广州白云");
    EXPECT_EQ(single->historyByPlaceArray[1]["statrtCnbabla"].stringValue(), "杭州萧山");
    // A place record has a single name for each end, so both name fields are filled from it.
    EXPECT_EQ(single->historyByPlaceArray[1]["startCity"].stringValue(), "杭州萧山");
}

// One search screen gets each shape of reply in turn. Type 1 with one entry opens the status page,
// type 1 with two entries opens the leg list, and type 2 opens the choice of numbers; the replies
// without a flight just raise alerts.
TEST_F(SearchNewsTest, NumberRepliesOpenTheStatusPageTheLegsOrTheChoice) {
    auto s = open();
    s->flightNo->setText(" ca1501 ");
    s->searchByFlyNo();
    ASSERT_EQ(calls.size(), 1u);
    // The number is put in capitals but keeps its outer spaces, so the reply, not the field, has
    // to supply the number for the history.
    EXPECT_EQ(calls[0].params["flightNo"].stringValue(), " CA1501 ");
    EXPECT_EQ(calls[0].params["deptFlightDate"].stringValue(), s->date1Str);

    // One flight: the status page (its placeholder here) and the server's number in the history.
    answer(found(ns::Value::dictionary(
        {{"isSuccess", true}, {"type", 1}, {"flightStatusList", ns::Value::array({leg("CA1501", "2026-12-17")})}})));
    EXPECT_NE(top(), s);
    EXPECT_EQ(s->historyByCodeArray.size(), 1u);
    EXPECT_EQ(s->historyByCodeArray[0]["flightNo"].stringValue(), "CA1501");
    // Going back to the root after a page has opened puts the search screen on top again, so the
    // next check of top() speaks for the next reply.
    nav->popToRootViewControllerAnimated(false);

    // Several legs: the leg list with the date the search sent.
    s->date1Str = "20160301";
    s->searchByFlyNo();
    answer(found(ns::Value::dictionary(
        {{"isSuccess", true},
         {"type", 1},
         {"flightStatusList",
          ns::Value::array({leg("MU5183", "2016-03-01", "PEK", "XIY"), leg("MU5183", "2016-03-01", "XIY", "CTU")})}})));
    auto legs = std::dynamic_pointer_cast<MultistageFlightListViewController>(top());
    ASSERT_TRUE(legs);
    // The leg list gets the date with hyphens: 20160301 as sent becomes 2016-03-01.
    EXPECT_EQ(legs->searchDate, "2016-03-01");
    EXPECT_EQ(legs->flightInfoArray.size(), 2u);
    nav->popToRootViewControllerAnimated(false);

    // Empty answers.
    s->searchByFlyNo();
    // Four ways to come back without a flight: an empty list, isSuccess false, a server error with
    // its text, and no data at all. The alerts pile up and are compared in this order; the empty
    // list has a message of its own and the server's text is passed on as it is.
    answer(found(
        ns::Value::dictionary({{"isSuccess", true}, {"type", 1}, {"flightStatusList", ns::Value::emptyArray()}})));
    s->searchByFlyNo();
    answer(found(ns::Value::dictionary({{"isSuccess", false}})));
    s->searchByFlyNo();
    answer(envelope(ns::Value(), 5, "系统维护中"));
    s->searchByFlyNo();
    answer(envelope(ns::Value()));
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{SearchFlightNewsViewController::kNoFlightMessage,
                                                      "未查询到该航班", "系统维护中", "未查询到该航班"}));

    // Several numbers: the choice, airline names where known; a pick searches its number.
    s->searchByFlyNo();
    answer(found(ns::Value::dictionary(
        {{"isSuccess", true}, {"type", 2}, {"flightNoList", ns::Value::array({"CA1501", "ZZ77", "9"})}})));
    auto choose = std::dynamic_pointer_cast<ChooseFlightViewController>(top());
    ASSERT_TRUE(choose);
    ASSERT_EQ(choose->dataArray.size(), 3u);
    // The airline name is not pinned down. The row has to be more than the bare number and must
    // end in a space and CA1501, which together are 7 characters.
    EXPECT_NE(choose->dataArray[0], "CA1501");
    EXPECT_EQ(choose->dataArray[0].substr(choose->dataArray[0].size() - 7), " CA1501");
    // A number whose airline has no known name, or a text too short to carry one, is listed as it
    // came.
    EXPECT_EQ(choose->dataArray[1], "ZZ77");
    EXPECT_EQ(choose->dataArray[2], "9");
    // The pick closes the choice and hands the row's text back. The search screen takes the number
    // out of it, puts it in the field and searches again, so a new call is in calls without a tap
    // on the search button.
    choose->tableViewDidSelectRowAtIndexPath(*choose->tableView, ui::IndexPath(0, 0));
    EXPECT_EQ(top(), s);
    EXPECT_EQ(calls.back().params["flightNo"].stringValue(), "CA1501");
    EXPECT_EQ(s->historyByCodeArray[0]["flightNo"].stringValue(), "CA1501");
    EXPECT_EQ(s->flightNo->text(), "CA1501");
}

TEST_F(SearchNewsTest, RouteSearchRecordsTheRouteAndOpensTheListOnlyWithFlights) {
    auto s = open();
    s->segmentAction(1);
    s->date2Str = "2026-12-17";
    s->searchByFlyPlace();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].api, 64);
    EXPECT_EQ(calls[0].params["rdate"].stringValue(), "20261217");
    // The record is written when the search goes out, before a reply, so a route without flights
    // stays in the history too.
    EXPECT_EQ(s->historyByPlaceArray.size(), 1u);
    EXPECT_FALSE(s->historyTable->isHidden());
    auto defaults = ns::UserDefaults::standardUserDefaults();
    answer(found(ns::Value::dictionary({{"pcont", ns::Value::emptyArray()}})));
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{SearchFlightNewsViewController::kNoRouteFlightMessage}));
    // The two places are stored together with opening a list, so an answer without flights must
    // leave them unset.
    EXPECT_TRUE(defaults->objectForKey("searchStartPlace").isNil());

    // Swaps the ends, so the next search runs from SHA to PEK and counts as a second route.
    s->changeCity();
    s->searchByFlyPlace();
    answer(found(ns::Value::dictionary(
        {{"pcont", ns::Value::array(
                       {ns::Value::dictionary({{"pflycode", "MU5101"}, {"pairport1", "SHA"}, {"pairport2", "PEK"}})})},
         {"page", 1},
         {"pageSize", 3}})));
    auto list = std::dynamic_pointer_cast<FlightListViewController>(top());
    ASSERT_TRUE(list);
    // The list is given the date with hyphens, while the request carried it without them.
    EXPECT_EQ(list->searchTimeStr, "2026-12-17");
    EXPECT_EQ(defaults->objectForKey("searchStartPlace").stringValue(), "SHA");
    EXPECT_EQ(defaults->objectForKey("searchEndPlace").stringValue(), "PEK");
    // Newest first, without a second copy of a repeated route.
    EXPECT_EQ(s->historyByPlaceArray.size(), 2u);
    EXPECT_EQ(s->historyByPlaceArray[0]["startCode"].stringValue(), "SHA");

    // A number reply is not used while the last search was by route.
    s->searchBtn = 2;
    const auto depth = nav->viewControllers().size();
    s->searchByCodeSuccess(found(ns::Value::dictionary(
        {{"isSuccess", true}, {"type", 1}, {"flightStatusList", ns::Value::array({leg("CA1501", "2026-12-17")})}})));
    EXPECT_EQ(nav->viewControllers().size(), depth);
}

TEST_F(SearchNewsTest, InputsSearchOnceWhenShownAndHistoryTapFillsTheForm) {
    // The form and the request differ on purpose in the checks below: the field keeps ca1501 as it
    // was given, while the call has it in capitals.
    auto s = open(ns::Value::dictionary({{"autoSearch", true}, {"flightNum", "ca1501"}, {"flightDate", "20261217"}}));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].params["flightNo"].stringValue(), "CA1501");
    EXPECT_EQ(calls[0].params["deptFlightDate"].stringValue(), "20261217");
    EXPECT_EQ(s->flightNo->text(), "ca1501");
    // A second appearance, such as the return from a pushed page, must not start the search again.
    s->viewDidAppear(false);
    EXPECT_EQ(calls.size(), 1u);

    s->saveHistoryByCode("MU5101");
    s->flightNo->setText("");
    // The record just saved is at the top, so row 0 is MU5101. A tap on the history fills the
    // field and sends nothing; the user still has to start the search.
    s->tableViewDidSelectRowAtIndexPath(*s->historyTable, ui::IndexPath(0, 0));
    EXPECT_EQ(s->flightNo->text(), "MU5101");
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SearchNewsTest, TheNewFeatureDotGoesForGoodAfterOneTap) {
    auto s = open();
    ASSERT_TRUE(s->newFeatureDot);
    // The tap hides the dot at once and is remembered outside the screen: a newly made screen has
    // no dot at all, not merely a hidden one.
    s->onAttentionClicked();
    EXPECT_TRUE(s->newFeatureDot->isHidden());
    nav->popToRootViewControllerAnimated(false);
    auto again = open();
    EXPECT_FALSE(again->newFeatureDot);
}

// ---- legs ----

// The subscription list's add button opens the search by class name in its subscribe mode.
TEST_F(FlightSearchTest, TheSubscribeModeArrivesByItsKey) {
    // The screen is made from a string, so its class has to be registered first, which the
    // fixture's SetUp does. A null result or another type ends as null after the cast.
    auto screen = std::dynamic_pointer_cast<SearchFlightViewController>(flightsearch::makeScreen(
        "SearchFlightViewController", ns::Value::dictionary({{"isFromSubscribe", true}}), "航班查询"));
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isFromSubscribe);
}

// The legs fall into two sections: those of the first date and all the rest. Two legs are of
// 02-29, and the ones of 03-01 and 03-02 share the second section, so the sizes are 2 and 2, not
// three groups.
TEST_F(FlightSearchTest, LegsGroupByTheFirstDateAndOfferTheDayBefore) {
    auto screen = MultistageFlightListViewController::create();
    MultistageFlightListViewController::Legs legs;
    // The fourth leg is of the first date again, after two later ones, so grouping cannot rely on
    // neighbours having the same date.
    for (const auto& l : {leg("MU5183", "2016-02-29", "PEK", "XIY"), leg("MU5183", "2016-03-01", "XIY", "CTU"),
                          leg("MU5183", "2016-03-02", "CTU", "KMG"), leg("MU5183", "2016-02-29", "PEK", "CTU")})
        legs.push_back(FlightStatusInfoModel::createWithData(l));
    screen->setFlightInfoArray(legs);
    screen->setSearchDate("2016-02-29");
    show(screen);
    ASSERT_EQ(screen->flightInfoGroupedByDateArray.size(), 2u);
    EXPECT_EQ(screen->flightInfoGroupedByDateArray[0].size(), 2u);
    EXPECT_EQ(screen->flightInfoGroupedByDateArray[1].size(), 2u);
    auto first = std::dynamic_pointer_cast<MultistageFlightListTableViewCell>(
        screen->tableView->cellForRowAtIndexPath(ui::IndexPath(0, 0)));
    ASSERT_TRUE(first);
    // The first section is the day that was searched, so its cell offers no other day and its
    // departure label stays empty.
    EXPECT_TRUE(first->bottomButton->isHidden());
    EXPECT_EQ(first->deptDateLabel->text(), "");
    // Row 0 of section 1 is the leg of 03-01 from XIY to CTU. 2016 is a leap year, so the day
    // before it is 29 February, the date the button names.
    auto second = std::dynamic_pointer_cast<MultistageFlightListTableViewCell>(
        screen->tableView->cellForRowAtIndexPath(ui::IndexPath(1, 0)));
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->bottomButton->isHidden());
    EXPECT_EQ(second->bottomButton->titleForState(ui::ControlStateNormal).value_or(""),
              "想查询02月29日航班？点击此处查看");
    EXPECT_EQ(second->deptDateLabel->text(), "当地时间01日");

    screen->searchFlightStatus(*second->bottomButton);
    ASSERT_EQ(calls.back().api, 59);
    // This call keeps the hyphens in the date, where a row of the flight list sends the form
    // 20261217.
    EXPECT_EQ(calls.back().params["deptFlightDate"].stringValue(), "2016-02-29");
    EXPECT_EQ(calls.back().params["deptAirportCode"].stringValue(), "XIY");
    // Two entries of the leg's airports: the later one opens.
    auto a = leg("MU5183", "2016-02-29", "XIY", "CTU");
    auto b = a;
    b.set("flightStatus", "延误");
    // The entry in front is PEK to SHA and is passed over, because its airports are not the XIY
    // and CTU of the pressed leg.
    answer(envelope(ns::Value::dictionary(
        {{"isSuccess", true}, {"flightStatusList", ns::Value::array({leg("MU5183", "2016-02-29"), a, b})}})));
    EXPECT_NE(top(), screen);
    nav->popToRootViewControllerAnimated(false);
    screen->searchFlightStatus(*second->bottomButton);
    // Both entries are PEK to SHA. Having several does not help when none of them has the leg's
    // airports, so the alert comes instead of a page.
    answer(envelope(ns::Value::dictionary(
        {{"isSuccess", true},
         {"flightStatusList", ns::Value::array({leg("MU5183", "2016-02-29"), leg("MU5183", "2016-02-29")})}})));
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"未查询到该航班"}));
}

TEST_F(FlightSearchTest, VerifyingALegSendsItsAirportsAndShowsTheServerMessage) {
    auto screen = MultistageFlightListViewController::create();
    screen->setFlightInfoArray({FlightStatusInfoModel::createWithData(leg("CA1501", "2026-12-17"))});
    // With view type 1 a tap on a row sends the verifying call with the leg's airports and date.
    screen->setViewType(1);
    show(screen);
    screen->tableViewDidSelectRowAtIndexPath(*screen->tableView, ui::IndexPath(0, 0));
    ASSERT_EQ(calls.back().api, 95);
    EXPECT_EQ(calls.back().params["adept"].stringValue(), "PEK");
    EXPECT_EQ(calls.back().params["flightDate"].stringValue(), "2026-12-17");
    answer(envelope(ns::Value(), 4, "行程不存在"));
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"行程不存在"}));
    EXPECT_EQ(top(), screen);
    // The same call answered again. The error before left the screen on top, so the page that
    // opens now comes from this reply.
    answer(envelope(ns::Value::dictionary({{"valid", 1}})));
    EXPECT_NE(top(), screen);
}

// ---- the picker ----

class Chooser : public ns::Object, public ISelectFlightDelegate {
    ZEL_OBJECT(Chooser, ns::Object)
public:
    void didSelectFlight(const std::string& text) override {
        chosen.push_back(text);
        // Noted at the moment of the call, because by the end of the test the picker is gone
        // whether it told its delegate before or after leaving.
        topWhenTold = nav ? nav->topViewController() : nullptr;
    }
    std::vector<std::string> chosen;
    // Not owned: the fixture keeps the stack alive. While it is null, no top screen is noted.
    ui::NavigationController* nav = nullptr;
    ui::ViewControllerPtr topWhenTold;
};

TEST_F(FlightSearchTest, PickerTellsItsDelegateAfterLeavingAndTheBackButtonTellsNobody) {
    auto root = ui::ViewController::create();
    show(root);
    auto chooser = Chooser::create();
    chooser->nav = nav.get();
    auto picker = ChooseFlightViewController::create();
    picker->setDataArray({"中国国航 CA1501", " MU5101 "});
    picker->setDelegate(chooser);
    nav->pushViewController(picker, false);
    ui::testing::advance(0.1);
    EXPECT_EQ(picker->title(), "选择航班");
    // The chosen row has spaces around it and reaches the delegate unchanged; finding the number
    // in it is left to flightNoOfChosenRow.
    picker->tableViewDidSelectRowAtIndexPath(*picker->tableView, ui::IndexPath(0, 1));
    EXPECT_EQ(chooser->chosen, (std::vector<std::string>{" MU5101 "}));
    // The picker had already left the stack when it told the delegate, so a delegate may push a
    // page or search at once without the picker in the way.
    EXPECT_EQ(chooser->topWhenTold, root);
    // Cutting after the last space would turn this text into an empty number, so the outer spaces
    // have to go as well as the airline name.
    EXPECT_EQ(flightNoOfChosenRow(" MU5101 "), "MU5101");
    EXPECT_EQ(flightNoOfChosenRow("中国国航 CA1501"), "CA1501");

    // The same picker is pushed again with its delegate still set, so a call made by back() would
    // be heard and raise the count to 2.
    nav->pushViewController(picker, false);
    picker->back();
    ui::testing::advance(0.5);
    EXPECT_EQ(chooser->chosen.size(), 1u);
}

}  // namespace flightsearch_screens_test

// Stands at global scope, so the type is written with its namespace. The string is the name the
// class is registered under and has to stay unique among the registered classes.
ZEL_DEFINE_CLASS_NAMED(flightsearch_screens_test::Chooser, "FlightSearchTestChooser")

#include "app/flightsearch/AddFlightDrawerView.h"
#include "app/widgets/SingleSelectBarPlain.h"

namespace flightsearch_drawer_test {

using flightsearch_testing::FlightSearchTest;

// Notes both delegate methods in one vector, so their order can be checked too. Service kinds are
// moved up by 100 to keep them apart from cell numbers: kind 1 is heard as 101, cell 1 as 1.
class Host : public ns::Object, public IAddFlightDrawerDelegate {
    ZEL_OBJECT(Host, ns::Object)
public:
    void cellDidSelected(long which) override { heard.push_back(which); }
    void commitHttpservice(long kind) override { heard.push_back(100 + kind); }
    std::vector<long> heard;
};

TEST_F(FlightSearchTest, DrawerChecksItsFormReportsTapsAndKeepsTheRouteOnceAtTheEnd) {
    auto host = Host::create();
    auto drawer = AddFlightDrawerView::createWithFrame({0, 0, 320, 240}, host);
    // The drawer is a plain view, so it goes straight onto the window without show(), and nav
    // stays null in this test.
    window->addSubview(drawer);
    EXPECT_EQ(drawer->startPlace->text(), "北京首都");
    EXPECT_EQ(drawer->endCode, "SHA");
    // Eight characters is the date without hyphens, as in 20261217.
    EXPECT_EQ(drawer->date1Str.size(), 8u);

    drawer->flightNo->setText("  ");
    // A blank number stops at the alert. The host hears nothing of it, as the list below begins
    // with the 101 of the valid search.
    drawer->searchByFlyNo();
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"请输入航班号"}));
    drawer->flightNo->setText("ca1501");
    drawer->searchByFlyNo();
    drawer->dateSelect(*drawer->dateSlecetBar2);
    drawer->dateSelect(*drawer->dateSlecetBar);
    drawer->cityClicked(1);
    // In the order of the steps above: the number search, dateSlecetBar2, dateSlecetBar and the
    // city cell, whose number also stays in chooseCell.
    EXPECT_EQ(host->heard, (std::vector<long>{101, 33, 22, 1}));
    EXPECT_EQ(drawer->chooseCell, 1);

    // The codes and the shown names have to move together, and a second swap has to bring back the
    // route the drawer started with.
    drawer->changeCity();
    EXPECT_EQ(drawer->startCode, "SHA");
    EXPECT_EQ(drawer->citySelectView->startCity(), "上海虹桥");
    drawer->changeCity();
    EXPECT_EQ(drawer->startCode, "PEK");

    host->heard.clear();
    // The host hears of both searches, but the repeated route leaves one record.
    drawer->searchByFlyPlace();
    drawer->searchByFlyPlace();
    EXPECT_EQ(host->heard, (std::vector<long>{102, 102}));
    auto records = searchHistory::read(searchHistory::kByPlaceFile);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["startCode"].stringValue(), "PEK");

    // Only the shown name changes while endCode is still SHA, so the two ends are compared by
    // their text. A refused search does not reach the host, whose list stays at two.
    drawer->endPlace->setText("北京首都");
    drawer->searchByFlyPlace();
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"出发地和目的地不能相同"}));
    EXPECT_EQ(host->heard.size(), 2u);

    // A new drawer starts with the last route searched.
    searchHistory::appendNewest(
        searchHistory::kByPlaceFile,
        ns::Value::dictionary(
            {{"startPlace", "广州白云"}, {"endPlace", "北京首都"}, {"startCode", "CAN"}, {"endCode", "PEK"}}));
    auto next = AddFlightDrawerView::createWithFrame({0, 0, 320, 240}, host);
    EXPECT_EQ(next->startCode, "CAN");
    // 29 February 2016 was a Monday; a leap day also tests the calendar arithmetic behind the
    // name.
    EXPECT_EQ(AddFlightDrawerView::weekFromDate("2016-02-29"), "星期一");
    drawer->removeFromSuperview();
}

}  // namespace flightsearch_drawer_test

ZEL_DEFINE_CLASS_NAMED(flightsearch_drawer_test::Host, "FlightSearchTestDrawerHost")

#include "app/flightsearch/SearchFlightViewController.h"

namespace flightsearch_search_screen_test {

using flightsearch_testing::FlightSearchTest;

TEST_F(FlightSearchTest, SearchScreenSearchesAutomaticallyAlertsOnlyWhatItMustAndListsHistoryNewestFirst) {
    // The file's last record, CA1501, has to come first in the list that the screen shows.
    searchHistory::write(searchHistory::kByCodeFile, {ns::Value::dictionary({{"flightNo", "MU5101"}}),
                                                      ns::Value::dictionary({{"flightNo", "CA1501"}})});
    auto s = SearchFlightViewController::create();
    s->setAutoSearch(true, "ca1501", "20261217");
    show(s);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].api, 59);
    // This form sends the number as it was given, where the two-tab screen puts it in capitals.
    EXPECT_EQ(calls[0].params["flightNo"].stringValue(), "ca1501");
    EXPECT_EQ(calls[0].params["deptFlightDate"].stringValue(), "20261217");
    ASSERT_EQ(s->historyByCodeArray.size(), 2u);
    EXPECT_EQ(s->historyByCodeArray[0]["flightNo"].stringValue(), "CA1501");
    // The route history is emptied once per installation.
    EXPECT_EQ(ns::UserDefaults::standardUserDefaults()->objectForKey("removeHistory").integerValue(), 1);

    // A failed call says nothing of its own; a server error does.
    fail();
    EXPECT_TRUE(takeAlerts().empty());
    s->searchFlight();
    answer(envelope(ns::Value(), 7, "查询人数过多"));
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"查询人数过多"}));
    EXPECT_EQ(top(), s);

    // The same city at both ends.
    s->segmentAction(1);
    // Both ends now refer to one and the same City.
    s->destCity = s->deptCity;
    s->searchFlight();
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"出发地和目的地不能相同"}));

    s->changeCityClicked();
    // The swap just before exchanged two references to the same city and so changed nothing. A new
    // City is made for the destination because writing SHA into the old one would change the
    // departure as well.
    s->destCity = City::create();
    s->destCity->cityCode = "SHA";
    s->destCity->cNbabla = "虹桥";
    s->searchFlight();
    EXPECT_EQ(calls.back().api, 64);
    EXPECT_FALSE(s->historyTableView->isHidden());
    // One record: the search refused for its equal ends left none behind.
    EXPECT_EQ(s->historyByPlaceArray.size(), 1u);
    answer(envelope(ns::Value::dictionary(
        {{"pcont", ns::Value::array(
                       {ns::Value::dictionary({{"pflycode", "CA1501"}, {"pairport1", "PEK"}, {"pairport2", "SHA"}})})},
         {"page", 1},
         {"pageSize", 2}})));
    EXPECT_TRUE(std::dynamic_pointer_cast<FlightListViewController>(top()));
}

// In subscribe mode each kind of reply opens the subscribe flight list with the kind it came from:
// 2 one flight, 1 its legs, 0 a route.
TEST_F(FlightSearchTest, InSubscribeModeEveryReplyOpensTheSubscribeFlightList) {
    auto s = std::dynamic_pointer_cast<SearchFlightViewController>(flightsearch::makeScreen(
        "SearchFlightViewController", ns::Value::dictionary({{"isFromSubscribe", true}}), "航班查询"));
    ASSERT_TRUE(s);
    s->setAutoSearch(true, "CA1501", "20261217");
    show(s);
    ASSERT_EQ(calls.size(), 1u);
    // Gives -1 when something other than the subscribe list is on top, which matches none of the
    // expected kinds. It also goes back to the root, so the next search starts from the form.
    auto openedType = [&]() -> long {
        auto list = std::dynamic_pointer_cast<SubscribeFlightListViewController>(top());
        const long type = list ? list->subscribeType() : -1;
        nav->popToRootViewControllerAnimated(false);
        return type;
    };
    answer(envelope(ns::Value::dictionary(
        {{"isSuccess", true}, {"type", 1}, {"flightStatusList", ns::Value::array({flightsearch_screens_test::leg("CA1501", "2026-12-17")})}})));
    EXPECT_EQ(openedType(), 2);
    s->searchFlight();
    // The reply's type is 1 here as in the case before; the second entry is what turns the list's
    // kind from 2 to 1.
    answer(envelope(ns::Value::dictionary(
        {{"isSuccess", true},
         {"type", 1},
         {"flightStatusList", ns::Value::array({flightsearch_screens_test::leg("MU5183", "2026-12-17", "PEK", "XIY"),
                                                flightsearch_screens_test::leg("MU5183", "2026-12-17", "XIY", "CTU")})}})));
    EXPECT_EQ(openedType(), 1);

    s->segmentAction(1);
    // Only the destination is set, and the departure stays as the form preset it. The reply has to
    // be a page with flights, since an empty one would give no list to open.
    s->destCity = City::create();
    s->destCity->cityCode = "SHA";
    s->destCity->cNbabla = "虹桥";
    s->searchFlight();
    ASSERT_EQ(calls.back().api, 64);
    answer(envelope(ns::Value::dictionary(
        {{"pcont", ns::Value::array(
                       {ns::Value::dictionary({{"pflycode", "CA1501"}, {"pairport1", "PEK"}, {"pairport2", "SHA"}})})},
         {"page", 1},
         {"pageSize", 2}})));
    EXPECT_EQ(openedType(), 0);
}

}  // namespace flightsearch_search_screen_test

namespace flightsearch_pickers_test {

using flightsearch_testing::FlightSearchTest;

class PickersTest : public FlightSearchTest {
protected:
    void SetUp() override {
        FlightSearchTest::SetUp();
        // With no location source the city picker does not depend on where the test runs. It is
        // set after the base SetUp, so it goes on top of the prepared classes and databases.
        ns::Settings::shared()->setOverride("location.source", ns::Value("none"));
    }
    // On the city picker on top: searches the text and taps the first result.
    void pickCity(const std::string& text) {
        // The ASSERTs in here leave only this helper, so callers check afterwards that their own
        // screen is on top again and holds the city.
        auto picker = std::dynamic_pointer_cast<SelectCityViewController>(top());
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->showType(), 1);
        ASSERT_TRUE(ui::testing::tap(*picker->searchBar()->searchField()));
        ASSERT_TRUE(ui::testing::typeText(text));
        ASSERT_FALSE(picker->searchResultArray().empty());
        auto cell = picker->cityTableView()->cellForRowAtIndexPath({0, 0});
        ASSERT_TRUE(cell);
        ASSERT_TRUE(ui::testing::tap(*cell));
        // Lets the picker close, so that the caller finds its own screen on top.
        ui::testing::advance(0.6);
    }
    // On the calendar on top: checks the preset day and taps the 15th of its month.
    std::string pickDay(const std::string& preset) {
        auto calendar = std::dynamic_pointer_cast<CalendarViewController>(top());
        // ASSERT cannot be used in a function that returns a value, so a missing calendar is
        // reported this way and the empty string is returned.
        if (!calendar) ADD_FAILURE() << "no calendar on top";
        if (!calendar) return "";
        EXPECT_FALSE(calendar->isFromTicket());
        EXPECT_EQ(ns::formatDate(calendar->selectedDate().value_or(ns::Date()), "yyyy-MM-dd"), preset);
        const auto& dates = calendar->calendarView()->datesIndex();
        // The two lists run in parallel: button i belongs to date i.
        const auto& buttons = calendar->calendarView()->buttonsIndex();
        // Each month has a 15th, so the search works on whatever day the test runs.
        for (std::size_t i = 0; i < dates.size(); ++i)
            if (ns::formatDate(dates[i], "dd") == "15") {
                // Formatted before the tap, because dates refers into the calendar that the tap
                // closes.
                const std::string picked = ns::formatDate(dates[i], "yyyy-MM-dd");
                EXPECT_TRUE(ui::testing::tap(*buttons[i]));
                ui::testing::advance(0.6);
                return picked;
            }
        ADD_FAILURE() << "no 15th on the page";
        return "";
    }
};

TEST_F(PickersTest, TheTwoTabSearchTakesTheCityAndTheDayFromThePickersAndSendsThem) {
    auto s = SearchFlightNewsViewController::create();
    show(s);
    s->segmentAction(1);
    // Read before the calendar opens, as the calendar has to come up with this day preset.
    const std::string today = s->date2Str;

    ASSERT_TRUE(ui::testing::tap(*s->citySelectView->endArea()));
    ui::testing::advance(0.6);
    pickCity("hgh");
    EXPECT_EQ(top(), s);
    EXPECT_EQ(s->endCode, "HGH");
    EXPECT_EQ(s->citySelectView->endCity(), s->endPlace);
    // The name itself is not fixed here: it has to be there and agree with the one shown in the
    // select view.
    EXPECT_FALSE(s->endPlace.empty());

    ASSERT_TRUE(ui::testing::tap(*s->placeDateSelectBar));
    ui::testing::advance(0.6);
    const std::string day = pickDay(today);
    EXPECT_EQ(top(), s);
    EXPECT_EQ(s->date2Str, day);
    // Position 8 is where the day starts: 2026-12-15 gives 15.
    EXPECT_EQ(s->placeDateSelectBar->subContent(), day.substr(8));

    // Looked for inside the route panel only, as the same words may stand elsewhere on the screen.
    ASSERT_TRUE(ui::testing::tap(*ui::testing::findViewWithText("航班查询", s->routePanel.get())));
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().api, 64);
    EXPECT_EQ(calls.back().params["rstartcity"].stringValue(), "PEK");
    EXPECT_EQ(calls.back().params["rendcity"].stringValue(), "HGH");
    std::string compact = day;
    // Takes out the hyphens, so 2026-12-15 becomes 20261215, the form the request uses.
    std::erase(compact, '-');
    EXPECT_EQ(calls.back().params["rdate"].stringValue(), compact);
}

TEST_F(PickersTest, TheSingleFormSearchTakesTheCityAndTheDayFromThePickers) {
    auto s = SearchFlightViewController::create();
    show(s);
    s->segmentAction(1);
    // Gives the table time to build its rows; the city cell is needed in the next step.
    ui::testing::advance(0.1);
    ASSERT_TRUE(s->cityCell);
    ASSERT_TRUE(ui::testing::tap(*s->cityCell->deptCityButton()));
    ui::testing::advance(0.6);
    pickCity("can");
    EXPECT_EQ(top(), s);
    ASSERT_TRUE(s->deptCity);
    EXPECT_EQ(s->deptCity->cityCode, "CAN");

    // Row 1 of the route form is the date. The calendar it opens has to be preset to the form's
    // own flightDate, which is read again afterwards to see the change.
    s->tableViewDidSelectRowAtIndexPath(*s->searchByPlaceTableView, {0, 1});
    ui::testing::advance(0.6);
    const std::string day = pickDay(ns::formatDate(s->flightDate.value_or(ns::Date()), "yyyy-MM-dd"));
    ASSERT_TRUE(s->flightDate);
    EXPECT_EQ(ns::formatDate(*s->flightDate, "yyyy-MM-dd"), day);

    s->searchFlight();
    ASSERT_FALSE(calls.empty());
    // The code of the picked city has to reach the request, not just the form.
    EXPECT_EQ(calls.back().params["rstartcity"].stringValue(), "CAN");
}

}  // namespace flightsearch_pickers_test
