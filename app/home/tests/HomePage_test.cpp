// The paging home on the root stack: its appearance sequence and dispatch,
// the start-up reply's storage, the grid with the login carry-over, the side
// menu's choices, the follow retry and the trip services.
#include <algorithm>
#include <functional>

#include "HomeTestSupport.h"
#include "ZelCore/Utils/ExtensionDataManager.h"
#include "app/home/HomePageViewController.h"
#include "app/journey/MyFlightDetailController.h"
#include "app/journeyentry/AnnualSummaryViewController.h"
#include "app/login/JourneyLoginInViewController.h"
#include "app/login/WeiboLoginHelper.h"
#include "app/services/BaseDataMap.h"
#include "app/services/ConfigMap.h"
#include "app/services/ServiceUI.h"
#include "app/services/ZelUtil.h"
#include "app/sharing/SinaWeiboService.h"
#include "app/sharing/WeiboServiceManager.h"
#include "app/shell/FunctionProxy.h"
#include "app/shell/HomeTableMenusView.h"
#include "app/shell/HomepageTabController.h"
#include "app/shell/UsageStatistics.h"
#include "app/shell/ZelvaneAppDelegate.h"
#include "app/storage/CityHelper.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/ZelServiceUI.h"
#include "ns/Json.h"
#include "ns/Reachability.h"
#include "ns/Settings.h"
#include "ns/UserDefaults.h"
#include "pk/AddPassesViewController.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Testing.h"

namespace home_page_test {

using home_testing::HomeTest;

// One recorded request. The tests compare the API number and the parameters, and in places the
// loading type, which is 0 for the start-up call and 2 for the check-in.
struct Call {
    long api;
    ns::Value params;
    long loadingType;
};

// Runs the real page on the root stack with its requests caught by a hook. Nothing answers by
// itself: a test plays the server by calling the page's success methods with an envelope or a
// sample, then reads the page, the stored defaults, the alerts or the top screen.
class HomePage : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // Must be set before the page opens, because the page already sends requests while loading
        // and appearing.
        HomePageViewController::setInvokeHook([this](const ns::Value& api, const ns::Value& params, long type) {
            calls.push_back({api["API"].integerValue(), params, type});
        });
        // A forced upgrade ends the program. With this hook the status is noted and the test run
        // goes on.
        HomePageViewController::setExitHook([this](int status) { exits.push_back(status); });
        // The start-up request depends on this id: the test that stores only "C" sees the request
        // left out.
        LocalDataManager::saveClientID(std::string("CID-10086"));
        // The first-run scroll hint moves the grid; only its own test wants it.
        ns::UserDefaults::standardUserDefaults()->setObject(ns::Value("1"), HomePageViewController::kScrollShowedKey);
        delegate = ZelvaneAppDelegate::create();
        ui::Application::sharedApplication()->setDelegate(delegate);
        // The root stack has to exist before open() can push the page onto it.
        FunctionProxy::openHomepageInWindow(*window);
        ui::testing::advance(0.1);
    }
    void TearDown() override {
        for (const auto& a : ui::AlertView::visibleAlerts()) a->dismissWithClickedButtonIndex(0, false);
        // Both hooks capture this fixture, so they are cleared before it goes away. The root stack
        // is emptied after that, and the base class cleans up last.
        HomePageViewController::setInvokeHook(nullptr);
        HomePageViewController::setExitHook(nullptr);
        LoadingView::releaseInstance();
        if (auto* nav = FunctionProxy::rootStack()) nav->setViewControllers({}, false);
        HomeTest::TearDown();
    }
    static void logIn() {
        LocalDataManager::saveUserInfoNew(ns::Value::dictionary({{"uuid", "SID-10086"}, {"userName", "旅客小周"}}));
    }
    // The shared page pushed onto the root stack, shown.
    std::shared_ptr<HomePageViewController> open() {
        // The page is a single shared object. Opening it again shows the same instance with the
        // state it had, and tests that count requests therefore clear calls in between.
        auto page = HomePageViewController::getInstance();
        FunctionProxy::showWithController(page);
        ui::testing::advance(0.6);
        return page;
    }
    // Numbers in the order they were sent, so a comparison checks the sequence as well as the set.
    std::vector<long> apis() const {
        std::vector<long> out;
        for (const auto& c : calls) out.push_back(c.api);
        return out;
    }
    // A nil pdata leaves the key out, which is how the tests build an error reply. Code 0 with an
    // empty message is the default and means success.
    static ns::Value envelope(const ns::Value& pdata, long code = 0, const std::string& message = "") {
        ns::Value presp = ns::Value::dictionary({{"perrcode", code}, {"perrmsg", message}});
        if (!pdata.isNil()) presp.set("pdata", pdata);
        return ns::Value::dictionary({{"presp", presp}});
    }
    // The reply of the sample back end for the API, its templates filled.
    static ns::Value sample(const std::string& api, std::size_t which = 0) {
        auto replies = sampleReplies(api);
        EXPECT_LT(which, replies.size()) << api;
        // An index past the end fails the test through the check above and then gives an empty
        // value, so the access stays within the list.
        return which < replies.size() ? replies[which] : ns::Value();
    }
    // Collects the visible alerts and closes them, so the next call sees only what came since. An
    // alert is named by its title if it has one and otherwise by its message, which matters when
    // reading the expected lists.
    static std::vector<std::string> takeAlerts() {
        std::vector<std::string> out;
        for (const auto& a : ui::AlertView::visibleAlerts()) {
            out.push_back(a->title().empty() ? a->message() : a->title());
            a->dismissWithClickedButtonIndex(0, false);
        }
        return out;
    }
    // Gives an empty string when there is no stack or nothing on it, so a comparison fails plainly
    // instead of reading through null.
    static std::string topClass() {
        auto* nav = FunctionProxy::rootStack();
        return nav && nav->topViewController() ? nav->topViewController()->getClass().name() : "";
    }

    std::vector<Call> calls;
    std::vector<int> exits;
    std::shared_ptr<ZelvaneAppDelegate> delegate;
};

