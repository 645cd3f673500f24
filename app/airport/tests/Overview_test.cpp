// The airport screen: the tab container, the overview with its status,
// basic information, traffic lines, telephones, notices and the shop page.

#include <gtest/gtest.h>

#include "app/airport/AirPortBriefInfoViewController.h"
#include "app/airport/AirPortInfoVIewController.h"
#include "app/airport/AirPortNewInfoViewController.h"
#include "app/airport/AirPortTabController.h"
#include "app/airport/AirPortTranficInfoDetailViewController.h"
#include "app/airport/AirPortViewController.h"
#include "app/airport/AirportBaseinfoViewController.h"
#include "app/airport/AirportBusinessController.h"
#include "app/airport/AirportMessageListTableViewCell.h"
#include "app/airport/AirportMessageListViewController.h"
#include "app/airport/LineDetailSectionHeaderView.h"
#include "app/airport/ZELTerminalMapViewController.h"
#include "app/airport/tests/AirportPagesSupport.h"
#include "app/shell/FunctionProxy.h"
#include "app/uifoundation/CustomAlertView.h"
#include "ns/Settings.h"
#include "ui/Application.h"

namespace airport_overview_test {

using airport_testing::AirportPagesTest;
using Brief = AirPortBriefInfoViewController;

// Builds one entry of the "airportFunctions" list. Name and icon are filler as far as these tests
// go: which row an entry makes is checked against its code and isOpen, so f5 with isOpen 1 adds a
// meteorology row and f5 with 0 adds none.
ns::Value function(const char* code, const char* name, long open, const char* url = "") {
    return ns::Value::dictionary({{"code", code}, {"funcName", name}, {"funcIcon", ""}, {"isOpen", open}, {"url", url},
                                  {"isUrl", 0}});
}

// Starts from a complete airport status and lays the changes over it, so a test names just the
// fields it cares about. The values mix strings and numbers on purpose for the reader of the
// reply: delayFlight is "3" while cancelFlight is the number 1, and both must end up in the same
// label.
ns::Value status(const ns::Value& changes = ns::Value()) {
    ns::Value d = ns::Value::dictionary({{"airportWeatherInformation", "雷雨预警"},
                                         {"temprature", "3℃"},
                                         {"type", "雷阵雨转多云"},
                                         {"isTrafficNormal", 2},
                                         {"traffic_1", "小面积延误"},
                                         {"traffic_2", "出港"},
                                         {"queueNumber", "12架"},
                                         {"delayFlight", "3"},
                                         {"cancelFlight", 1}});
    // The default argument is not a dictionary, so status() without changes skips the merge and
    // returns the base data as it is.
    if (changes.isDictionary())
        for (const auto& [k, v] : changes.asDictionary()) {
            // A null removes the key instead of storing a null, which lets a case tell a missing
            // field from an empty one: "delayFlight" set to null is absent from the reply, while
            // "temprature" set to "" is present and empty.
            if (v.isNull())
                d.remove(k);
            else
                d.set(k, v);
        }
    return d;
}

class OverviewTest : public AirportPagesTest {
protected:
    // Returns before any reply is delivered, so the page still has its initial header and rows. A
    // test that needs server data calls answer() itself.
    std::shared_ptr<Brief> openOverview() {
        auto page = Brief::create();
        show(page);
        return page;
    }
    // Reduces a section to its row kinds, so that one comparison checks which rows exist, how many
    // there are and their order.
    static std::vector<int> kinds(const Brief& page, std::size_t section) {
        std::vector<int> out;
        for (const auto& r : page.tableSections()[section]) out.push_back(r.kind);
        return out;
    }
};

// Walks the page through four appearances. The rule is that a request goes out when the airport
// differs from the one last asked for, not whenever the page appears.
TEST_F(OverviewTest, FirstAppearanceStoresPekAndAsksOnceUntilTheAirportChanges) {
    auto page = openOverview();
    // Nothing was stored before, so the first appearance itself writes the default code.
    EXPECT_EQ(stored(), std::optional<std::string>("PEK"));
    ASSERT_EQ(count(110), 1);
    EXPECT_EQ(calls.back().params["airPort"].stringValue(), "PEK");
    EXPECT_EQ(calls.back().loadingType, 2);
    EXPECT_EQ(page->title(), "首都国际机场");
    // Coming back with the same airport asks nothing.
    auto next = ui::ViewController::create();
    push(next);
    popTo(page);
    EXPECT_EQ(count(110), 1);
    // Another page chose SHA meanwhile.
    push(ui::ViewController::create());
    // The code changes while another page is on top, so the overview can notice it only on its
    // return, which is why the count is read after popTo.
    store("SHA");
    popTo(page);
    ASSERT_EQ(count(110), 2);
    EXPECT_EQ(calls.back().params["airPort"].stringValue(), "SHA");
    // A code the airport table does not know shows PEK and leaves the stored code.
    push(ui::ViewController::create());
    store("ZZZ");
    popTo(page);
    // The last request was for SHA, so finding PEK here also proves that a new request was sent.
    // The unknown code stays stored, unlike on the telephone page, which replaces it with PEK.
    EXPECT_EQ(calls.back().params["airPort"].stringValue(), "PEK");
    EXPECT_EQ(stored(), std::optional<std::string>("ZZZ"));
}

TEST_F(OverviewTest, TheReplyFillsTheHeaderAndTheNoticeDecidesItsHeight) {
    auto page = openOverview();
    // Read before any reply, this is the height with room for the notice. Both later heights are
    // measured against it, so the test does not depend on the screen size.
    const double full = page->headerView()->frame().size.height;
    answer(envelope(status()));
    EXPECT_FALSE(page->warningHeader()->isHidden());
    EXPECT_EQ(page->warningLabel()->text(), "雷雨预警");
    EXPECT_DOUBLE_EQ(page->headerView()->frame().size.height, full);
    // The unit sign of the reply is replaced: "3℃" is shown as "3°".
    EXPECT_EQ(page->realTimeTemperatureLabel()->text(), "3°");
    // The second traffic field comes first in the text: "出港" from traffic_2, then "小面积延误" from
    // traffic_1.
    EXPECT_EQ(page->dispatchStatusLabel0()->text(), "出港小面积延误");
    EXPECT_EQ(page->lineUpLabel()->text(), "正在排队: 12架");
    EXPECT_EQ(page->weatherLabel()->text(), "雷阵雨转多云");
    answer(envelope(status(ns::Value::dictionary({{"airportWeatherInformation", ""}}))));
    EXPECT_TRUE(page->warningHeader()->isHidden());
    // With an empty notice the header shrinks to 84/145 of its full height. The product is formed
    // first and in floating point; writing (84 / 145) on its own would be integer division and
    // give 0.
    EXPECT_DOUBLE_EQ(page->headerView()->frame().size.height, full * 84 / 145);
    // The label gets its fallback text although the header holding it is hidden, so no old notice
    // is left behind in it.
    EXPECT_EQ(page->warningLabel()->text(), "暂无机场通知");
}

// Checks how the three texts are put together when parts are missing. With delayFlight absent and
// cancelFlight 2 the result is " 2取消": the blank belongs to the cancel part and stays even when
// nothing stands before it. An empty temperature gives "--°", and without traffic_2 the traffic
// text is traffic_1 alone.
TEST_F(OverviewTest, DelaysTemperatureAndTrafficTexts) {
    struct Case {
        ns::Value changes;
        std::string delays, temperature, traffic;
    } cases[] = {
        {ns::Value(), "3延误 1取消", "3°", "出港小面积延误"},
        {ns::Value::dictionary({{"delayFlight", ns::Value::null()}, {"cancelFlight", 2}, {"temprature", "25℃"}}),
         " 2取消", "25°", "出港小面积延误"},
        {ns::Value::dictionary({{"delayFlight", ns::Value::null()}, {"cancelFlight", ns::Value::null()},
                                {"traffic_2", ns::Value::null()}, {"temprature", ""}}),
         "", "--°", "小面积延误"},
    };
    auto page = openOverview();
    // The replies all go to the same page, so each one must also overwrite what the previous case
    // left in the labels. The last case expects an empty delay text after " 2取消", which fails if
    // absent fields are simply skipped.
    for (const auto& c : cases) {
        answer(envelope(status(c.changes)));
        EXPECT_EQ(page->delayLabel()->text(), c.delays);
        EXPECT_EQ(page->realTimeTemperatureLabel()->text(), c.temperature);
        EXPECT_EQ(page->dispatchStatusLabel0()->text(), c.traffic);
    }
}

// Rows come from two sources: three fixed ones that exist before any reply, and those added by the
// function list and by "airPortQR". The test then sends a failed reply and a smaller good one to
// show that the first keeps the added rows and the second rebuilds them.
TEST_F(OverviewTest, FunctionsMakeTheRowsAndAFailedReplyKeepsThem) {
    auto page = openOverview();
    EXPECT_EQ(kinds(*page, 0), (std::vector<int>{Brief::kBoard, Brief::kRadar, Brief::kBasicInfo}));
    ns::Value functions = ns::Value::array({function("f3", "天气信息", 0, "https://m.zelvane.com/w?sid=#sessionId#"),
                                            function("f0", "机场商城", 1), function("f5", "机场气象", 1),
                                            function("f2", "机场社区", 1)});
    // Of the four functions, f3 is closed and makes no row. f5 goes to section 0 after the QR row,
    // although it is listed before f2, while f0 and f2 make up section 1.
    answer(envelope(status(ns::Value::dictionary({{"airportFunctions", functions}, {"airPortQR", "https://m.zelvane.com/qr"}}))));
    EXPECT_EQ(kinds(*page, 0), (std::vector<int>{Brief::kBoard, Brief::kRadar, Brief::kBasicInfo, Brief::kQR,
                                                 Brief::kMeteorology}));
    EXPECT_EQ(kinds(*page, 1), (std::vector<int>{Brief::kShop, Brief::kCommunity}));
    // An unsuccessful reply: placeholders in the header, the list and the record stay.
    answer(envelope(ns::Value(), 1001, "x"));
    // The failed reply resets the header texts but not the stored status, so header and rows
    // deliberately come from different states at this point.
    EXPECT_EQ(page->realTimeTemperatureLabel()->text(), "--°");
    EXPECT_EQ(page->delayLabel()->text(), "-架延误 -架取消");
    EXPECT_EQ(kinds(*page, 1), (std::vector<int>{Brief::kShop, Brief::kCommunity}));
    EXPECT_FALSE(page->airportStatusData()["airPortQR"].isAbsent());
    // A closed meteorology function adds no row.
    answer(envelope(status(ns::Value::dictionary({{"airportFunctions", ns::Value::array({function("f5", "机场气象", 0)})}}))));
    // This reply has no "airPortQR" either, so a count of three shows that the QR row of the
    // earlier reply is gone as well as the meteorology row.
    EXPECT_EQ(kinds(*page, 0).size(), 3u);
}

// Traces what happens to "#sessionId#" in a function's address. The https product page gets the id
// 10086$$S1, the local http page opens with the id left empty, and the remaining three addresses
// give no page at all.
TEST_F(OverviewTest, TheSessionIdGoesOnlyToSecureProductHosts) {
    // Logging in first matters: the empty id expected for the http address must come from the
    // address and not from a missing session.
    logIn();
    struct Case {
        const char* url;
        std::optional<std::string> opened;
    } cases[] = {
        {"https://m.zelvane.com/w?sid=#sessionId#", "https://m.zelvane.com/w?sid=10086$$S1"},
        {"http://127.0.0.1:8600/web/airport-flow.html?sid=#sessionId#", "http://127.0.0.1:8600/web/airport-flow.html?sid="},
        {"https://evil.example.com/w?sid=#sessionId#", std::nullopt},
        {"#sessionId#", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
    };
    // Makes the local http server the configured web host; the second case's address lies under
    // it.
    ns::Settings::shared()->setOverride("api.webHost", ns::Value("http://127.0.0.1:8600/web"));
    for (const auto& c : cases)
        EXPECT_EQ(Brief::functionPageAddress(function("f4", "实时流量", 1, c.url)), c.opened) << c.url;
}

// The passenger id has three outcomes, checked in order: "cid_" plus the device id while logged
// out, the session id once logged in, and nothing over http. The path is appended to the
// configured web host.
TEST_F(OverviewTest, TheShopAddressCarriesThePassengerOnlyOverHttps) {
    ns::Settings::shared()->setOverride("api.webHost", ns::Value("https://m.zelvane.com/web"));
    auto page = openOverview();
    LocalDataManager::saveCUUID(std::string("DEV1"));
    EXPECT_EQ(page->shopAddress(), std::optional<std::string>(
                                       "https://m.zelvane.com/web/ZelAirportBusiness/kunming/index.do?passengerId=cid_DEV1"));
    logIn();
    EXPECT_EQ(page->shopAddress(), std::optional<std::string>(
                                       "https://m.zelvane.com/web/ZelAirportBusiness/kunming/index.do?passengerId=10086$$S1"));
    // The user is still logged in and the device id is still saved, so the empty passengerId that
    // follows is due to the change to http alone.
    ns::Settings::shared()->setOverride("api.webHost", ns::Value("http://127.0.0.1:8600/web"));
    EXPECT_EQ(page->shopAddress(),
              std::optional<std::string>("http://127.0.0.1:8600/web/ZelAirportBusiness/kunming/index.do?passengerId="));
}

// The page that asks is compared with the address the shop was loaded from. Another path on the
// same https host may ask; another host, or the same host over http, may not.
TEST_F(OverviewTest, TheLoginBridgeAnswersOnlyTheShopsSecureOriginWithAnEscapedId) {
    auto shop = AirportBusinessController::create();
    shop->setWebLoadString("https://m.zelvane.com/ZelAirportBusiness/kunming/index.do?passengerId=");
    EXPECT_TRUE(shop->mayAskForLogin("https://m.zelvane.com/ZelAirportBusiness/kunming/product/x.do"));
    EXPECT_FALSE(shop->mayAskForLogin("https://evil.example.com/ZelAirportBusiness/kunming/index.do"));
    EXPECT_FALSE(shop->mayAskForLogin("http://m.zelvane.com/ZelAirportBusiness/kunming/index.do"));
    shop->setWebLoadString("http://127.0.0.1:8600/web/ZelAirportBusiness/kunming/index.do");
    // Here the asking address equals the loaded one exactly and is still refused, so a matching
    // origin is not enough without https.
    EXPECT_FALSE(shop->mayAskForLogin("http://127.0.0.1:8600/web/ZelAirportBusiness/kunming/index.do"));
    EXPECT_EQ(AirportBusinessController::loginScript("10086$$S1"), "loginSussecc('10086$$S1')");
    // The id is placed inside a single-quoted script string, so a quote in it must become \' or
    // the string would end early and the rest would run as code. The angle brackets become \x3c
    // and \x3e, so that "</script>" can't appear literally in the result.
    EXPECT_EQ(AirportBusinessController::loginScript("a');x('</script>"),
              "loginSussecc('a\\');x(\\'\\x3c/script\\x3e')");
}

TEST_F(OverviewTest, FunctionCodeOpensTheTabsAndTheInputReachesOnlyTheOverview) {
    FunctionProxy::rootStack();
    auto tabs = AirPortTabController::create();
    ASSERT_EQ(tabs->aryViewControllers().size(), 3u);
    EXPECT_TRUE(tabs->aryViewControllers()[0]->isKindOfClass(Brief::classObject()));
    EXPECT_TRUE(tabs->aryViewControllers()[1]->isKindOfClass(ZELTerminalMapViewController::classObject()));
    EXPECT_TRUE(tabs->aryViewControllers()[2]->isKindOfClass(AirPortNewInfoViewController::classObject()));
    // The names are compared exactly as given, including the middle one, which has no extension.
    EXPECT_EQ(tabs->aryImages(), (std::vector<std::string>{"tab_airport.png", "tab_airportMap", "tab_phone.png"}));
    EXPECT_FALSE(tabs->needLogin());
    tabs->setInputData(ns::Value::dictionary({{"isFromHome", false}}));
    // The tab list holds the pages by their base type, hence the cast before isFromHome() can be
    // read.
    EXPECT_FALSE(std::dynamic_pointer_cast<Brief>(tabs->aryViewControllers()[0])->isFromHome());
    tabs->setSelectedIndex(0);
    tabs->presentModalViewByController(*nav);
    // Moves the test clock on so that the transition is over before the top page is examined.
    ui::testing::advance(0.6);
    auto top = std::dynamic_pointer_cast<Brief>(nav->topViewController());
    ASSERT_TRUE(top);
    // The caption is looked up in the overview's own view, so it must be visible there after the
    // tabs have been presented.
    EXPECT_TRUE(ui::testing::findViewWithText("机场电话", top->view().get()));
    // The third tab replaces the overview and asks for PEK's numbers.
    tabs->setSelectedIndex(2);
    ui::testing::advance(0.6);
    EXPECT_TRUE(nav->topViewController()->isKindOfClass(AirPortNewInfoViewController::classObject()));
    // The count covers the whole test: creating the three pages up front must not send a telephone
    // request in addition to the one for the selected tab.
    EXPECT_EQ(count(106), 1);
}

TEST_F(OverviewTest, TheSegmentedAlternativeSwapsItsChildren) {
    auto screen = AirPortViewController::create();
    show(screen);
    ASSERT_TRUE(screen->currentVC() == screen->firstVC());
    screen->segment()->setSelectedSegmentIndex(2);
    // The test calls the action itself after setting the index, standing in for a tap on the
    // segment.
    screen->segmentAction(*screen->segment());
    ui::testing::advance(0.6);
    EXPECT_EQ(screen->title(), "机场电话");
    EXPECT_TRUE(screen->currentVC() == screen->thirdVC());
}

TEST_F(OverviewTest, BasicInformationOpensItsThreePages) {
    auto page = AirportBaseinfoViewController::create();
    page->setAirportCode("SHA");
    show(page);
    ASSERT_EQ(page->tableView()->numberOfRowsInSection(0), 3);
    const std::pair<long, const char*> rows[] = {{0, "AirPortNewInfoViewController"},
                                                 {1, "AirPortInfoVIewController"},
                                                 {2, "ZELTerminalMapViewController"}};
    for (const auto& [row, cls] : rows) {
        page->tableViewDidSelectRowAtIndexPath(*page->tableView(), {0, row});
        ui::testing::advance(0.6);
        EXPECT_TRUE(nav->topViewController()->isKindOfClass(*ns::Class::named(cls))) << cls;
        popTo(page);
    }
    // The lines page asked for SHA's lines, the map was given SHA.
    ASSERT_EQ(count(102), 1);
    // The telephone page is opened before the lines page, so its requests come first in the record
    // and their number is the index of the lines request. With one telephone request that is
    // calls[1]. Recording any other call before the lines page opens would shift this index.
    EXPECT_EQ(calls[std::size_t(count(106))].params["rcode"].stringValue(), "SHA");
}

class PhonesTest : public AirportPagesTest {};

// The order of choice is stored code, then the user's city, then PEK. SHA in the store wins over a
// user from HGH, and HGH is used when the store is empty. A chosen default or city is not written
// back, but an unknown stored code such as ZZZ is replaced by PEK.
TEST_F(PhonesTest, TheAirportComesFromTheStoreTheUserOrPek) {
    struct Case {
        std::optional<std::string> storedCode;
        std::string userCity;
        std::string asked;
        std::optional<std::string> storedAfter;
    } cases[] = {
        {std::nullopt, "", "PEK", std::nullopt},
        {std::nullopt, "HGH", "HGH", std::nullopt},
        {std::string("SHA"), "HGH", "SHA", std::string("SHA")},
        {std::string("ZZZ"), "", "PEK", std::string("PEK")},
    };
    for (const auto& c : cases) {
        // Stored code, login and recorded calls all outlive a page, so each case clears them;
        // otherwise the SHA case would decide the ones after it.
        ns::UserDefaults::standardUserDefaults()->removeObjectForKey("historyAirport");
        LocalDataManager::logout();
        if (c.storedCode) store(*c.storedCode);
        if (!c.userCity.empty()) logIn(c.userCity);
        calls.clear();
        auto page = AirPortNewInfoViewController::create();
        show(page);
        ASSERT_EQ(count(106), 1);
        EXPECT_EQ(calls.back().params["rcode"].stringValue(), c.asked);
        EXPECT_EQ(stored(), c.storedAfter);
        nav->popToRootViewControllerAnimated(false);
        ui::testing::advance(0.6);
    }
}

// The airport pages dial by the program's one rule: what the server wrote
// with anything but digits, blanks and dial marks is not dialled.
TEST_F(PhonesTest, OnlyNumbersAreDialled) {
    struct Case {
        const char* number;
        const char* dialled;  // nullptr: the notice instead
    } cases[] = {
        {"010-96158", "tel://010-96158"},
        {"4008 100 999", "tel://4008100999"},
        {"+86-10-64599523#123", "tel://+86-10-64599523%23123"},
        {"010-96158; rm -rf /", nullptr},
        {"0871-96566转1", nullptr},
        {"+86 (10) 6459 9523", nullptr},
        {"", nullptr},
    };
    auto app = ui::Application::sharedApplication();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // The list of opened addresses grows over the cases, so each one is judged by the change
        // in its size.
        const std::size_t before = app->openedSystemURLs().size();
        airport::askToDial(c.number);
        auto alerts = ui::AlertView::visibleAlerts();
        // The question appears for unusable numbers too. The check takes effect after the user
        // confirms with button 1.
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->title(), "拨打电话");
        alerts[0]->clickButtonAtIndex(1);
        ui::testing::advance(0.5);
        if (c.dialled) {
            ASSERT_EQ(app->openedSystemURLs().size(), before + 1);
            EXPECT_EQ(app->openedSystemURLs().back(), c.dialled);
        } else {
            EXPECT_EQ(app->openedSystemURLs().size(), before);
            // On screen, not on the closed alert's window.
            const auto notice = CustomAlertView::getInstance();
            EXPECT_EQ(notice->messageLabel()->text(), airport::kNoNumberNotice);
            // The notice is raised while the question is closing, when the alert's window may
            // still be around. It therefore has to sit on a visible key window, or the user would
            // not see it.
            const ui::Window* on = notice->window();
            ASSERT_TRUE(on);
            EXPECT_FALSE(on->isHidden());
            EXPECT_TRUE(on->isKeyWindow());
        }
        ui::testing::advance(2.5);
    }
}

