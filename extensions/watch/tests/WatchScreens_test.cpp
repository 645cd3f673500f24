// The watch's screens on the watch stand-in: the base's page rule, flag and
// closing; the home's choices; trips and statistics; the flight page's
// status looks; the boarding pass's picture; the glance; the notices.

#include <gtest/gtest.h>

#include <tuple>

#include "ZelCore/Network/ExtensionRequestManager.h"
#include "ZelCore/Utils/ExtensionDataManager.h"
#include "ZelCore/Utils/QRImageManager.h"
#include "ZelCore/tests/ServiceTesting.h"
#include "extensions/watch/Controllers/CheckinInterfaceController.h"
#include "extensions/watch/Controllers/FlightInterfaceController.h"
#include "extensions/watch/Controllers/GlanceController.h"
#include "extensions/watch/Controllers/MainInterfaceController.h"
#include "extensions/watch/Controllers/NotificationControllers.h"
#include "extensions/watch/Controllers/PassbookInterfaceController.h"
#include "extensions/watch/Controllers/TripsInterfaceController.h"
#include "extensions/watch/Network/ZelRequestManeger.h"
#include "extensions/watch/WatchClasses.h"
#include "extensions/watch/WatchInterface.h"
#include "ns/Clock.h"
#include "ns/DarwinNotificationCenter.h"
#include "ns/HandoffExchange.h"
#include "ns/Reachability.h"
#include "ns/Settings.h"
#include "ns/UserDefaults.h"
#include "ui/ScrollView.h"
#include "ui/Testing.h"
#include "ui/Screen.h"
#include "ui/Window.h"
#include "watchkit/InterfaceDevice.h"
#include "watchkit/Storyboard.h"
#include "watchkit/Watch.h"