TEST_F(HomePage, TheRegistryAndThePageTableGiveTheSharedPage) {
    // Making the class through the registry must not build a second page: whoever creates it by
    // name gets the instance that the rest of the program shares.
    auto made = ns::Class::named("HomePageViewController")->createInstance();
    EXPECT_EQ(made, HomePageViewController::getInstance());
    // Creating it loads nothing, and a refresh then sends nothing.
    HomePageViewController::getInstance()->refreshDataIfInFront();
    EXPECT_FALSE(HomePageViewController::getInstance()->isViewLoaded());
    EXPECT_TRUE(calls.empty());
}

TEST_F(HomePage, AppearanceSequence) {
    // Takes back the mark set in SetUp, so the hint runs in this test.
    ns::UserDefaults::standardUserDefaults()->removeObjectForKey(HomePageViewController::kScrollShowedKey);
    auto page = open();
    // Loading: the start-up call; appearing: home data; appeared: banner.
    EXPECT_EQ(apis(), (std::vector<long>{281, 222, 223}));
    // The stamp is 0 because no airport list has been stored yet.
    EXPECT_EQ(calls[0].params, ns::Value::dictionary({{"airportTimeStamp", 0}}));
    EXPECT_EQ(calls[0].loadingType, 0);
    EXPECT_EQ(calls[1].params, ns::Value::dictionary({{"airport", "PEK"}, {"userAuthenFlag", 1}}));
    EXPECT_EQ(calls[2].params["haveFutureTrip"].stringValue(), "0");
    EXPECT_EQ(calls[2].params["positionId"].stringValue(), "101");
    EXPECT_TRUE(delegate->isHomePageValid());
    EXPECT_EQ(page->navigationItem()->title(), "云翼行记");
    EXPECT_EQ(page->menuButtonArray().size(), 8U);
    EXPECT_EQ(page->cards().size(), 4U);
    // The scroll hint runs once, a second after the first showing; the
    // position is fixed once, two seconds after it.
    EXPECT_FALSE(page->isScrollShowed());
    // open() has already used 0.6 seconds, which is less than the second the hint waits. One more
    // second takes the clock to 1.6.
    ui::testing::advance(1.0);
    EXPECT_TRUE(page->isScrollShowed());
    ui::testing::advance(3.0);
    EXPECT_TRUE(page->locationManager());
    EXPECT_FALSE(ns::UserDefaults::standardUserDefaults()->objectForKey("latitude").isNil());
    auto firstManager = page->locationManager();

    // A second showing asks again for the data, not for the position.
    calls.clear();
    // Another screen covers the page and is popped again, which makes the page appear a second
    // time without loading its view again. That is why 281 is missing from the numbers below.
    FunctionProxy::rootStack()->pushViewController(ui::ViewController::create(), false);
    ui::testing::advance(0.5);
    FunctionProxy::rootStack()->popViewControllerAnimated(false);
    ui::testing::advance(3.0);
    EXPECT_EQ(apis(), (std::vector<long>{222, 223}));
    EXPECT_EQ(page->locationManager(), firstManager);
    // Becoming active refreshes the page in front.
    calls.clear();
    delegate->applicationDidBecomeActive(*ui::Application::sharedApplication());
    // Only the home data is asked for here; the banner request belongs to an appearance and is not
    // repeated.
    EXPECT_EQ(apis(), (std::vector<long>{222}));
}

TEST_F(HomePage, DispatchTable) {
    auto page = open();
    // Sends a reply through the page's own dispatch by number, not to one success method. The
    // start is reported before the finish, as in a real call, so that the loading display can be
    // checked at the end to be closed.
    auto finish = [&](long api, const ns::Value& reply) {
        auto service = ZelService::create();
        service->setServiceType(api);
        service->setData(reply);
        page->serviceDidStartLoad(service);
        page->serviceDidFinishLoad(service);
    };
    auto defaults = ns::UserDefaults::standardUserDefaults();
    finish(147, envelope(ns::Value::dictionary({{"flag", 2}})));
    EXPECT_EQ(defaults->integerForKey("NewChatSystermFlag"), 2);
    finish(222, sample("API_HOMEVIEW_UPDATE"));
    EXPECT_EQ(page->homeData()["airport1"]["airport"].stringValue(), "PEK");
    // The beans entry is added to every home data.
    EXPECT_EQ(page->homeData()["zelbean"]["icon"].stringValue(), "baoxiang1");
    // The home's banners: the reply after the exchange centre's own case.
    finish(223, sample("API_ADVERT_DATA", 1));
    EXPECT_EQ(page->layoutDataArray().count(), 2U);
    finish(281, envelope(ns::Value::dictionary({{"activity2013Flag", 1}})));
    EXPECT_EQ(defaults->integerForKey("activity2013Flag"), 1);
    // 148, the empty handlers and an unlisted number change nothing.
    const ns::Value before = page->homeData();
    for (long api : {148L, 226L, 227L, 228L, 229L, 4711L}) finish(api, envelope(ns::Value::dictionary({{"flag", 9}})));
    EXPECT_EQ(page->homeData(), before);
    EXPECT_EQ(defaults->integerForKey("NewChatSystermFlag"), 2);
    EXPECT_FALSE(LoadingView::getInstance()->isLoading());
}