// A telephone call that fails, answers an error or can't be read keeps the
// rows and says the numbers could not be fetched, or why.
TEST_F(PhonesTest, AFailedCallSaysTheDataCouldNotBeFetched) {
    // A good reply comes first, so that there is one row which the three failures could wrongly
    // remove.
    store("PEK");
    auto page = AirPortNewInfoViewController::create();
    show(page);
    answer(envelope(ns::Value::dictionary(
        {{"parray", ns::Value::array({ns::Value::dictionary({{"ptelname", "问询电话"}, {"ptel", "010-96158"}})})}})));
    // 0 is a call that fails, 1 an error reply with a reason, and 2 an empty dictionary without
    // the usual envelope.
    for (int outcome : {0, 1, 2}) {
        SCOPED_TRACE(outcome);
        // The notice is one shared instance. Without clearing its text, a message left by the
        // previous outcome could satisfy the check.
        CustomAlertView::getInstance()->messageLabel()->setText("");
        // Asks directly, because returning to the page with the same airport sends no request.
        page->getAirportContact();
        if (outcome == 0) fail();
        if (outcome == 1) answer(envelope(ns::Value(), 3, "暂无数据"));
        if (outcome == 2) answer(ns::Value::emptyDictionary());
        // A refusal gives the server's reason.
        EXPECT_EQ(CustomAlertView::getInstance()->messageLabel()->text(),
                  outcome == 1 ? "暂无数据" : airport::kFetchFailedNotice);
        EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 1);
        ui::testing::advance(3.5);
    }
}