namespace watch_screens_test {

using service_testing::CapturingURLRequest;
using watchkit::Watch;

// A small PNG (1 x 1), as "buf" would carry it.
const unsigned char kPng[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
                              0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
                              0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78,
                              0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99,
                              0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// Builds the form the server's "buf" has, a list with one number per byte. The cast stores each
// byte as an integer.
ns::Value pngList() {
    ns::Value list = ns::Value::emptyArray();
    for (unsigned char b : kPng) list.append(long(b));
    return list;
}

// A traveller's trip record. Mobile check-in is available in every one, so tests move between open
// and done through the status and the pass flag alone: "OPEN FOR USE" with 0, or "CHECKED IN" with
// 1.
ns::Value trip(const std::string& status, long passFlag) {
    return ns::Value::dictionary({{"pflynum", "CA1501"},
                                  {"pflydate", "2026-12-17"},
                                  {"pflytknum", "9992153456789"},
                                  {"pcoupon", "1"},
                                  {"pbegaddress", "PEK"},
                                  {"pendaddress", "SHA"},
                                  {"pbegcity", "北京"},
                                  {"pendcity", "上海"},
                                  {"pseatnum", "32K"},
                                  {"pmobcheckin2", 1},
                                  {"pcheckinavail", 1},
                                  {"ptkstatus", status},
                                  {"boardingPassFlag", passFlag}});
}

// The record with those fields of its part set.
ns::Value changed(ns::Value record, const std::string& part, std::initializer_list<ns::Dictionary::Entry> fields) {
    // The part is taken out, edited and set back under its name. The last step is needed for the
    // change to reach the record whether or not the lookup hands out a copy.
    ns::Value inner = record[part];
    for (const auto& [k, v] : fields) inner.set(k, v);
    record.set(part, inner);
    return record;
}

// The stored home record as the tests need it: trip, statistics and, on request, the next flight.
// Leaving out "pflystatus" is what reduces the presented set to the trips page; with the defaults
// the home opens three pages.
ns::Value homeData(bool withFlight, const std::string& status = "CHECKED IN", long passFlag = 1) {
    ns::Value home = ns::Value::dictionary(
        {{"ptraveldata", trip(status, passFlag)},
         {"ptripstat", ns::Value::dictionary({{"triptotalmileage", 12860}, {"tripamount", 11}, {"triptotaltime", 1025}})}});
    if (withFlight)
        home.set("pflystatus", ns::Value::dictionary({{"pflycode", "CA1501"},
                                                      {"pdate1", "2026-12-17"},
                                                      {"pplantime1", "08:00"},
                                                      {"pplantime2", "10:00"},
                                                      {"pcity1", "北京"},
                                                      {"pcity2", "上海"},
                                                      {"pstatus", "计划"}}));
    return home;
}

class WatchScreensTest : public ::testing::Test {
protected:
    // Brings the state shared by the whole process to a known start: the request factory, the
    // stored identity, the registered classes and scenes, the shared watch and the class-wide last
    // page. Scenes are registered before any test launches or instantiates one.
    void SetUp() override {
        ExtensionDataManager::setHandsOverToWatchSession(false);
        ASSERT_TRUE(service_testing::useBackendForExtensions(requests));
        // With a client id stored, calls go out directly. Without one they would wait behind a
        // re-install, and that call would come first in sentNames.
        ExtensionDataManager::saveClientID("10086002");
        ExtensionDataManager::saveCUUID("ZV-WATCH-1");
        watchRegisterClasses();
        watchRegisterInterface();
        Watch::reset();
        // Kept by the class and not by a page, so it would carry over from the test before.
        ZelBaseInterfaceController::setLastController(std::nullopt);
    }
    // The watch and its pages go first, while the captured requests are still in place, and the
    // factory after them.
    void TearDown() override {
        Watch::reset();
        ExtensionRequestManager::setRequestFactory(nullptr);
    }
    // A session is the stored user record with its "sid". The default is the same value the
    // boarding pass tests give to setWatchSID.
    void logIn(const std::string& sid = "SID10086") {
        ExtensionDataManager::saveUserInfo(ns::Value::dictionary({{"sid", sid}}));
    }
    // The API names of the calls sent, in order.
    std::vector<std::string> sentNames() const {
        std::vector<std::string> out;
        for (const auto& r : requests)
            if (r->sent) out.push_back(service_testing::postedEnvelope(*r->sent).envelope["rname"].stringValue());
        return out;
    }
    // Searches from the newest request backwards and passes over those not sent. With nothing sent
    // the result is an empty value.
    ns::Value lastParams() const {
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if ((*it)->sent) return service_testing::postedEnvelope(*(*it)->sent).envelope["rparams"];
        return {};
    }
    static std::string serverName(long number) {
        return ZelService::apiEntry(ZelApi::nameForNumber(static_cast<int>(number)))["name"].stringValue();
    }
    // Returns at once when no call is under way, so it also serves tests that expect silence. A
    // true result says that calls ended, not that there were any; sentNames tells that.
    bool callsEnded() {
        return ns::Clock::runUntil([] { return ExtensionRequestAdapter::liveCount() == 0; }, 10);
    }
    // The cast gives null if the app's root is of another class, which the callers' assertions or
    // first use bring out.
    std::shared_ptr<MainInterfaceController> launch() {
        Watch::shared()->launchApp();
        return std::dynamic_pointer_cast<MainInterfaceController>(Watch::shared()->appRoot());
    }
    // A new watch of that face (38 or 42 mm), its user logged in, launched.
    std::shared_ptr<MainInterfaceController> launchLoggedInOnFace(int mm) {
        // The size overrides come before the reset so that the new watch is built for this face,
        // and the login before the launch, since a launch without a session ends at the login
        // prompt.
        const cg::Size face = watchkit::InterfaceDevice::screenSizeFor(mm);
        ns::Settings::shared()->setOverride("screen.width", ns::Value(face.width));
        ns::Settings::shared()->setOverride("screen.height", ns::Value(face.height));
        Watch::reset();
        logIn();
        return launch();
    }
    template <class C>
    std::shared_ptr<C> page(std::size_t i) const {
        // Null for an index past the set as well as for a page of another class, so one
        // ASSERT_TRUE covers both.
        const auto pages = Watch::shared()->presentedPages();
        return i < pages.size() ? std::dynamic_pointer_cast<C>(pages[i]) : nullptr;
    }
    std::vector<std::string> pageNames() const {
        std::vector<std::string> out;
        for (const auto& p : Watch::shared()->presentedPages()) out.push_back(p->className());
        return out;
    }
    // The home's record left as the phone leaves it, and the home told.
    static void deliverHome(MainInterfaceController& home, const ns::Value& data) {
        // The record is stored before the home is told, because the notice carries no data and the
        // home reads the app group. Calling the callback directly makes the result visible on
        // return, with no wait for a Darwin notification.
        ExtensionDataManager::saveHomePageInfo(data);
        home.callback(MainInterfaceController::kHomeInfoNotification);
    }
    // Reads what the watch offers the phone for hand-off at this moment. An empty string means
    // that nothing is offered.
    static std::string advertisedAction() {
        auto a = ns::HandoffExchange::latest("group.ZelvanePro");
        return a ? a->userInfo["ActionKey"].stringValue() : std::string();
    }

    std::vector<std::shared_ptr<CapturingURLRequest>> requests;
};

// The flag is set as text and read as a number, and text that is no number, such as "x", reads as
// 0. The last page is noted on deactivation by class name, so it remains known after the page
// itself is gone.
TEST_F(WatchScreensTest, TheFlagReadsAsANumberAndTheLastPageIsKeptByTheClass) {
    auto c = CheckinInterfaceController::create();
    EXPECT_EQ(c->getHomePageNeedUpdate(), 0);
    c->setHomePageNeedUpdate("1");
    EXPECT_EQ(c->getHomePageNeedUpdate(), 1);
    c->setHomePageNeedUpdate("0");
    EXPECT_EQ(c->getHomePageNeedUpdate(), 0);
    c->setHomePageNeedUpdate("x");
    EXPECT_EQ(c->getHomePageNeedUpdate(), 0);
    EXPECT_FALSE(ZelBaseInterfaceController::getLastController());
    c->didDeactivate();
    EXPECT_EQ(ZelBaseInterfaceController::getLastController(), "CheckinInterfaceController");
}

// No user record is stored, so the launch stops at the prompt. The checks need no waiting:
// isLoading is already false when launch returns, which shows that no request to the phone was
// begun.
TEST_F(WatchScreensTest, WithoutAPhoneSessionTheHomeAsksForALoginAndSendsNothing) {
    auto home = launch();
    ASSERT_TRUE(home);
    EXPECT_FALSE(home->warningLabel->isHidden());
    EXPECT_EQ(home->warningLabel->text(), "请在手机端登录");
    EXPECT_TRUE(home->button->isHidden());
    EXPECT_FALSE(home->isLoading);
    EXPECT_EQ(advertisedAction(), "Login");
    EXPECT_TRUE(Watch::shared()->presentedPages().empty());
}

// No phone program runs beside this test, so the home's request to its parent app ends without an
// answer. The home has to leave its loading state by itself then, or it would stay there for good.
TEST_F(WatchScreensTest, AParentRequestNoPhoneTakesEndsTheLoadingAndSaysSo) {
    logIn();
    auto home = launch();
    // What the phone left at an earlier run.
    ExtensionDataManager::saveHomePageInfo(homeData(true));
    // Storing the record tells the home nothing, so it is still loading here and has opened no
    // page.
    ASSERT_TRUE(home->isLoading);
    ASSERT_TRUE(ns::Clock::runUntil([&] { return !home->isLoading; }, 10));
    EXPECT_FALSE(home->errorLabel->isHidden());
    EXPECT_EQ(home->errorLabel->text(), MainInterfaceController::kNoPhoneText);
    EXPECT_FALSE(home->button->isHidden());
    // The button opens the stored pages; closed, the home still says why.
    home->button->press();
    EXPECT_EQ(pageNames(), (std::vector<std::string>{"TripsInterfaceController", "FlightInterfaceController",
                                                     "PassbookInterfaceController"}));
    // The reason must outlast the visit to the stored pages, because their closing activates the
    // home again and what is stored is still old data.
    ASSERT_TRUE(Watch::shared()->closePresentation());
    EXPECT_FALSE(home->errorLabel->isHidden());
    EXPECT_FALSE(home->button->isHidden());
}

// The phone's refused home call: the logged-in traveller is not asked to log
// in; the home says why it has no new data and its button opens what the app
// group holds, or asks again when it holds nothing.
TEST_F(WatchScreensTest, ARefusedRefreshOnThePhoneIsSaidAndNeverReadsAsLoggedOut) {
    logIn();
    auto home = launch();
    // The launch's own request is waited out first, so that a later isLoading can come only from
    // the steps below.
    ASSERT_TRUE(ns::Clock::runUntil([&] { return !home->isLoading; }, 10));
    home->callback(MainInterfaceController::kLoginNotification);
    ASSERT_FALSE(home->warningLabel->isHidden());  // the login notice's prompt, while the data come

    // The failure is stored before the notice, which is the same one that announces new data. The
    // home tells the two apart by what it finds in the app group, and shows the server's message
    // as it stands.
    ExtensionDataManager::saveHomeInfoFailure("服务繁忙");
    home->callback(MainInterfaceController::kHomeInfoNotification);
    EXPECT_TRUE(home->warningLabel->isHidden());
    EXPECT_FALSE(home->button->isHidden());
    EXPECT_FALSE(home->errorLabel->isHidden());
    EXPECT_EQ(home->errorLabel->text(), "服务繁忙");
    EXPECT_FALSE(home->isLoading);
    EXPECT_TRUE(Watch::shared()->presentedPages().empty());
    home->button->press();  // nothing stored: it asks again
    EXPECT_TRUE(home->isLoading);
    ASSERT_TRUE(ns::Clock::runUntil([&] { return !home->isLoading; }, 10));

    // With stored pages and a failure without a message.
    ExtensionDataManager::saveHomePageInfo(homeData(true));
    // Record and failure are now both stored. The empty message brings up the home's own text, and
    // the button opens the stored pages where it asked the phone again before.
    ExtensionDataManager::saveHomeInfoFailure("");
    home->callback(MainInterfaceController::kHomeInfoNotification);
    EXPECT_EQ(home->errorLabel->text(), MainInterfaceController::kRefreshFailedText);
    home->button->press();
    EXPECT_EQ(pageNames(), (std::vector<std::string>{"TripsInterfaceController", "FlightInterfaceController",
                                                     "PassbookInterfaceController"}));
}

// The no-phone warning stands under the splash's 轻点查看行程 with a gap, and
// inside the card with its margin, on both faces.
TEST_F(WatchScreensTest, TheNoPhoneWarningKeepsAGapAndTheCardsMarginOnBothFaces) {
    for (int mm : {42, 38}) {
        SCOPED_TRACE(std::to_string(mm) + " mm");
        auto home = launchLoggedInOnFace(mm);
        ASSERT_TRUE(ns::Clock::runUntil([&] { return !home->isLoading; }, 10));
        // Frames are worked out by layout, so it has to run before any of them is read.
        Watch::shared()->screen()->view()->layoutIfNeeded();
        ASSERT_FALSE(home->errorLabel->isHidden());
        const auto& card = home->button->view();
        // The label's bounds are in its own coordinates; converted to the card's, they can be
        // compared with the card's edges.
        const cg::Rect r = home->errorLabel->view()->convertRectToView(home->errorLabel->view()->bounds(), card.get());
        // Scales the picture's pixels to this face. A card 172 high would have the hint end at 172
        // * 255 / 344 = 127.5, and the label would have to start at 129.5 or lower.
        const double h = card->bounds().size.height;
        // The picture is drawn to the card; its hint ends at 255 of its 344 pixels.
        EXPECT_GE(r.minY(), h * 255 / 344 + 2);
        // The label stays 6 clear of the card's bottom and, below, 4 clear of each side. A text
        // that wraps into more lines would break this one first.
        EXPECT_LE(r.maxY(), h - 6);
        EXPECT_GE(r.minX(), 4);
        EXPECT_LE(r.maxX(), card->bounds().size.width - 4);
    }
}

// A record with a flight and a checked-in trip gives the full set in a fixed order: trips 0,
// flight 1, pass 2. Other tests rely on these indexes when they ask for a page.
TEST_F(WatchScreensTest, HomeDataWithACheckedInTripPresentsThreePagesOnTheFlight) {
    logIn();
    auto home = launch();
    deliverHome(*home, homeData(true));
    EXPECT_EQ(pageNames(), (std::vector<std::string>{"TripsInterfaceController", "FlightInterfaceController",
                                                     "PassbookInterfaceController"}));
    EXPECT_EQ(Watch::shared()->currentPageIndex(), 1);
    // The presented set covers the home, so the home is inactive until the set closes. That later
    // activation is where it picks up anything raised meanwhile.
    EXPECT_FALSE(home->isActive());
    // The user swipes to the pass and closes; the button reopens the set there.
    Watch::shared()->showPage(2);
    ASSERT_TRUE(Watch::shared()->closePresentation());
    EXPECT_TRUE(home->isActive());
    EXPECT_TRUE(Watch::shared()->presentedPages().empty());
    home->button->press();
    // The first opening chose the flight, index 1; this one returns to index 2, the page the user
    // left.
    EXPECT_EQ(Watch::shared()->currentPageIndex(), 2);
}

// The record has no open-trip count, so that figure shows as 0次 and not as blank. Mileage and time
// appear as bare numbers, while both counts carry 次.
TEST_F(WatchScreensTest, WithoutANextFlightOnlyTheTripsPageOpensWithTheStatistics) {
    logIn();
    auto home = launch();
    deliverHome(*home, homeData(false, "OPEN FOR USE", 0));
    ASSERT_EQ(pageNames(), (std::vector<std::string>{"TripsInterfaceController"}));
    auto trips = page<TripsInterfaceController>(0);
    EXPECT_EQ(trips->flightMilesLabel->text(), "12860");
    EXPECT_EQ(trips->flightTimesLabel->text(), "11次");
    EXPECT_EQ(trips->timeLabel->text(), "1025");
    EXPECT_EQ(trips->tripOpenAmountLabel->text(), "0次");
    // Opened on it: it asks for the trips at once.
    ASSERT_TRUE(callsEnded());
    // Calls are compared by the server's name for them, looked up from the API number, so the test
    // does not repeat the name itself.
    EXPECT_EQ(sentNames(), (std::vector<std::string>{serverName(176)}));
    // The two flags differ in type: this one is compared as the number 1, the next one is read as
    // the text "0".
    EXPECT_EQ(lastParams()["userAuthenFlag"], ns::Value(1));
    EXPECT_EQ(lastParams()["hisTravelNeedFlag"].stringValue(), "0");
}

// Follows the whole path of a logout: the notice reaches the active page, the set closes, the home
// becomes active, takes the raised flag and finds no user record. The record is removed before the
// notice is posted, because the home decides by the record.
TEST_F(WatchScreensTest, ThePhoneLoggingOutClosesTheActiveSetAndTheHomeThenAsksForALogin) {
    logIn();
    auto home = launch();
    deliverHome(*home, homeData(true));
    // Makes the trips page the active one, since it is the active page that answers the notice.
    // Its calls are over before the logout begins.
    Watch::shared()->showPage(0);
    ASSERT_TRUE(callsEnded());
    // The phone removes its user record, then tells the watch.
    ExtensionDataManager::removeUserInfo();
    ns::DarwinNotificationCenter::defaultCenter()->postNotification(ZelBaseInterfaceController::kLogoutNotification);
    // Darwin notifications are delivered while the clock runs, so the closing has to be waited
    // for.
    ASSERT_TRUE(ns::Clock::runUntil([] { return Watch::shared()->presentedPages().empty(); }, 10));
    // The raised flag was taken by the home's activation, which found no session.
    EXPECT_EQ(home->getHomePageNeedUpdate(), 0);
    EXPECT_EQ(home->warningLabel->text(), "请在手机端登录");
    EXPECT_FALSE(home->warningLabel->isHidden());
    EXPECT_EQ(advertisedAction(), "Login");
}

// The notice is acted on by an active page. With the watch deactivated there is none, so the set
// must stay at three pages and the home's flag at 0.
TEST_F(WatchScreensTest, TheSameNoticeWhileNothingIsActiveChangesNothing) {
    logIn();
    auto home = launch();
    deliverHome(*home, homeData(true));
    Watch::shared()->deactivate();
    auto center = ns::DarwinNotificationCenter::defaultCenter();
    // An absence cannot be waited for, so a second notification is posted behind the first. Once
    // the marker has arrived the check-in notice has had its turn, and the checks below mean
    // something.
    bool marker = false;
    center->addObserver("watch_screens_test.marker", [&marker](const std::string&) { marker = true; }, &marker);
    center->postNotification(ZelBaseInterfaceController::kCheckinNotification);
    center->postNotification("watch_screens_test.marker");
    ASSERT_TRUE(ns::Clock::runUntil([&marker] { return marker; }, 10));
    // The observer holds a reference to a local variable, so it has to be removed before the test
    // returns.
    center->removeEveryObserver(&marker);
    EXPECT_EQ(pageNames().size(), 3u);
    EXPECT_EQ(home->getHomePageNeedUpdate(), 0);
}

// A date shortens only from its full form: "2016-03-09" becomes "16/03/09", while "0309" gives an
// empty string. A row with an unreadable date is still listed, with its date left blank.
TEST_F(WatchScreensTest, TripRowsShowShortDatesAndRoutesAndCode2ClosesTheSet) {
    EXPECT_EQ(TripsInterfaceController::shortDate("2016-03-09"), "16/03/09");
    EXPECT_EQ(TripsInterfaceController::shortDate("0309"), "");
    logIn();
    auto home = launch();
    deliverHome(*home, homeData(false));
    auto trips = page<TripsInterfaceController>(0);
    // The page's own call has to finish first, or its answer could replace the rows set below.
    ASSERT_TRUE(callsEnded());
    trips->setTableWithData(ns::Value::array({ns::Value::dictionary({{"pflydate", "2016-03-09"},
                                                                     {"pflynum", "HU7601"},
                                                                     {"pendcity", "杭州"}}),
                                              ns::Value::dictionary({{"pflydate", "bad"}})}));
    ASSERT_EQ(trips->tripsTableView->numberOfRows(), 2);
    auto row = std::dynamic_pointer_cast<TripsTableRowType>(trips->tripsTableView->rowControllerAtIndex(0));
    EXPECT_EQ(row->flightDateLabel->text(), "16/03/09");
    EXPECT_EQ(row->flightNumLabel->text(), "HU7601");
    // The record names no departure city, and the dash stays in front of the arrival city.
    EXPECT_EQ(row->airportLabel->text(), "-杭州");
    auto bad = std::dynamic_pointer_cast<TripsTableRowType>(trips->tripsTableView->rowControllerAtIndex(1));
    EXPECT_EQ(bad->flightDateLabel->text(), "");
    trips->setTableWithData(ns::Value::emptyArray());
    // An empty list hides the table and puts a sentence in its place, so the page does not look as
    // if it were still loading.
    EXPECT_TRUE(trips->tripsTableView->isHidden());
    EXPECT_EQ(trips->warningLabel->text(), "您暂时没有未来行程");
    // A perrcode of 2 ends the visit: the page raises the home's flag and closes the set. Closing
    // activates the home, which takes the flag, so it reads 0 again below.
    trips->getMyJourneySuccess(ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", 2}})}}));
    EXPECT_TRUE(Watch::shared()->presentedPages().empty());
    EXPECT_EQ(trips->getHomePageNeedUpdate(), 0);  // raised, then taken by the home's activation
    EXPECT_TRUE(home->isActive());
}

// Stored trips that are not the ones the fresh figures count (the phone's
// check-in or cancel came after them) are not shown beside them: the page
// asks at once and shows the answer; without one, the stored trips.
TEST_F(WatchScreensTest, StoredTripsTheFiguresDoNotCountWaitForTheCall) {
    logIn();
    auto home = launch();
    ExtensionDataManager::saveTripData(
        ns::Value::dictionary({{"ptraveldata", ns::Value::array({trip("OPEN FOR USE", 0)})}}));
    // The figures count 2 open trips and the store holds 1, so the stored list is taken as out of
    // date. The updating text stands in until the call ends.
    ns::Value figures = homeData(true);
    figures.set("ptripstat", ns::Value::dictionary({{"tripopenamount", 2}}));
    deliverHome(*home, figures);
    Watch::shared()->showPage(0);
    auto trips = page<TripsInterfaceController>(0);
    ASSERT_TRUE(trips);
    EXPECT_EQ(trips->tripOpenAmountLabel->text(), "2次");
    EXPECT_TRUE(trips->tripsTableView->isHidden());
    EXPECT_EQ(trips->warningLabel->text(), TripsInterfaceController::kUpdatingText);
    ASSERT_TRUE(ns::Clock::runUntil([] { return zelvane_watch::ZelRequestAdapter::liveCount() == 0; }, 10));
    EXPECT_EQ(sentNames(), (std::vector<std::string>{serverName(176)}));
    EXPECT_FALSE(trips->tripsTableView->isHidden());

    // The figures and the stored trips agree: those show, and the first showing asks nothing.
    figures.set("ptripstat", ns::Value::dictionary({{"tripopenamount", trips->tripsTableView->numberOfRows()}}));
    // Emptied so that sentNames sees the second launch alone; call 176 from above would fail the
    // last check.
    requests.clear();
    Watch::reset();
    logIn();
    home = launch();
    deliverHome(*home, figures);
    Watch::shared()->showPage(0);
    trips = page<TripsInterfaceController>(0);
    ASSERT_TRUE(trips);
    EXPECT_FALSE(trips->tripsTableView->isHidden());
    EXPECT_TRUE(sentNames().empty());
}

// The set opens on the flight page, so showPage(0) is the trips page's first activation and sends
// nothing. Leaving it and coming back is the second, which sends call 176 once. A set opened on
// the trips page asks straight away, as the statistics test shows.
TEST_F(WatchScreensTest, TheTripsPageOpenedElsewhereAsksOnlyFromItsSecondActivation) {
    logIn();
    auto home = launch();
    deliverHome(*home, homeData(true));
    Watch::shared()->showPage(0);
    ASSERT_TRUE(callsEnded());
    EXPECT_TRUE(sentNames().empty());
    EXPECT_EQ(advertisedAction(), "MyTrip");
    Watch::shared()->showPage(1);
    Watch::shared()->showPage(0);
    ASSERT_TRUE(callsEnded());
    EXPECT_EQ(sentNames(), (std::vector<std::string>{serverName(176)}));
}

// A row of the status table: the flight's state and the time now, then the picture and text
// expected for them. The flight itself is the same in every row, 10:00 to 12:00 on 2026-12-17.
struct FlightCase {
    const char* status;
    const char* now;
    const char* picture;
    const char* text;
};

// The state pictures draw in the lower quarter of the flight page: on both
// faces every row of figures ends above it and none is cut short.
TEST_F(WatchScreensTest, TheFlightPagesRowsStayAboveThePicturesLowerQuarterOnBothFaces) {
    for (int mm : {42, 38}) {
        auto home = launchLoggedInOnFace(mm);
        // Rate, gate and baggage are filled in so that their labels are measured with real values.
        // The plain record has none of them.
        deliverHome(*home, changed(homeData(true), "pflystatus",
                                   {{"ontimeperformance", "88%"},
                                    {"pgate1", "C21"},
                                    {"baggageTurn", "12"},
                                    {"pdate2", "2026-12-17"}}));
        auto page = this->page<FlightInterfaceController>(1);
        ASSERT_TRUE(page) << mm;
        Watch::shared()->screen()->view()->layoutIfNeeded();
        const auto& box = page->containerGroup->view();
        // The rows must end within the upper three quarters: in a group 160 high, at 120 or above.
        const double lowerQuarter = box->bounds().size.height * 0.75;
        for (const auto& label : {page->flightOntimeRateLabel, page->flightDateLabel, page->gateLabel,
                                  page->baggageLabel, page->flightStatusLabel, page->timesKindLabel}) {
            const cg::Rect r = label->view()->convertRectToView(label->view()->bounds(), box.get());
            EXPECT_LE(r.origin.y + r.size.height, lowerQuarter) << mm << " mm: " << label->text();
            // With 1000 to spread in, the fitting width is what the text needs on one line. A
            // label narrower than that would be cut short; the 0.5 allows for rounding.
            EXPECT_GE(r.size.width + 0.5, label->fittingSize(1000).width) << mm << " mm: " << label->text();
        }
    }
}

// The card names the flight's day from its date, whatever the picture of the hours left.
TEST_F(WatchScreensTest, TheFlightCardNamesTheDayFromTheFlightsDate) {
    // Eight in the evening is chosen so that counting hours would give another answer: 2026-12-17
    // begins four hours later and must already read 明天. Names reach two days ahead; a past day or
    // the third day ahead keeps its full date, and an empty date stays empty.
    const double evening = FlightInterfaceController::secondsOf("2026-12-16 20:00");
    const std::pair<const char*, const char*> cases[] = {{"2026-12-16", "今天 12-16"}, {"2026-12-17", "明天 12-17"},
                                                         {"2026-12-18", "后天 12-18"}, {"2026-12-19", "2026-12-19"},
                                                         {"2026-12-15", "2026-12-15"}, {"", ""}};
    for (const auto& [date, shown] : cases) EXPECT_EQ(FlightInterfaceController::dayText(date, evening), shown) << date;
    // A flight tomorrow morning, less than a day away, draws the one-day picture and says 明天.
    const ns::Value flight = ns::Value::dictionary(
        {{"pdate1", "2026-12-17"}, {"pplantime1", "09:30"}, {"pplantime2", "11:30"}, {"pstatus", "计划"}});
    // Take-off is 13 hours 30 minutes away, so the picture is the one-day one, although the card's
    // day text says tomorrow.
    EXPECT_EQ(FlightInterfaceController::lookFor(flight, evening).picture, "Flight_bg_plane_1Day");
}

// For 延误 the delay is the time now less the planned 10:00: 10:50 gives 50 minutes and the 1h
// picture, 10:44 gives 44 and the 45 picture, 10:20 the 30 and 10:05 the 15. The text carries the
// exact minutes, the picture the next step up.
TEST_F(WatchScreensTest, TheFlightPagesStatusDecidesPictureAndText) {
    // For 计划 the time left picks the picture. From 2026-12-07 it is 10 days, hence 14Day; from
    // 2026-11-30 it is 17, hence 21Day. Exactly 21 days, from 2026-11-26, already takes 28Day, so
    // that step's upper bound is exclusive. Under a day the text counts whole hours, and 30
    // minutes read 0h.
    const FlightCase cases[] = {
        {"延误", "2026-12-17 10:50", "Flight_bg_delay_1h", "预计延误50分钟"},
        {"延误", "2026-12-17 10:44", "Flight_bg_delay_45", "预计延误44分钟"},
        {"延误", "2026-12-17 10:20", "Flight_bg_delay_30", "预计延误20分钟"},
        {"延误", "2026-12-17 10:05", "Flight_bg_delay_15", "预计延误5分钟"},
        {"计划", "2026-12-17 09:30", "Flight_bg_plane_1Day", "距计划起飞0h"},
        {"计划", "2026-12-07 10:00", "Flight_bg_plane_14Day", "距计划起飞10天"},
        {"计划", "2026-11-26 10:00", "Flight_bg_plane_28Day", "距计划起飞21天"},
        {"计划", "2026-11-30 10:00", "Flight_bg_plane_21Day", "距计划起飞17天"},
        {"计划", "2026-12-14 10:00", "Flight_bg_plane_7Day", "距计划起飞3天"},
        {"取消", "2026-12-17 09:00", "Flight_bg_cancel", "取消"},
        {"暂无", "2026-12-17 09:00", "Flight_bg_cancel", "暂无"},
        {"", "2026-12-17 09:00", "", ""},
    };
    for (const auto& c : cases) {
        const ns::Value flight = ns::Value::dictionary(
            {{"pdate1", "2026-12-17"}, {"pplantime1", "10:00"}, {"pplantime2", "12:00"}, {"pstatus", c.status}});
        // The time now is passed in rather than read from the clock, so the rows give the same
        // result on any day.
        const auto look = FlightInterfaceController::lookFor(flight, FlightInterfaceController::secondsOf(c.now));
        EXPECT_EQ(look.picture, c.picture) << c.status << " " << c.now;
        EXPECT_EQ(look.statusText, c.text) << c.status << " " << c.now;
    }
    // Took off 08:00-10:00, off at 08:10, now 09:25: 0.625 of the way.
    const ns::Value flying = ns::Value::dictionary({{"pdate1", "2026-12-17"}, {"pplantime1", "08:00"},
                                                    {"pplantime2", "10:00"}, {"prealtime1", "08:10"},
                                                    {"pstatus", "起飞"}});
    // From the real take-off at 08:10 to 09:25 are 75 minutes, and 75 of the planned 120 give
    // 0.625, which draws the 75 picture. The departure shown is still the planned 08:00, with 计划
    // beside it.
    auto look = FlightInterfaceController::lookFor(flying, FlightInterfaceController::secondsOf("2026-12-17 09:25"));
    EXPECT_EQ(look.picture, "Flight_bg_takeoff_75");
    EXPECT_EQ(look.colour, 0xFF26B7F4u);
    EXPECT_EQ(look.departureTime, "08:00");
    EXPECT_EQ(look.timesKind, "计划");
    const ns::Value arrived = ns::Value::dictionary(
        {{"pdate1", "2026-12-17"}, {"pplantime1", "08:00"}, {"prealtime1", "08:05"}, {"pstatus", "到达"}});
    // The time now is 0 because an arrived flight's times do not depend on it. The real departure
    // replaces the planned one, and the arrival stays empty since the record holds no time for it.
    look = FlightInterfaceController::lookFor(arrived, 0);
    EXPECT_EQ(look.departureTime, "08:05");
    EXPECT_EQ(look.arrivalTime, "");
    EXPECT_EQ(look.timesKind, "实际");
}

// The flight's own gate comes first, then the trip's boarding gate, then 待定. An empty "pgate1"
// counts as missing, which is why the second check yields B12.
TEST_F(WatchScreensTest, GateAndCheckInFollowTheTrip) {
    const ns::Value withGate = ns::Value::dictionary({{"pboardinggatenum", "B12"}});
    EXPECT_EQ(FlightInterfaceController::gateFor(ns::Value::dictionary({{"pgate1", "A3"}}), withGate), "A3");
    EXPECT_EQ(FlightInterfaceController::gateFor(ns::Value::dictionary({{"pgate1", ""}}), withGate), "B12");
    EXPECT_EQ(FlightInterfaceController::gateFor(ns::Value::emptyDictionary(), ns::Value()), "待定");
    EXPECT_TRUE(FlightInterfaceController::checkinOpen(trip("OPEN FOR USE", 0)));
    EXPECT_FALSE(FlightInterfaceController::checkinOpen(trip("CHECKED IN", 1)));

    logIn();
    ExtensionDataManager::saveHomePageInfo(homeData(true, "OPEN FOR USE", 0));
    auto open = std::dynamic_pointer_cast<FlightInterfaceController>(
        watchkit::Storyboard::instantiate("FlightInterfaceController"));
    // The page gets the flight as its context but the trip from the stored home record. Both pages
    // here are given the same flight, so what differs between them comes from the record saved
    // just before.
    open->awakeWithContext(homeData(true)["pflystatus"]);
    EXPECT_FALSE(open->checkinGroup->isHidden());
    // While check-in is open here the page offers its button and no hand-off; the checked-in page
    // below hides the group and advertises CheckIn.
    EXPECT_FALSE(open->userActivity());
    ExtensionDataManager::saveHomePageInfo(homeData(true, "CHECKED IN", 1));
    auto closed = std::dynamic_pointer_cast<FlightInterfaceController>(
        watchkit::Storyboard::instantiate("FlightInterfaceController"));
    closed->awakeWithContext(homeData(true)["pflystatus"]);
    EXPECT_TRUE(closed->checkinGroup->isHidden());
    ASSERT_TRUE(closed->userActivity());
    EXPECT_EQ(closed->userActivity()->userInfo["ActionKey"].stringValue(), "CheckIn");
    EXPECT_EQ(closed->baggageLabel->text(), "待定");
}

// With check-in open, on both faces: the group below the flight card comes
// into view as the page scrolls, and its button opens the check-in page.
TEST_F(WatchScreensTest, OpenCheckInScrollsIntoViewAndItsButtonOpensTheCheckinPage) {
    for (int mm : {42, 38}) {
        SCOPED_TRACE(std::to_string(mm) + " mm");
        auto home = launchLoggedInOnFace(mm);
        deliverHome(*home, homeData(true, "OPEN FOR USE", 0));
        // On the watch's window, where a person's tap lands.
        auto window = ui::Window::createWithFrame(ui::Screen::mainScreen()->bounds());
        // The watch's screen is hosted in a real window so that the tap further down goes through
        // the view tree like a finger's, not straight to the button's handler.
        ui::setRootViewController(*window, Watch::shared()->screen());
        window->makeKeyAndVisible();
        auto flight = page<FlightInterfaceController>(1);
        ASSERT_TRUE(flight);
        Watch::shared()->screen()->view()->layoutIfNeeded();
        ASSERT_FALSE(flight->checkinGroup->isHidden());
        // The page's root group sits directly in a scroll view. If that nesting changes, the cast
        // gives null and the next line stops the test.
        auto* scroll = dynamic_cast<ui::ScrollView*>(flight->rootGroup()->view()->superview());
        ASSERT_TRUE(scroll);
        // Scrolls to the very end: content 300 high in a view of 195 gives an offset of 105. The
        // max keeps the offset at 0 when the content is shorter than the view.
        scroll->setContentOffset({0, std::max(0.0, scroll->contentSize().height - scroll->bounds().size.height)});
        const auto& group = flight->checkinGroup->view();
        // Expressed in the scroll view's coordinates and compared with its bounds on both sides,
        // so the group must lie wholly within the part scrolled into view.
        const cg::Rect seen = group->convertRectToView(group->bounds(), scroll);
        EXPECT_GE(seen.minY(), scroll->bounds().minY());
        EXPECT_LE(seen.maxY(), scroll->bounds().maxY() + 0.5);
        // The button is reached as the group's last child, so a new element added after it in the
        // layout would break this step.
        auto go = std::dynamic_pointer_cast<watchkit::InterfaceButton>(flight->checkinGroup->children().back());
        ASSERT_TRUE(go);
        EXPECT_EQ(go->title(), "去值机");
        ASSERT_TRUE(ui::testing::tap(*go->button()));
        // Lets the presentation started by the tap run before the presented pages are read.
        ui::testing::advance(1);
        auto checkin = std::dynamic_pointer_cast<CheckinInterfaceController>(Watch::shared()->presentedPages().front());
        ASSERT_TRUE(checkin);
        EXPECT_EQ(checkin->flightNumLabel->text(), "CA1501");
        EXPECT_EQ(advertisedAction(), "CheckIn");
        // Hides this face's window before the loop puts up the next one.
        window->setHidden(true);
    }
}

// Conversion keeps the low eight bits of each number: 256 becomes 0x00 and -1 becomes 0xFF. A
// value that is no list gives no bytes at all, which differs from an empty result.
TEST_F(WatchScreensTest, BufBytesAreTheLowEightBitsAndOnlyPicturesAreKept) {
    const auto bytes = PassbookInterfaceController::bytesOf(ns::Value::array({137, 80, 78, 71, 256, -1}));
    ASSERT_TRUE(bytes);
    // The length is given because the expected bytes contain a zero, at which a string built from
    // the literal alone would end.
    EXPECT_EQ(*bytes, ns::dataFromString(std::string("\x89\x50\x4E\x47\x00\xFF", 6)));
    EXPECT_FALSE(PassbookInterfaceController::bytesOf(ns::Value()));

    logIn();
    // The same sid as in logIn, so session and watch agree; a change of user is not covered here.
    ExtensionDataManager::setWatchSID(std::string("SID10086"));
    ExtensionDataManager::saveHomePageInfo(homeData(true));
    auto pass = std::dynamic_pointer_cast<PassbookInterfaceController>(
        watchkit::Storyboard::instantiate("PassbookInterfaceController"));
    // Wraps the picture bytes in the layers the page has to unwrap: presp, pdata, bdPassCode, buf.
    // The perrcode is a general value and not a number, so that rows can pass text or null.
    const auto reply = [](const ns::Value& buf, ns::Value perrcode = 0, const char* perrmsg = "") {
        return ns::Value::dictionary(
            {{"presp", ns::Value::dictionary(
                           {{"perrcode", perrcode},
                            {"perrmsg", perrmsg},
                            {"pdata", ns::Value::dictionary({{"bdPassCode", ns::Value::dictionary({{"buf", buf}})}})}})}});
    };
    // A picture that is no picture, or a good one in a reply that is not a
    // success, is neither shown nor kept.
    const std::tuple<const char*, ns::Value, const char*> noPass[] = {
        {"no picture", reply(ns::Value::array({1, 2, 3})), "暂无登机牌\n数据"},
        {"refused", reply(pngList(), 9999, "拒绝"), "拒绝"},
        {"perrcode abc", reply(pngList(), "abc"), "暂无登机牌\n数据"},
        {"perrcode null", reply(pngList(), ns::Value::null()), "暂无登机牌\n数据"},
        {"no presp", ns::Value::dictionary({{"code", 1}}), "暂无登机牌\n数据"}};
    // One page takes all the rows in turn, so a picture kept by mistake in one would show in the
    // next. Text or null as perrcode must not pass for the 0 of a success, even though the bytes
    // beside it are a good picture.
    for (const auto& [what, r, text] : noPass) {
        pass->boardcardDataSucceed(r);
        EXPECT_TRUE(pass->codeImage->isHidden()) << what;
        EXPECT_EQ(pass->warningLabel->text(), text) << what;
        EXPECT_FALSE(ExtensionDataManager::getQRImageName()) << what;
        EXPECT_FALSE(pass->codeImageButton->backgroundImage()) << what;
    }
    pass->boardcardDataSucceed(reply(pngList()));
    EXPECT_FALSE(pass->codeImage->isHidden());
    // The name is derived from the trip, which lets a later visit tell whether the stored picture
    // belongs to the trip on show.
    EXPECT_EQ(ExtensionDataManager::getQRImageName(), PassbookInterfaceController::qrImageName(pass->tripData()));
    // The small code shows on this first visit already.
    EXPECT_TRUE(pass->codeImageButton->backgroundImage());

    // The pass call asks for this trip's pass, and only a reply that grants it is kept.
    pass->getBoardingCard();
    EXPECT_EQ(lastParams()["ticketNo"], pass->tripData()["pflytknum"]);
    ASSERT_TRUE(callsEnded());
    // The picture kept above is removed first, so that a name found after a refusal could come
    // only from that reply.
    ExtensionDataManager::removeQRImage(*ExtensionDataManager::getQRImageName());
    // This reply carries two results, the outer "code" and the inner "perrcode", and both have to
    // be 0 before the pass data are kept. Each refusal below spoils just one of them.
    const auto passReply = [](ns::Value perrcode, ns::Value code) {
        return ns::Value::dictionary(
            {{"code", code},
             {"presp", ns::Value::dictionary({{"perrcode", perrcode}, {"pdata", ns::Value::dictionary({{"pkPassData", pngList()}})}})}});
    };
    const std::pair<const char*, ns::Value> refusals[] = {
        {"perrcode 9999", passReply(9999, 0)}, {"perrcode abc", passReply("abc", 0)},
        {"perrcode null", passReply(ns::Value::null(), 0)}, {"code 1", passReply(0, 1)},
        {"code null", passReply(0, ns::Value::null())}};
    for (const auto& [what, refused] : refusals) {
        pass->getPassSuccess(refused);
        EXPECT_FALSE(ExtensionDataManager::getQRImageName()) << what;
    }
    // The same bytes with both results at 0 are kept, which shows that the refusals above turned
    // on the codes and not on the data.
    pass->getPassSuccess(passReply(0, 0));
    EXPECT_EQ(ExtensionDataManager::getQRImageName(), PassbookInterfaceController::qrImageName(pass->tripData()));
}

// The pass details on both faces: cities, flight and seat each read whole.
TEST_F(WatchScreensTest, ThePassDetailsReadWholeOnBothFaces) {
    for (int mm : {42, 38}) {
        SCOPED_TRACE(std::to_string(mm) + " mm");
        auto home = launchLoggedInOnFace(mm);
        // Four-character city names are used as a hard case for the width, since the default names
        // have two.
        deliverHome(*home, changed(homeData(true), "ptraveldata",
                                   {{"pbegcity", "乌鲁木齐"},
                                    {"pendcity", "呼和浩特"},
                                    {"pflynum", "CA1501"},
                                    {"pseatnum", "32K"}}));
        auto pass = page<PassbookInterfaceController>(2);
        ASSERT_TRUE(pass);
        Watch::shared()->showPage(2);
        // Takes the code picture out of the way, so that the details are what the layout below
        // arranges and the labels have real frames.
        pass->hidenCodeImage();
        Watch::shared()->screen()->view()->layoutIfNeeded();
        const auto& box = pass->infoGroup->view();
        for (const auto& l : {pass->depAirportLabel, pass->arrAirportLabel, pass->flightNumLabel, pass->seatNumLabel}) {
            const cg::Rect r = l->view()->convertRectToView(l->view()->bounds(), box.get());
            // A label must be at least as wide as its text needs on one line, and the next two
            // checks keep it inside the group. Half a point is allowed for rounding.
            EXPECT_GE(r.size.width + 0.5, l->fittingSize(1000).width) << l->text();
            EXPECT_GE(r.minX(), -0.5) << l->text();
            EXPECT_LE(r.maxX(), box->bounds().size.width + 0.5) << l->text();
        }
        // The two values lie apart, each in its own half.
        const cg::Rect f = pass->flightNumLabel->view()->convertRectToView(pass->flightNumLabel->view()->bounds(), box.get());
        const cg::Rect seat = pass->seatNumLabel->view()->convertRectToView(pass->seatNumLabel->view()->bounds(), box.get());
        // Flight number and seat must not overlap: the first has to end before or where the second
        // begins.
        EXPECT_LE(f.maxX(), seat.minX());
    }
}

TEST_F(WatchScreensTest, AStoredPictureOfThisTripIsShownWithoutACallAndAnotherTripsIsRemoved) {
    logIn();
    ExtensionDataManager::setWatchSID(std::string("SID10086"));
    ExtensionDataManager::saveHomePageInfo(homeData(true));
    const std::string mine = PassbookInterfaceController::qrImageName(trip("CHECKED IN", 1));
    const ns::Data png(std::begin(kPng), std::end(kPng));
    // Stored under the name derived from this trip. That match is what lets the page show it
    // without asking the server.
    ExtensionDataManager::saveQRImage(png, mine);
    auto pass = std::dynamic_pointer_cast<PassbookInterfaceController>(
        watchkit::Storyboard::instantiate("PassbookInterfaceController"));
    pass->requestQRImage(pass->tripData());
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(pass->codeImageButton->backgroundImageName(), mine);
    // The small and the large code take the same stored picture, so both have to be set on this
    // path, where no reply comes to do it.
    EXPECT_EQ(pass->codeBigImageButton->backgroundImageName(), mine);
    EXPECT_TRUE(pass->codeBigImageButton->backgroundImage());

    // The store now answers with another trip's name, which no longer matches the page's trip.
    ExtensionDataManager::saveQRImage(png, "another.jpg");
    ns::Value older = pass->tripData();
    // One second before today's midnight, in milliseconds, and below without a ticket number. This
    // trip goes out as call 82, and the missing number is left out of the parameters, not sent
    // empty.
    older.set("pstarttime", PassbookInterfaceController::todayMidnightMilliseconds() - 1000);
    older.remove("pflytknum");
    pass->requestQRImage(older);
    // Checked before the call has ended: the other trip's picture goes when the request is made,
    // so it cannot be shown while the answer is awaited.
    EXPECT_FALSE(ExtensionDataManager::getQRImageName());
    ASSERT_TRUE(callsEnded());
    EXPECT_EQ(sentNames(), (std::vector<std::string>{serverName(82)}));
    EXPECT_FALSE(lastParams().contains("etno"));
    EXPECT_EQ(lastParams()["supportPK"].stringValue(), "1");
    ns::Value today = pass->tripData();
    // Exactly midnight, with the ticket number still in the record: this trip goes out as call 80
    // and carries the number as "etno".
    today.set("pstarttime", PassbookInterfaceController::todayMidnightMilliseconds());
    pass->requestQRImage(today);
    ASSERT_TRUE(callsEnded());
    EXPECT_EQ(sentNames().back(), serverName(80));
    EXPECT_EQ(lastParams()["etno"].stringValue(), "9992153456789");
}

// A pass call that brings no reply to read shows a word in place of the code,
// as a refused one does: the server's where its error block has one.
TEST_F(WatchScreensTest, APassCallWithoutAReplyToReadSaysWhyAndKeepsNothing) {
    logIn();
    ExtensionDataManager::setWatchSID(std::string("SID10086"));
    ExtensionDataManager::saveHomePageInfo(homeData(true));
    // Runs through the ways a call can end without a readable reply. Each gets a new page, so a
    // text left by the ending before cannot pass for this one's.
    for (const auto& e : service_testing::unreadableEndings()) {
        SCOPED_TRACE(e.what);
        auto pass = std::dynamic_pointer_cast<PassbookInterfaceController>(
            watchkit::Storyboard::instantiate("PassbookInterfaceController"));
        auto service = ZelService::create();
        // Marks the service as the boarding card call, so the page can tell which of its calls has
        // ended.
        service->setServiceType(PassbookInterfaceController::kBoardCardApi);
        e.end(*zelvane_watch::ZelRequestAdapter::createWithDelegate(pass), service);
        EXPECT_TRUE(pass->codeImage->isHidden());
        EXPECT_FALSE(pass->warningLabel->isHidden());
        EXPECT_EQ(pass->warningLabel->text(),
                  e.serverMessage.empty() ? PassbookInterfaceController::kPassFailedText : e.serverMessage);
        EXPECT_FALSE(ExtensionDataManager::getQRImageName());
        EXPECT_FALSE(pass->codeImageButton->backgroundImage());
    }
    // Without a network nothing is sent, and nothing will come back.
    sc::Reachability::simulateNetwork(true);
    auto pass = std::dynamic_pointer_cast<PassbookInterfaceController>(
        watchkit::Storyboard::instantiate("PassbookInterfaceController"));
    pass->requestQRImage(pass->tripData());
    EXPECT_TRUE(requests.empty());
    // No event will arrive for a call that was never sent, so the text has to stand as soon as
    // requestQRImage returns. That is why nothing is waited for here.
    EXPECT_EQ(pass->warningLabel->text(), PassbookInterfaceController::kPassFailedText);
}

// Three contents in order of need: the login hint without a user record, the flight when the
// record has one, and the statistics when it does not.
TEST_F(WatchScreensTest, TheGlanceShowsTheStatusOrTheStatisticsOrTheHint) {
    auto glance = std::dynamic_pointer_cast<GlanceController>(watchkit::Storyboard::instantiate("GlanceController"));
    glance->willActivate();
    EXPECT_EQ(glance->titleLabel->text(), "温馨提示");
    EXPECT_EQ(glance->warningLabel->text(), "请在手机端登陆");
    EXPECT_TRUE(requests.empty());

    logIn();
    ns::Value home = homeData(true);
    ns::Value flight = home["pflystatus"];
    flight.set("pstatus", "到达");
    flight.set("prealtime1", "08:03");
    home.set("pflystatus", flight);
    ExtensionDataManager::saveHomePageInfo(home);
    // The record is handed over and drawn directly, without an activation, so the checks see the
    // drawing alone.
    glance->homePageInfoDic = home;
    glance->setGlanceUI();
    EXPECT_EQ(glance->depTimeLabel->text(), "08:03");
    // The arrived flight has no real arrival time, and the label holds two blanks; the planned
    // 10:00 is not put in its place.
    EXPECT_EQ(glance->arrTimeLabel->text(), "  ");
    EXPECT_EQ(glance->downContainerGroup->backgroundImageName(), "Glance_downBg_arrived");
    EXPECT_EQ(glance->boardingLabel->text(), "待定");
    flight.set("pstatus", "起飞");
    flight.remove("prealtime1");
    home.set("pflystatus", flight);
    glance->homePageInfoDic = home;
    glance->setGlanceUI();
    // In the air the rules differ by side: a missing real departure leaves its label empty, while
    // the arrival shows the planned 10:00.
    EXPECT_EQ(glance->depTimeLabel->text(), "");
    EXPECT_EQ(glance->arrTimeLabel->text(), "10:00");
    EXPECT_EQ(advertisedAction(), "");  // not in view: nothing advertised

    // Without a flight: the statistics; redrawn on the phone's notice while not in view.
    home.remove("pflystatus");
    // Stored before the notice is posted, because the glance reads the app group when the notice
    // arrives. The wait is on the title, which changes once the new record is drawn.
    ExtensionDataManager::saveHomePageInfo(home);
    ns::DarwinNotificationCenter::defaultCenter()->postNotification(GlanceController::kHomeInfoNotification);
    ASSERT_TRUE(ns::Clock::runUntil([&] { return glance->titleLabel->text() == "行程统计"; }, 10));
    // The glance puts caption and unit into the same label, whereas the trips page shows the bare
    // number.
    EXPECT_EQ(glance->flightMilesLabel->text(), "总里程: 12860公里");
    EXPECT_EQ(glance->flightTimesLabel->text(), "总次数: 11次");
    EXPECT_EQ(glance->timeLabel->text(), "总时间: 1025分钟");
    EXPECT_TRUE(glance->infoGroup->isHidden());
    EXPECT_TRUE(glance->gateGroup->isHidden());
    EXPECT_EQ(glance->titleLabel->textColor(), ui::Color::fromRGB(0x8CD8F7));
}

// The glance names each time 计划 or 实际, and with the longest city names every
// figure still reads whole inside the upper half, on both faces.
TEST_F(WatchScreensTest, TheGlancesTimesSayWhatTheyAreAndItsRowsReadWholeOnBothFaces) {
    for (int mm : {42, 38}) {
        SCOPED_TRACE(std::to_string(mm) + " mm");
        // Called for its effects, the face's size, the login and a new watch; the home it returns
        // is not needed.
        launchLoggedInOnFace(mm);
        // Stored before showGlance so that the first drawing already has the long names, the gate
        // and the baggage belt to lay out.
        ExtensionDataManager::saveHomePageInfo(changed(homeData(true), "pflystatus",
                                                       {{"pstatus", "起飞"},
                                                        {"prealtime1", "08:12"},
                                                        {"pcity1", "乌鲁木齐"},
                                                        {"pcity2", "呼和浩特"},
                                                        {"pgate1", "C21"},
                                                        {"baggageTurn", "12"}}));
        Watch::shared()->showGlance();
        auto glance = std::dynamic_pointer_cast<GlanceController>(Watch::shared()->glance());
        ASSERT_TRUE(glance);
        Watch::shared()->screen()->view()->layoutIfNeeded();
        EXPECT_EQ(glance->depTimeLabel->text(), "08:12");
        // Each time is named by its own source: "prealtime1" is in the record, so the departure is
        // 实际, while the arrival has just the planned time and is 计划.
        EXPECT_EQ(glance->depTimeKindLabel->text(), "实际");
        EXPECT_EQ(glance->arrTimeLabel->text(), "10:00");
        EXPECT_EQ(glance->arrTimeKindLabel->text(), "计划");
        const auto& upper = glance->upContainerGroup->view();
        const auto& lower = glance->downContainerGroup->view();
        for (const auto& l : {glance->titleLabel, glance->flightStatusLabel, glance->depTimeLabel, glance->arrTimeLabel,
                              glance->depTimeKindLabel, glance->arrTimeKindLabel, glance->depAirportLabel,
                              glance->arrAirportLabel, glance->boardingLabel, glance->baggageLabel}) {
            // Gate and baggage belong to the lower group and the rest to the upper one, so each
            // label is measured against the half it has to stay in.
            const auto& box = l == glance->boardingLabel || l == glance->baggageLabel ? lower : upper;
            const cg::Rect r = l->view()->convertRectToView(l->view()->bounds(), box.get());
            EXPECT_GE(r.size.width + 0.5, l->fittingSize(1000).width) << l->text();
            EXPECT_GE(r.minX(), -0.5) << l->text();
            EXPECT_LE(r.maxX(), box->bounds().size.width + 0.5) << l->text();
            // Checks the height as well: rows that fit in width can still push the last one out of
            // their half.
            EXPECT_LE(r.maxY(), box->bounds().size.height + 0.5) << l->text();
        }
    }
}

// A row of the notice table: the category sent, and the flight line and airport its screen should
// show.
struct NoticeCase {
    const char* category;
    const char* flightLine;
    const char* airport;
};

// The payload differs between rows in its category alone, so the line and the airport are the
// screen's choice. Arrive takes the destination and the arrival time "atd"; the other four take
// the departure airport. The time shown is "fd" throughout.
TEST_F(WatchScreensTest, EachCategoryHasItsScreenAndLines) {
    const NoticeCase cases[] = {{"Issue", "航班CA1501已出票成功", "首都机场"},
                                {"OpenCki", "CA1501可以办理值机", "首都机场"},
                                {"CheckinSucc", "航班CA1501已值机成功", "首都机场"},
                                {"Delay", "航班CA1501已经延误", "首都机场"},
                                {"Arrive", "CA1501已于10:05到达", "虹桥机场"}};
    for (const auto& c : cases) {
        const ns::Value payload = ns::Value::dictionary(
            {{"aps", ns::Value::dictionary({{"alert", "x"}, {"category", c.category}})},
             {"s", ns::Value::dictionary(
                       {{"dept", "首都机场"}, {"dest", "虹桥机场"}, {"fd", "08:30"}, {"fn", "CA1501"}, {"atd", "10:05"}})}});
        ASSERT_TRUE(Watch::shared()->showRemoteNotification(payload)) << c.category;
        // One controller class serves the five flight categories, so the cast proves the kind of
        // screen and the texts below prove which one it is.
        auto n = std::dynamic_pointer_cast<FlightNotificationController>(Watch::shared()->notification());
        ASSERT_TRUE(n) << c.category;
        EXPECT_EQ(n->flightInfoLabel->text(), c.flightLine);
        EXPECT_EQ(n->airportLabel->text(), c.airport);
        EXPECT_EQ(n->timeLabel->text(), "08:30");
    }
    // Without "s" nothing changes, and the screen still shows.
    ASSERT_TRUE(Watch::shared()->showRemoteNotification(
        ns::Value::dictionary({{"aps", ns::Value::dictionary({{"category", "Delay"}})}})));
    auto n = std::dynamic_pointer_cast<FlightNotificationController>(Watch::shared()->notification());
    EXPECT_EQ(n->flightInfoLabel->text(), "");
    // Missing flight data must not make the watch drop back to another form of the notice: the
    // custom screen stays, with its line empty.
    EXPECT_EQ(Watch::shared()->notificationType(), watchkit::NotificationInterfaceType::Custom);
    // The default screen: "t", or a local notice's title.
    ASSERT_TRUE(Watch::shared()->showRemoteNotification(ns::Value::dictionary({{"t", "欢迎乘坐"}})));
    // This payload has no category, which leads to the default screen and its text from "t".
    auto d = std::dynamic_pointer_cast<DefaultNotificationController>(Watch::shared()->notification());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->infoLabel->text(), "欢迎乘坐");
    ASSERT_TRUE(Watch::shared()->showLocalNotification(
        watchkit::makeLocalNotification("Arrive", "到达提醒", ns::Value::dictionary({{"fn", "CA1234"}}))));
    auto arrived = std::dynamic_pointer_cast<FlightNotificationController>(Watch::shared()->notification());
    // A local notice's user info holds the flight fields directly, with no "s" around them. It has
    // no "atd" here, so the sentence closes up around the missing time, and without "dest" the
    // airport stays empty.
    EXPECT_EQ(arrived->flightInfoLabel->text(), "CA1234已于到达");
    EXPECT_EQ(arrived->airportLabel->text(), "");
}

// A notice of two lines shows its 关闭 button whole without scrolling, on both faces.
TEST_F(WatchScreensTest, TheCheckinSuccessNoticeShowsItsCloseButtonWholeOnBothFaces) {
    for (int mm : {42, 38}) {
        SCOPED_TRACE(std::to_string(mm) + " mm");
        launchLoggedInOnFace(mm);
        // The record fills both text lines of the notice, so the button is measured in its lower
        // position.
        ASSERT_TRUE(Watch::shared()->showRemoteNotification(ns::Value::dictionary(
            {{"aps", ns::Value::dictionary({{"alert", "值机成功"}, {"category", "CheckinSucc"}})},
             {"s", ns::Value::dictionary({{"dept", "首都机场"}, {"fd", "08:30"}, {"fn", "CA1501"}})}})));
        const auto root = Watch::shared()->screen()->view();
        root->layoutIfNeeded();
        // The button is looked up by its text in the drawn tree, so the test needs no member for
        // it and measures what is really on the screen.
        auto close = ui::testing::findViewWithText("关闭", root.get());
        ASSERT_TRUE(close);
        const cg::Rect frame = close->convertRectToView(close->bounds(), root.get());
        // Measured against the screen's own height with nothing scrolled, the button must end at
        // least 2 above the bottom edge.
        EXPECT_LE(frame.maxY(), root->bounds().size.height - 2);
    }
}

// No home record is stored, so the flight number stays empty, but activation still sets the
// CheckIn activity. The hand-off therefore does not depend on trip data being there.
TEST_F(WatchScreensTest, TheCheckinScreenNamesTheTripAndAdvertisesEachTimeItIsShown) {
    auto k = std::dynamic_pointer_cast<CheckinInterfaceController>(
        watchkit::Storyboard::instantiate("CheckinInterfaceController"));
    k->willActivate();
    EXPECT_EQ(k->flightNumLabel->text(), "");
    ASSERT_TRUE(k->userActivity());
    EXPECT_EQ(k->userActivity()->userInfo["ActionKey"].stringValue(), "CheckIn");
}

}  // namespace watch_screens_test