TEST_F(HomePage, StartUpStorageAndErrorRepliesLeaveItAlone) {
    auto page = open();
    auto d = ns::UserDefaults::standardUserDefaults();
    page->starupSucceed(sample("API_STARTUP"));
    // A copy of the whole store, so a write to any key by the refused replies below would be
    // noticed.
    const ns::Value stored = d->dictionaryRepresentation();
    EXPECT_EQ(d->integerForKey("ckiForOthersFlag"), 1);
    EXPECT_EQ(d->arrayForKey("HomeMenuData").count(), 3U);
    EXPECT_EQ(d->stringForKey("proFordSwitch"), "1");
    EXPECT_TRUE(d->stringForKey("annualReportUrl"));
    // Five fixed rows and the three rows stored from the reply. When the reply further down
    // empties the menu, five are left.
    EXPECT_EQ(HomeTableMenusView::getInstance()->rowTexts().size(), 8U);

    // An error reply without data, and the no-news reply, change nothing.
    page->starupSucceed(envelope(ns::Value(), 1001, "系统繁忙"));
    // The code is 0, yet this message means that there is no news, so the data beside it is
    // ignored: activity2013Flag must not become 2.
    page->starupSucceed(envelope(ns::Value::dictionary({{"activity2013Flag", 2}}), 0, "无用户最新资料"));
    EXPECT_EQ(d->dictionaryRepresentation(), stored);
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());

    // Absent fields: flags 0, report and menu removed, the rest kept.
    d->setObject(ns::Value("http://promo"), "popularizeUrl");
    page->starupSucceed(envelope(
        ns::Value::dictionary({{"popularizeFlag", 2}, {"zelvaneSlidingMenuInfoList", ns::Value::emptyArray()}})));
    // Absent fields are not all treated alike: this flag falls back to 0 and the report address is
    // removed, while the promotion address and proFordSwitch keep their values.
    EXPECT_EQ(d->integerForKey("ckiForOthersFlag"), 0);
    EXPECT_EQ(d->integerForKey("popularizeFlag"), 2);
    EXPECT_EQ(d->stringForKey("popularizeUrl"), "http://promo");
    EXPECT_FALSE(d->stringForKey("annualReportUrl"));
    EXPECT_TRUE(d->objectForKey("HomeMenuData").isNil());
    EXPECT_EQ(d->stringForKey("proFordSwitch"), "1");
    EXPECT_EQ(HomeTableMenusView::getInstance()->rowTexts().size(), 5U);
}

// Replies with far more entries than the screens show: the start-up reply's
// menu rows and airports, the home data's list. The page keeps and shares
// the first ones; a cut airport list keeps the old stamp.
TEST_F(HomePage, HugeListsOfItsRepliesAreCutToWhatTheScreensShow) {
    // Set before the page opens, as the shared copy of the home data is read back below.
    ExtensionDataManager::setGroups("group.ZelvanePro");
    auto page = open();
    auto d = ns::UserDefaults::standardUserDefaults();
    d->setObject(ns::Value("111"), "ratimestamp");
    auto list = [](std::size_t n, const std::function<ns::Value(std::size_t)>& item) {
        ns::Array out;
        for (std::size_t i = 0; i < n; ++i) out.push_back(item(i));
        return ns::Value(std::move(out));
    };
    // Fifty more than the limit, so the cut falls within the list and both sides of it can be
    // checked.
    const std::size_t airports = BaseDataMap::kMaxAirports + 50;
    page->starupSucceed(envelope(ns::Value::dictionary(
        {{"zelvaneSlidingMenuInfoList",
          list(20000, [](std::size_t i) { return ns::Value::dictionary({{"title", "菜单" + std::to_string(i)}, {"icon", "x"}}); })},
         {"airportArray", list(airports,
                               [](std::size_t i) {
                                   // Adding 100000 gives each code the same length and makes it
                                   // unique, so a code leads to exactly one position in the list.
                                   return ns::Value::dictionary({{"cityCode", "Q" + std::to_string(100000 + i)},
                                                                 {"cityName", "城"},
                                                                 {"isUse", 1}});
                               })},
         {"airportTimeStamp", "999"}})));
    page->homeViewGetDataSucceed(envelope(ns::Value::dictionary(
        {{"flights", list(20000, [](std::size_t i) { return ns::Value::dictionary({{"flightNo", "CA" + std::to_string(i)}}); })},
         {"airport1", ns::Value::dictionary({{"airport", "PEK"}})}})));

    // Each row pairs a count read back from where the list was kept with its own limit. The home
    // data is checked twice, once in the page and once in the copy for the extensions.
    const struct {
        const char* what;
        std::size_t kept, limit;
    } cases[] = {
        {"menu rows", d->arrayForKey("HomeMenuData").count(), ConfigMap::kMaxMenuRows},
        {"home flights", page->homeData()["flights"].count(), ExtensionDataManager::kMaxHomeListItems},
        {"shared flights", ExtensionDataManager::getHomePageInfo()["flights"].count(),
         ExtensionDataManager::kMaxHomeListItems},
    };
    for (const auto& c : cases) EXPECT_EQ(c.kept, c.limit) << c.what;
    // The cut touches the long list only; its neighbours in the same reply stay whole.
    EXPECT_EQ(page->homeData()["airport1"]["airport"].stringValue(), "PEK");
    // The last position that fits is found by its code, and the one right after it is not.
    EXPECT_TRUE(CityHelper::getCityNameByCode("Q" + std::to_string(100000 + BaseDataMap::kMaxAirports - 1)));
    EXPECT_FALSE(CityHelper::getCityNameByCode("Q" + std::to_string(100000 + BaseDataMap::kMaxAirports)));
    // The reply offered "999". Keeping "111" means the cut list is not recorded as the complete
    // one.
    EXPECT_EQ(d->stringForKey("ratimestamp"), "111");
}