TEST_F(PhonesTest, RowsFollowTheReplyAndATapDialsAfterTheQuestion) {
    store("PEK");
    auto page = AirPortNewInfoViewController::create();
    show(page);
    answer(envelope(ns::Value::dictionary(
        {{"parray", ns::Value::array({ns::Value::dictionary({{"ptelname", "问询电话"}, {"ptel", "010-96158"}})})}})));
    ASSERT_EQ(page->tableView()->numberOfRowsInSection(0), 1);
    // The page adds the colon; the reply has the name without it.
    EXPECT_TRUE(ui::testing::findViewWithText("问询电话:", page->view().get()));
    // Coming back unchanged asks nothing; an error leaves the rows.
    push(ui::ViewController::create());
    popTo(page);
    EXPECT_EQ(count(106), 1);
    page->tableViewDidSelectRowAtIndexPath(*page->tableView(), {0, 0});
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "拨打电话");
    EXPECT_EQ(alerts[0]->message(), "010-96158");
    alerts[0]->clickButtonAtIndex(1);
    ui::testing::advance(0.5);
    ASSERT_FALSE(ui::Application::sharedApplication()->openedSystemURLs().empty());
    EXPECT_EQ(ui::Application::sharedApplication()->openedSystemURLs().back(), "tel://010-96158");
    // A good reply without "parray" empties the table.
    answer(envelope(ns::Value::emptyDictionary()));
    // The empty dictionary is wrapped in a successful envelope here, so it counts as a valid
    // answer with no numbers. The same dictionary without an envelope is a failure and keeps the
    // rows.
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 0);
}

