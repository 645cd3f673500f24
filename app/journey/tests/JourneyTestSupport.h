#pragma once
// The journey tests' fixture: the services fixture (databases, app group,
// sample back end) with the calendar permission granted unless a test says
// otherwise, and small builders of trips and journeys.

#include <string>

#include "ZelCore/Models/ActivityInfo.h"
#include "app/journey/MyJourneyViewController.h"
#include "app/services/ZelRequestAdapter.h"
#include "app/services/tests/ServicesTestSupport.h"
#include "app/storage/LocalDataManager.h"
#include "ek/EventStore.h"
#include "ns/Clock.h"
#include "ns/UserDefaults.h"
#include "ns/Value.h"
#include "ui/NavigationController.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace journey_testing {

class JourneyTest : public services_testing::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        ek::EventStore::setAuthorizationStatus(ek::EntityType::Event, ek::AuthorizationStatus::Authorized);
    }
    static std::shared_ptr<ns::UserDefaults> defaults() { return ns::UserDefaults::standardUserDefaults(); }
    // The sample user logged in with that session: the back end syncs no trips without one.
    static void logIn(const std::string& sid = "SID10086") {
        LocalDataManager::saveClientID(std::string("CID-10086"));
        LocalDataManager::saveUserInfoNew(ns::Value::dictionary(
            {{"uuid", ns::Value(sid)}, {"userName", ns::Value("旅客小周")}, {"chnName", ns::Value("周小")}}));
    }
    static size_t eventCount() {
        auto store = ek::EventStore::create();
        return store->eventsInCalendar(*store->defaultCalendarForNewEvents()).size();
    }
};

// The my-journeys screen pushed on a stack in the key window, once showScreen ran.
class JourneyScreenTest : public JourneyTest {
protected:
    using Screen = MyJourneyViewController;
    void TearDown() override {
        if (window) window->setHidden(true);
        JourneyTest::TearDown();
    }
    void showScreen() {
        window = ui::Window::create();
        window->makeKeyAndVisible();
        screen = Screen::create();
        nav = ui::NavigationController::createWithRootViewController(ui::ViewController::create());
        ui::setRootViewController(*window, nav);
        nav->pushViewController(screen, false);
        ui::testing::runLoopTurn();
    }
    // Runs start, then waits until its sync has gone out and every call has ended.
    template <class F>
    void waitSync(F start) {
        const size_t before = posted("API_MYJOURNEYNEW_SYNC").size();
        start();
        ASSERT_TRUE(ns::Clock::runUntil(
            [&] { return posted("API_MYJOURNEYNEW_SYNC").size() > before && ZelRequestAdapter::liveCount() == 0; },
            20));
    }
    void sync(const char* direction, bool paging) {
        waitSync([&] { screen->syncFlightWithDirection(direction, paging); });
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<Screen> screen;
};

// A trip of the 176 reply.
inline ns::Value trip(long pid, const std::string& ticket, const std::string& flightNo, const std::string& date,
                      const std::string& dep, const std::string& arr, int location = 1,
                      const std::string& status = "OPEN FOR USE") {
    return ns::Value::dictionary({{"pid", ns::Value(pid)},
                                  {"pacttype", ns::Value(1)},
                                  {"pflytknum", ns::Value(ticket)},
                                  {"pcoupon", ns::Value("1")},
                                  {"ptkstatus", ns::Value(status)},
                                  {"pflynum", ns::Value(flightNo)},
                                  {"pflydate", ns::Value(date)},
                                  {"pflybegtime", ns::Value(dep)},
                                  {"pflyendtime", ns::Value(arr)},
                                  {"pbegaddress", ns::Value("PEK")},
                                  {"pendaddress", ns::Value("SHA")},
                                  {"pbegcity", ns::Value("北京")},
                                  {"pendcity", ns::Value("上海")},
                                  {"pflybegterm", ns::Value("T3")},
                                  {"pflyendterm", ns::Value("T2")},
                                  {"pstarttime", ns::Value(static_cast<long long>(pid) * 1000)},
                                  {"pmodifytime", ns::Value(static_cast<long long>(pid))},
                                  {"statInfo", ns::Value("未使用")},
                                  {"location", ns::Value(location)}});
}

inline ns::Value syncReply(const ns::Value& trips, const std::string& enforce = "0",
                           const ns::Value& auth = ns::Value(0)) {
    return ns::Value::dictionary(
        {{"presp",
          ns::Value::dictionary(
              {{"perrcode", ns::Value(0)},
               {"perrmsg", ns::Value("")},
               {"pdata", ns::Value::dictionary({{"historyflag", ns::Value("1")},
                                                {"enforceflag", ns::Value(enforce)},
                                                {"ptraveldata", trips},
                                                {"ptripstat", ns::Value::dictionary({{"tripamount", ns::Value("3")}})},
                                                {"userAuthenConfig", auth}})}})}});
}

inline std::shared_ptr<ActivityInfo> journey(long id, const std::string& flightNo, const std::string& date,
                                             const std::string& std_, const std::string& sta, int future,
                                             const std::string& status = "OPEN FOR USE", int visible = 1) {
    auto j = ActivityInfo::createWithData(ns::Value::dictionary({{"activityId", ns::Value(id)},
                                                                 {"isVisible", ns::Value(visible)},
                                                                 {"flightNo", ns::Value(flightNo)},
                                                                 {"deptFlightDate", ns::Value(date)},
                                                                 {"std", ns::Value(std_)},
                                                                 {"sta", ns::Value(sta)},
                                                                 {"deptCityName", ns::Value("北京")},
                                                                 {"destCityName", ns::Value("上海")},
                                                                 {"tktNo", ns::Value("999-1")},
                                                                 {"coupon", ns::Value("1")},
                                                                 {"tktStatus", ns::Value(status)}}));
    j->setIsFuture(future);
    return j;
}

}  // namespace journey_testing