TEST_F(HomePage, UpgradeAlertsAndTheForcedEnd) {
    auto page = open();
    // Type 2 offers an upgrade. Its summary is split at "--" only if that gives exactly two parts,
    // and then the first part is shown: "修复问题--1.2.0" gives 修复问题, while "a--b--c" is shown whole.
    // The types 3 and 7 show nothing.
    const struct {
        long type;
        const char* summary;
        const char* message;  // nullptr: no alert
    } cases[] = {
        {2, "修复问题--1.2.0", "修复问题"},
        {2, "只有一段", "只有一段"},
        {2, "a--b--c", "a--b--c"},
        {3, "x--y", nullptr},
        {7, "x--y", nullptr},
    };
    for (const auto& c : cases) {
        page->starupSucceed(envelope(ns::Value::dictionary(
            {{"upgrade", ns::Value::dictionary({{"upgradeType", c.type}, {"summary", c.summary}})}})));
        auto alerts = ui::AlertView::visibleAlerts();
        if (!c.message) {
            EXPECT_TRUE(alerts.empty()) << c.type;
            continue;
        }
        ASSERT_EQ(alerts.size(), 1U) << c.summary;
        EXPECT_EQ(alerts[0]->message(), c.message);
        EXPECT_EQ(alerts[0]->tag(), HomePageViewController::kOfferedUpgradeTag);
        // Closes the alert, so the next case again finds exactly one.
        alerts[0]->clickButtonAtIndex(0);  // 稍后再说
    }
    // Declining an offered upgrade must not end the program.
    EXPECT_TRUE(exits.empty());
    // Type 1 takes its text from upgradeMsg. Its alert carries another tag, and its button ends
    // the program with status 0, which the exit hook records.
    page->starupSucceed(envelope(ns::Value::dictionary(
        {{"upgrade", ns::Value::dictionary({{"upgradeType", 1}, {"upgradeMsg", "请升级到新版本"}})}})));
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1U);
    EXPECT_EQ(alerts[0]->tag(), HomePageViewController::kForcedUpgradeTag);
    alerts[0]->clickButtonAtIndex(0);
    EXPECT_EQ(exits, (std::vector<int>{0}));
}

TEST_F(HomePage, StartUpRequestNeedsAClientId) {
    // Replaces the id from SetUp before the page loads. The home data and the banner are still
    // requested.
    LocalDataManager::saveClientID(std::string("C"));
    open();
    EXPECT_EQ(apis(), (std::vector<long>{222, 223}));
}

TEST_F(HomePage, HomeDataErrorRepliesKeepWhatIsShownAndShared) {
    auto page = open();
    page->homeViewGetDataSucceed(sample("API_HOMEVIEW_UPDATE"));
    const ns::Value shown = page->homeData();
    const ns::Value shared = ExtensionDataManager::getHomePageInfo();
    page->homeViewGetDataSucceed(envelope(ns::Value(), 1001, "系统繁忙"));
    // The code says success, but the data is a text, so it must not replace the home data.
    page->homeViewGetDataSucceed(envelope(ns::Value("no dictionary")));
    // A code that is no integer number is no success either.
    for (const ns::Value& code : {ns::Value("abc"), ns::Value(0.5)})
        page->homeViewGetDataSucceed(ns::Value::dictionary(
            {{"presp",
              ns::Value::dictionary({{"perrcode", code}, {"pdata", ns::Value::dictionary({{"unreadmsg", 1}})}})}}));
    EXPECT_EQ(page->homeData(), shown);
    EXPECT_EQ(ExtensionDataManager::getHomePageInfo(), shared);
}

// A logout forgets the account's home: with no reply after it, the page
// shows no trip when it appears again, and the extensions find none.
TEST_F(HomePage, ALogoutForgetsTheAccountsHome) {
    ExtensionDataManager::setGroups("group.ZelvanePro");
    logIn();
    auto page = open();
    page->homeViewGetDataSucceed(sample("API_HOMEVIEW_UPDATE", 1));
    // The second sample has a trip. Without this check the test could pass on a page that never
    // showed one.
    ASSERT_TRUE(page->showflight());
    ASSERT_TRUE(ExtensionDataManager::getHomePageInfo()["ptraveldata"].isDictionary());
    LocalDataManager::logout();
    // Takes the page off the stack, so that open() below makes it appear anew.
    FunctionProxy::rootStack()->popToRootViewControllerAnimated(false);
    ui::testing::advance(0.5);
    // The calls are only recorded here: no reply comes.
    EXPECT_EQ(open(), page);
    EXPECT_FALSE(page->showflight());
    EXPECT_FALSE(page->homeData()["ptraveldata"].isDictionary());
    EXPECT_FALSE(ExtensionDataManager::getHomePageInfo().exists());
}

// Home data saying the session has ended on the server: the whole logout,
// followed flights and what the extensions were handed included, and the
// traveller told once; the page shows the logged-out cards.
TEST_F(HomePage, HomeDataEndingTheSessionLogOutWhollyAndSaySoOnce) {
    ServiceUI::setShared(std::make_shared<ZelServiceUI>());
    ExtensionDataManager::setGroups("group.ZelvanePro");
    logIn();
    auto page = open();
    page->homeViewGetDataSucceed(sample("API_HOMEVIEW_UPDATE", 1));
    ASSERT_TRUE(page->showflight());
    // Gives the extensions a followed flight, so that the count of 0 further down shows the logout
    // removing it.
    ExtensionDataManager::saveSubFlightArray(ns::Value::array({ns::Value::dictionary({{"flightNo", "CA1501"}})}));
    const ns::Value ended = envelope(ns::Value::dictionary({{"loginstatus", 0}}));
    page->homeViewGetDataSucceed(ended);
    // The second reply arrives when the user is already logged out. It must neither fail nor raise
    // the alert again, which the single entry at the end confirms.
    page->homeViewGetDataSucceed(ended);
    EXPECT_FALSE(ZelUtil::checkUserLogin());
    EXPECT_EQ(ExtensionDataManager::getIphoneSID(), std::nullopt);
    EXPECT_EQ(ExtensionDataManager::getSubFlightArray().count(), 0u);
    // Only the trip is checked in the shared copy, where the plain logout test expects the whole
    // copy to be gone.
    EXPECT_FALSE(ExtensionDataManager::getHomePageInfo()["ptraveldata"].exists());
    EXPECT_FALSE(page->showflight());
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"会话过期，请重新登录"});
}