class LinesTest : public AirportPagesTest {};

TEST_F(LinesTest, TheListIsAskedOnceAndATapSendsTheShownName) {
    auto page = AirPortInfoVIewController::createWithInfoType(0);
    page->setAirportCode("PEK");
    page->setTitle("首都");
    show(page);
    // The title set before showing is replaced by the page's own when it appears.
    EXPECT_EQ(page->title(), "机场交通");
    ASSERT_EQ(count(102), 1);
    EXPECT_EQ(page->airporttrafficTableview()->numberOfRowsInSection(0), 0);
    answer(envelope(ns::Value::dictionary({{"parray", ns::Value::array({ns::Value::dictionary(
                                                          {{"plinename", "地铁机场线"}, {"pbeg1", "T3"}, {"pend1", "东直门"}})})}})));
    ASSERT_EQ(page->airporttrafficTableview()->numberOfRowsInSection(0), 1);
    page->tableViewDidSelectRowAtIndexPath(*page->airporttrafficTableview(), {0, 0});
    ASSERT_EQ(calls.back().api, 103);
    // The line is requested by the name shown in the tapped row, so that name has to be passed on
    // unchanged.
    EXPECT_EQ(calls.back().params["rlinename"].stringValue(), "地铁机场线");
    answer(envelope(ns::Value(), 2002));
    // Code 2002 without a reason shows the page's own text; the next reply has the same code with
    // a reason, which takes its place.
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"|目前没有该线路信息"}));
    // The server's reason goes first.
    page->tableViewDidSelectRowAtIndexPath(*page->airporttrafficTableview(), {0, 0});
    answer(envelope(ns::Value(), 2002, "服务器说的"));
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"|服务器说的"}));
    page->tableViewDidSelectRowAtIndexPath(*page->airporttrafficTableview(), {0, 0});
    answer(envelope(ns::Value::dictionary({{"plinename", "地铁机场线"}, {"pbeg1", "T3"}})));
    auto detail = std::dynamic_pointer_cast<AirPortTranficInfoDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->title(), "地铁机场线");
    popTo(page);
    // Neither the failed detail requests nor the return from the detail page makes the list load
    // again.
    EXPECT_EQ(count(102), 1);
}