// Walks the view tree from the top down and takes the text of each label, hidden ones included, so
// a check for a missing text covers more than what can be seen.
void collectTexts(const ui::View& view, std::vector<std::string>& out) {
    if (auto* label = dynamic_cast<const ui::Label*>(&view)) out.push_back(label->text());
    for (const auto& sub : view.subviews()) collectTexts(*sub, out);
}

// Without the home data (the call failed), the airport card says it has no
// figures instead of showing real-looking zeros.
TEST_F(HomePage, AnAirportCardWithoutDataShowsNoZeros) {
    auto page = open();
    page->homeViewGetDataSucceed(envelope(ns::Value(), 1001, "系统繁忙"));
    std::vector<std::string> texts;
    collectTexts(*page->view(), texts);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "--"), texts.end());
    for (const std::string& t : texts) {
        // A figure of zero has to match the whole text, because codes and times may contain a 0.
        // The temperature is searched for as a part instead; that would also catch "10°C", which
        // has no place on a card without data.
        EXPECT_NE(t, "0");
        EXPECT_EQ(t.find("0°C"), std::string::npos) << t;
    }
}

TEST_F(HomePage, GridRoutingAndTheLoginCarryOver) {
    auto page = open();
    auto& grid = page->menuButtonArray();
    // Logged out, 我的行程 asks for the login and keeps its function code.
    ui::testing::tap(*grid[0]);
    ui::testing::advance(0.6);
    auto* nav = FunctionProxy::rootStack();
    // The login comes in a navigation controller of its own, so it is found on the presented stack
    // and not on the root stack.
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(nav->presentedViewController());
    ASSERT_TRUE(presented);
    auto login = std::dynamic_pointer_cast<JourneyLoginInViewController>(presented->topViewController());
    ASSERT_TRUE(login);
    // The code travels with the login page. Once the login succeeds, it tells the home which
    // function to open, as loginDidSuccess(1002) does below.
    EXPECT_EQ(login->functionTag(), 1002);
    // The login is closed by hand and its success reported by a direct call, so no login request
    // is needed.
    presented->dismissViewControllerAnimated(false);
    ui::testing::advance(0.5);
    logIn();
    page->loginDidSuccess(1002);
    ui::testing::advance(0.6);
    EXPECT_EQ(topClass(), "MyJourneyViewController");
    // Opening the journey has covered the home, so the stack is reset and the page shown again
    // before the next tap.
    nav->popToRootViewControllerAnimated(false);
    FunctionProxy::showWithController(page);
    ui::testing::advance(0.6);

    // 航班动态 clears its new mark and selects the flight-status tab.
    ns::UserDefaults::standardUserDefaults()->setObject(ns::Value::dictionary({{"FlightStatus", "1"}}),
                                                        "NewFunctionKeyDic");
    // The marks follow the stored dictionary only when the menu is updated, so the call is needed
    // after the dictionary is written.
    page->updateMenu();
    EXPECT_FALSE(grid[1]->viewWithTag(HomePageViewController::kNewMarkTag)->isHidden());
    ui::testing::tap(*grid[1]);
    ui::testing::advance(0.6);
    EXPECT_FALSE(LocalDataManager::isNewFunction("FlightStatus"));
    EXPECT_EQ(HomepageTabController::sharedHomepage()->selectedIndex(), 1U);
    // Updated once more, because the tap has cleared the stored record and the mark has to follow
    // it.
    page->updateMenu();
    EXPECT_TRUE(grid[1]->viewWithTag(HomePageViewController::kNewMarkTag)->isHidden());
    // Each entry reports its event, 4 to 11.
    EXPECT_EQ(UsageStatistics::eventCount("HomeViewcontroller_4"), 1U);
    EXPECT_EQ(UsageStatistics::eventCount("HomeViewcontroller_5"), 1U);
}

TEST_F(HomePage, TheMenuButtonOpensTheSideMenuAndAChoiceOpensItsFunction) {
    auto page = open();
    // Fills in the rows that come from the server; without it, the row with index 5 used below
    // would not exist.
    page->starupSucceed(sample("API_STARTUP"));
    page->showFunctionMenu();
    ui::testing::advance(0.6);
    auto menu = HomeTableMenusView::getInstance();
    auto root = HomeTableMenusView::rootView();
    EXPECT_EQ(menu->superview(), window.get());
    // The root view moves aside to show the menu: its centre goes from 160 to 390 at a width of
    // 320. It is back at 160 once a choice is made.
    EXPECT_DOUBLE_EQ(root->center().x, 320 + 70);
    EXPECT_FALSE(root->viewWithTag(HomeTableMenusView::kOverlayTag)->isHidden());
    // A fixed row announces its code; the page opens that function.
    menu->tableViewDidSelectRowAtIndexPath(*menu->tableView(),
                                           ui::IndexPath::indexPathForRowInSection(2, 0));  // 意见反馈
    ui::testing::advance(1.0);
    EXPECT_EQ(topClass(), "ActivitiesWebViewController");
    EXPECT_DOUBLE_EQ(root->center().x, 160);
    FunctionProxy::rootStack()->popToRootViewControllerAnimated(false);
    // A server row opens its own address.
    FunctionProxy::showWithController(page);
    ui::testing::advance(0.6);
    page->showFunctionMenu();
    ui::testing::advance(0.6);
    // The five fixed rows have the indexes 0 to 4, so 5 is the first row from the server.
    menu->tableViewDidSelectRowAtIndexPath(*menu->tableView(),
                                           ui::IndexPath::indexPathForRowInSection(5, 0));  // 云翼广场
    ui::testing::advance(1.5);
    EXPECT_EQ(topClass(), "ActivitiesWebViewController");
    EXPECT_NE(FunctionProxy::rootStack()->topViewController()->valueForKey("url").stringValue().find("activity.html"),
              std::string::npos);
}

TEST_F(HomePage, TheSideMenusSummaryRowAsksForTheFiguresAndOpensTheSummaryWithThem) {
    auto page = open();
    page->starupSucceed(sample("API_STARTUP"));
    auto menu = HomeTableMenusView::getInstance();
    // Opens the page and its menu afresh and chooses the summary row. The row is found by its
    // text, so a change in the order of the rows does not matter, and the test fails with a
    // message if no row has that text.
    const auto choose = [&] {
        FunctionProxy::rootStack()->popToRootViewControllerAnimated(false);
        FunctionProxy::showWithController(page);
        ui::testing::advance(0.6);
        page->showFunctionMenu();
        ui::testing::advance(0.6);
        for (long row = 0; row < menu->tableViewNumberOfRowsInSection(*menu->tableView(), 0); ++row)
            if (auto cell = menu->tableView()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(row, 0));
                cell && ui::testing::findViewWithText("我的年度总结", cell.get())) {
                menu->tableViewDidSelectRowAtIndexPath(*menu->tableView(), ui::IndexPath::indexPathForRowInSection(row, 0));
                ui::testing::advance(1.5);
                return;
            }
        ADD_FAILURE() << "no summary row in the side menu";
    };
    // Counts only the requests for the figures, since each opening of the page adds its own
    // requests to calls.
    const auto summaryCalls = [&] {
        const auto all = apis();
        return std::count(all.begin(), all.end(), 198);
    };
    // Logged out: the login first, no call.
    choose();
    EXPECT_EQ(summaryCalls(), 0);
    // Clears away whatever the refused choice left, an alert or the login page, so the second
    // choice starts from a free home.
    for (const auto& a : ui::AlertView::visibleAlerts()) a->dismissWithClickedButtonIndex(0, false);
    if (page->presentedViewController()) page->dismissViewControllerAnimated(false);
    ui::testing::advance(0.6);

    logIn();
    choose();
    // Exactly one request: the choice made while logged out must not be sent later.
    ASSERT_EQ(summaryCalls(), 1);
    EXPECT_NE(topClass(), "AnnualSummaryViewController");  // nothing opens before the figures
    const auto replies = sampleReplies("API_MYJOURNEY_ANNUALSUMMARY");
    // The replies are used by position: 1 has no data and 3 has the figures.
    ASSERT_EQ(replies.size(), 4u);
    page->getSummarySuccess(replies[1]);  // no data
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"暂无行程，无法查看"});
    // The reply is handed in by hand. It opens the summary by itself, without another choice in
    // the menu.
    page->getSummarySuccess(replies[3]);
    ui::testing::advance(1);
    ASSERT_EQ(topClass(), "AnnualSummaryViewController");
    auto summary = std::dynamic_pointer_cast<AnnualSummaryViewController>(FunctionProxy::rootStack()->topViewController());
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->items().size(), 6u);
    EXPECT_TRUE(ui::testing::findViewWithText("85.3%", summary->view().get()));
    EXPECT_NE(summary->items()[1]->rtLabel()->plainText().find("5448公里在云端的生活"), std::string::npos);
}

// A Sina client whose sign-ins and follows the test answers.
class FakeSina : public SinaWeiboService {
    ZEL_OBJECT(FakeSina, SinaWeiboService)
public:
    bool isLogined() const override { return true; }
    void startAuthorizeWithViewController(const ui::ViewControllerPtr&, std::weak_ptr<AuthorDelegate>) override {
        ++signIns;
    }
    WeiboRequestAdapterPtr friendshipCreate(const std::string&, std::weak_ptr<IWeiboAdapterDelegate> delegate) override {
        ++follows;
        // The request is kept so the test can hand the same object back to the page as the one
        // that failed or succeeded. It gets the page's delegate but never calls it by itself.
        last = WeiboRequestAdapter::make<SinaRequestAdapter>("friendshipCreate", std::move(delegate));
        return last;
    }
    int signIns = 0, follows = 0;
    WeiboRequestAdapterPtr last;
};

TEST_F(HomePage, TheFollowSheetRetriesAnExpiredSignInOnce) {
    auto page = open();
    auto sina = FakeSina::create();
    // The fake has to be in place before the sheet is opened, so that the choice made in it
    // reaches the fake.
    WeiboServiceManager::setServiceForTesting(0, sina);
    ns::Settings::shared()->setOverride("sina.productAccountId", "1908654321");
    page->attentionWeibo();
    ui::testing::advance(0.6);
    auto sheets = ui::ActionSheet::visibleSheets();
    ASSERT_EQ(sheets.size(), 1U);
    EXPECT_EQ(sheets[0]->title(), "关注云翼");
    sheets[0]->clickButtonAtIndex(sheets[0]->firstOtherButtonIndex());  // 关注微博
    ui::testing::advance(0.5);
    ASSERT_EQ(sina->follows, 1);
    // Code 1: the session expired; one fresh sign-in, whose success follows again.
    page->weiboAdapterFailedErrorCode(*sina->last, 1, "token expired");
    EXPECT_EQ(sina->signIns, 1);
    EXPECT_EQ(WeiboLoginHelper::sharedInstance()->lastType(), 0);
    // The sign-in does not finish by itself, so the test reports its success; the page then
    // follows without asking the user again.
    page->weiboLoginSuccess(sina);
    EXPECT_EQ(sina->follows, 2);
    // The same failure again is shown, not retried.
    page->weiboAdapterFailedErrorCode(*sina->last, 1, "token expired");
    EXPECT_EQ(sina->signIns, 1);
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"token expired"}));
    // Another code is shown as it is; success says so.
    page->weiboAdapterFailedErrorCode(*sina->last, 20, "已关注");
    page->weiboAdapterSucceed(*sina->last, ns::Value());
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"已关注", "关注成功"}));
}