// A beginning is enough for a run: with pbeg1 "A" and no pend1 the header reads "A-". The texts
// "null" and "(null)" count as missing. When just the second run is given it moves up to section
// 0, so a section index must be translated through runs() and not used as the run number.
TEST_F(LinesTest, SectionsFollowTheRunsThatAreGiven) {
    struct Case {
        ns::Value info;
        std::vector<int> runs;
        std::string header;
    } cases[] = {
        {ns::Value::dictionary({{"pbeg1", "A"}, {"pend1", "B"}}), {1}, "A-B"},
        {ns::Value::dictionary({{"pbeg1", "A"}, {"pbeg2", "C"}, {"pend2", "D"}}), {1, 2}, "A-"},
        {ns::Value::dictionary({{"pbeg1", "(null)"}, {"pbeg2", "null"}}), {}, ""},
        {ns::Value::dictionary({{"pbeg2", "C"}, {"pend2", "D"}}), {2}, "C-D"},
    };
    for (const auto& c : cases) {
        auto page = AirPortTranficInfoDetailViewController::create();
        page->setAirportInfo(c.info);
        show(page);
        EXPECT_EQ(page->runs(), c.runs);
        // With no runs there is no first row to ask for, so the cell check is skipped.
        if (!c.runs.empty()) {
            auto cell = page->tableViewCellForRowAtIndexPath(*page->tableView(), {0, 0});
            EXPECT_TRUE(ui::testing::findViewWithText(c.header, cell.get())) << c.header;
        }
        nav->popToRootViewControllerAnimated(false);
        ui::testing::advance(0.6);
    }
}