TEST_F(HomePage, TripServices) {
    auto page = open();
    // Drops the requests made by the opening, so that an empty list means the check-in sent
    // nothing.
    calls.clear();
    // Check-in: incomplete data sends nothing; the airline is the first two.
    page->checkin(ns::Value::dictionary({{"pflynum", "HU7601"}, {"pflytknum", "8802136547012"}}));
    EXPECT_TRUE(calls.empty());
    // A flight number of one character is used as it is, so taking the first two must cope with a
    // shorter text.
    page->checkin(ns::Value::dictionary({{"pflynum", "H"}, {"pflytknum", "880"}, {"pcoupon", "1"}}));
    page->checkin(ns::Value::dictionary({{"pflynum", "HU7601"}, {"pflytknum", "8802136547012"}, {"pcoupon", "1"}}));
    ASSERT_EQ(apis(), (std::vector<long>{192, 192}));
    // The three parts are joined as airline, ticket and coupon: "HU7601" contributes "HU", while
    // the ticket number goes in whole.
    EXPECT_EQ(calls[0].params["raircorp"].stringValue(), "H/880/1");
    EXPECT_EQ(calls[1].params["raircorp"].stringValue(), "HU/8802136547012/1");
    EXPECT_EQ(calls[1].loadingType, 2);
    // Only a success opens the notice; every other reply says why not.
    page->checkinSuccess(envelope(ns::Value(), 1));
    page->checkinSuccess(envelope(ns::Value(), 2, "稍后再试"));
    page->checkinSuccess(ns::Value::dictionary({{"code", 0}}));
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"您的机票没有开通值机功能。", "稍后再试", "值机失败，请稍后再试"}));
    EXPECT_EQ(topClass(), "HomePageViewController");
    // Boarding pass: nothing without a trip; a reply without a code says so.
    calls.clear();
    page->requestQRImage(ns::Value());
    EXPECT_TRUE(calls.empty());
    // The envelope reports success, but its data holds only a ticket number, so there is no
    // boarding pass to show.
    page->boardcardDataSucceed(envelope(ns::Value::dictionary({{"pflytknum", "1"}})));
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"该航班暂不支持电子登机牌"}));

    // Flight look-up: no element of the stored route shows the notice.
    page->homepageInfoViewCallback(
        "flightStatusClicked",
        ns::Value::dictionary(
            {{"pflycode", "HU7601"}, {"pdate1", "2026-12-19"}, {"pairport1", "PEK"}, {"pairport2", "HGH"}}));
    // The date is sent without its hyphens.
    EXPECT_EQ(calls.back().params["deptFlightDate"].stringValue(), "20261219");
    // The route PEK to HGH was kept when the look-up was sent. This reply has the right flight
    // number but leaves from SHA, so it does not match, and the notice appears instead of the
    // flight page.
    page->flightStatusByCodeSucceed(envelope(ns::Value::dictionary(
        {{"flightStatusList", ns::Value::array({ns::Value::dictionary(
                                  {{"flightNo", "HU7601"}, {"deptCityCode", "SHA"}, {"destCityCode", "HGH"}})})}})));
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"航班动态"}));
    EXPECT_EQ(topClass(), "HomePageViewController");
    page->flightStatusByCodeSucceed(envelope(ns::Value::dictionary(
        {{"flightStatusList", ns::Value::array({ns::Value::dictionary(
                                  {{"flightNo", "HU7601"}, {"deptCityCode", "PEK"}, {"destCityCode", "HGH"}})})}})));
    ui::testing::advance(0.6);
    EXPECT_EQ(topClass(), "FlightStatusInfoViewController");
    FunctionProxy::rootStack()->popViewControllerAnimated(false);
    ui::testing::advance(0.5);

    // Wallet pass: the reply's bytes become a pass on the add-pass screen,
    // which keeps it once added; no "code" counts as success.
    calls.clear();
    // The ticket asked for is remembered, and the reply is later checked against it.
    page->getPass(ns::Value::dictionary({{"a", "784-2153400777"}, {"c", "1"}}));
    ASSERT_EQ(apis(), (std::vector<long>{83}));
    ns::Value reply = sample("API_TICKET_PASS", 2);
    reply.remove("code");
    page->getPassSuccess(reply);
    ui::testing::advance(0.6);
    auto add =
        std::dynamic_pointer_cast<pk::AddPassesViewController>(FunctionProxy::rootStack()->presentedViewController());
    ASSERT_TRUE(add);
    // The pass counts as kept only after the user adds it on the sheet. The sheet then closes, and
    // the pass can be found in the library.
    EXPECT_TRUE(add->add());
    ui::testing::advance(0.6);
    EXPECT_TRUE(pk::AddPassesViewController::containsPass(*add->pass()));
    EXPECT_FALSE(FunctionProxy::rootStack()->presentedViewController());
    // A refusal, bytes that are no pass and another ticket's pass open no sheet and say so.
    ns::Value refused = sample("API_TICKET_PASS", 2);
    // The refusal sits in the envelope although the rest of the sample is a good pass, so the code
    // has to be looked at before the bytes.
    refused.mutableDictionary()["presp"].set("perrcode", 9999);
    refused.mutableDictionary()["presp"].set("perrmsg", "拒绝");
    page->getPassSuccess(refused);
    page->getPassSuccess(envelope(ns::Value::dictionary({{"pkPassData", ns::Value::array({1, 2, 3})}})));
    // Asks for another ticket and then receives the pass of the first one. The bytes are a valid
    // pass, so only the comparison with the ticket asked for can refuse it.
    page->getPass(ns::Value::dictionary({{"a", "999-2153456789"}, {"c", "1"}}));
    page->getPassSuccess(sample("API_TICKET_PASS", 2));
    ui::testing::advance(0.6);
    EXPECT_FALSE(FunctionProxy::rootStack()->presentedViewController());
    // One text for each refusal, in order: the server's own message for the first, and the same
    // general message for the three bytes and the wrong ticket.
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"拒绝", "无法添加登机牌", "无法添加登机牌"}));
}