TEST_F(LinesTest, AHeaderTogglesAndTellsItsDelegate) {
    struct Listener : LineDetailSectionHeaderViewDelegate {
        std::vector<std::string> heard;
        std::optional<bool> sectionHeaderViewSectionOpened(LineDetailSectionHeaderView&, long s) override {
            heard.push_back("open " + std::to_string(s));
            return true;
        }
        std::optional<bool> sectionHeaderViewSectionClosed(LineDetailSectionHeaderView&, long s) override {
            heard.push_back("close " + std::to_string(s));
            return true;
        }
    };
    auto listener = std::make_shared<Listener>();
    auto header = LineDetailSectionHeaderView::createWithFrame({0, 0, 320, 60}, "机场巴士", "T3-方庄", 2, false, listener);
    // Section 2 is shown to the user as 3, while the delegate below still receives the zero-based
    // 2.
    EXPECT_TRUE(ui::testing::findViewWithText("3", header.get()));
    header->toggleAction();
    EXPECT_TRUE(header->disclosureButton()->isSelected());
    EXPECT_TRUE(header->lineUpButton()->isSelected());
    header->toggleAction();
    // Two toggles from the closed state report one opening and one closing, in that order, and
    // leave the header closed.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"open 2", "close 2"}));
    EXPECT_FALSE(header->opened());
}