TEST_F(HomePage, TheTripCardOpensTheFlightTripPageWithTheTripsId) {
    auto page = open();
    // No network: the trip page's own request stays unsent.
    sc::Reachability::simulateNetwork(true);
    const ns::Value trip = ns::Value::dictionary({{"pid", 7601001}, {"pbegaddress", "PEK"}, {"pendaddress", "SHA"}});
    page->homepageInfoViewCallback("journeyDetailClicked", trip);
    ui::testing::advance(0.6);
    sc::Reachability::simulateNetwork(std::nullopt);
    auto flight = std::dynamic_pointer_cast<MyFlightDetailController>(FunctionProxy::rootStack()->topViewController());
    ASSERT_TRUE(flight);
    // The id is taken from "pid", and the whole trip is handed on as well. notFromHome() stays
    // false, as the page was opened from the home.
    EXPECT_EQ(flight->travelId(), 7601001);
    EXPECT_EQ(flight->userDic()["pid"], ns::Value(7601001));
    EXPECT_FALSE(flight->notFromHome());
}

TEST_F(HomePage, WebPagesSendTheSessionOnlyToSecureProductHosts) {
    auto page = open();
    logIn();
    auto* nav = FunctionProxy::rootStack();
    // An address without the placeholder opens as it is.
    page->showWebViewController(
        ns::Value::dictionary({{"url", "http://127.0.0.1:1/web/activity.html"}, {"title", "活动"}}));
    ui::testing::advance(0.6);
    EXPECT_EQ(topClass(), "ActivitiesWebViewController");
    nav->popViewControllerAnimated(false);
    ui::testing::advance(0.5);
    // The session placeholder on a plain-http host: nothing opens.
    page->showWebViewController(ns::Value::dictionary({{"url", "http://127.0.0.1:1/web/a.html?s=#sessionId#"}}));
    ui::testing::advance(0.6);
    EXPECT_EQ(topClass(), "HomePageViewController");
    page->showWebViewController(
        ns::Value::dictionary({{"url", "https://m.zelvane.com/a.html?s=#sessionId#&x=#sessionId#"}}));
    ui::testing::advance(0.6);
    ASSERT_EQ(topClass(), "ActivitiesWebViewController");
    // Both placeholders are replaced, not just the first one.
    EXPECT_EQ(nav->topViewController()->valueForKey("url").stringValue(),
              "https://m.zelvane.com/a.html?s=SID-10086&x=SID-10086");
    // Another scheme never opens.
    nav->popViewControllerAnimated(false);
    ui::testing::advance(0.5);
    page->showWebViewController(ns::Value::dictionary({{"url", "file:///etc/passwd"}}));
    ui::testing::advance(0.6);
    EXPECT_EQ(topClass(), "HomePageViewController");
}

// The annual report and the feedback page carry the session id only to a secure product page.
TEST_F(HomePage, AnnualReportAndFeedbackSendTheSessionOnlyToSecureProductHosts) {
    auto page = open();
    logIn();
    auto* nav = FunctionProxy::rootStack();
    auto d = ns::UserDefaults::standardUserDefaults();
    // Reads the address of the presented page and closes it, so the next call cannot find the old
    // page. An empty text means that nothing was presented.
    auto presentedURL = [&]() -> std::string {
        auto presented = std::dynamic_pointer_cast<ui::NavigationController>(nav->presentedViewController());
        if (!presented || !presented->topViewController()) return "";
        std::string url = presented->topViewController()->valueForKey("url").stringValue();
        presented->dismissViewControllerAnimated(false);
        ui::testing::advance(0.5);
        return url;
    };
    // A plain-http address with the placeholder: the report does not open at all.
    d->setObject(ns::Value("http://127.0.0.1:8600/report.html?s=#sessionId#"), "annualReportUrl");
    page->showSummary();
    ui::testing::advance(0.6);
    EXPECT_EQ(presentedURL(), "");
    d->setObject(ns::Value("https://m.zelvane.com/report.html?s=#sessionId#"), "annualReportUrl");
    page->showSummary();
    ui::testing::advance(0.6);
    EXPECT_EQ(presentedURL(), "https://m.zelvane.com/report.html?s=SID-10086");

    // Feedback behaves differently from the report: on a plain-http host the page still opens, but
    // with both values left empty. On the other host they are the client id from SetUp and the
    // session id from logIn().
    const struct {
        const char* host;
        const char* url;
    } feedback[] = {
        // Neither the device nor the session to a plain-http page.
        {"http://127.0.0.1:8600", "http://127.0.0.1:8600/ZelAd/user/suggest.do?rcid=&rsid="},
        {"https://m.zelvane.com", "https://m.zelvane.com/ZelAd/user/suggest.do?rcid=CID-10086&rsid=SID-10086"},
    };
    for (const auto& c : feedback) {
        // The feedback address is put together from this setting at each opening, so the override
        // has to come before the call.
        ns::Settings::shared()->setOverride("api.webHost", ns::Value(c.host));
        page->showFeedback();
        ui::testing::advance(0.6);
        EXPECT_EQ(presentedURL(), c.url) << c.host;
    }
}

}  // namespace home_page_test

ZEL_DEFINE_CLASS_NAMED(home_page_test::FakeSina, "HomeTestFakeSina")