class NoticesTest : public AirportPagesTest {};

TEST_F(NoticesTest, NoticesReplaceTheEmptyStateAndRowsFitTheirTexts) {
    auto page = AirportMessageListViewController::create();
    page->setAirportCode("PEK");
    show(page);
    ASSERT_EQ(count(108), 1);
    EXPECT_EQ(calls.back().params["airPort"].stringValue(), "PEK");
    // The empty state is already visible before any reply, and the error reply that follows must
    // leave it so.
    EXPECT_FALSE(page->noDataView()->isHidden());
    answer(envelope(ns::Value(), 1, "x"));
    EXPECT_FALSE(page->noDataView()->isHidden());
    const ns::Value notice = ns::Value::dictionary(
        {{"title", "\n\n雷雨预警  "}, {"content", "今日午后可能延误"}, {"time", "2026-12-17 09:05:33"}});
    answer(envelope(ns::Value::dictionary({{"weatherInfo", ns::Value::array({notice})}})));
    EXPECT_TRUE(page->noDataView()->isHidden());
    auto cell = std::dynamic_pointer_cast<AirportMessageListTableViewCell>(
        page->tableViewCellForRowAtIndexPath(*page->messageTableView(), {0, 0}));
    ASSERT_TRUE(cell);
    // Line breaks before the title and blanks after it are trimmed. The time is split into a date
    // and a clock part, and the seconds are dropped: 09:05:33 becomes 09:05.
    EXPECT_EQ(cell->messageTitleLabel()->text(), "雷雨预警");
    EXPECT_EQ(cell->dateLabel()->text(), "2026-12-17");
    EXPECT_EQ(cell->timeLabel()->text(), "09:05");
    // Measured on the trimmed title, so the row height must be too; the two leading line breaks
    // would otherwise make the row too tall.
    const double t = AirportMessageListTableViewCell::textHeight("雷雨预警", 12);
    const double b = AirportMessageListTableViewCell::textHeight("今日午后可能延误", 13);
    // The row is 43 points taller than its two texts and the bubble 30, which leaves 13 points of
    // the row outside the bubble. Changing one of these constants means checking the other.
    EXPECT_DOUBLE_EQ(*page->tableViewHeightForRowAtIndexPath(*page->messageTableView(), {0, 0}), t + 43 + b);
    EXPECT_DOUBLE_EQ(cell->bubble()->frame().size.height, t + b + 30);
    // A malformed time shows neither date nor time; an empty list shows the empty state.
    cell->setMessageData(ns::Value::dictionary({{"title", "x"}, {"time", "昨天晚上"}}));
    // The same cell showed a valid date before, so the empty text proves that old values are
    // cleared, which matters when cells are reused.
    EXPECT_EQ(cell->dateLabel()->text(), "");
    EXPECT_EQ(cell->timeLabel()->text(), "");
    answer(envelope(ns::Value::dictionary({{"weatherInfo", ns::Value::emptyArray()}})));
    EXPECT_FALSE(page->noDataView()->isHidden());
}

}  // namespace airport_overview_test
