#pragma once
// The car screens' fixture: the flight search fixture (classes, databases,
// every server call caught instead of sent, so a test answers it), the car's
// calls caught as well, a logged-in user on demand, stored trips, and the
// screens on a bar-hidden stack on a head unit (off the phone's screen).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZelCore/Network/ZelService.h"
#include "ZelCore/tests/ServiceTesting.h"
#include "app/car/MySpinCalls.h"
#include "app/car/MySpinMyTripsListViewController.h"
#include "app/car/MySpinRemoteScreen.h"
#include "app/flightsearch/tests/FlightSearchTestSupport.h"
#include "app/journey/Activity.h"
#include "app/storage/ActivityHelper.h"
#include "app/storage/LocalDataManager.h"
#include "ns/KeyedArchiver.h"
#include "services/MySpinServerSDK.h"

namespace car_testing {

// A trip's server dictionary as the 176 reply has it.
inline ns::Value trip(const std::string& flightNo, const ns::Value& changes = ns::Value()) {
    ns::Value t = ns::Value::dictionary({{"pflynum", flightNo},
                                         {"pflyname", "中国国际航空"},
                                         {"pflydate", "2026-12-18"},
                                         {"pflybegtime", "08:00"},
                                         {"pflyendtime", "10:10"},
                                         {"pbegaddress", "PEK"},
                                         {"pendaddress", "SHA"},
                                         {"pflybegterm", "T3"},
                                         {"pflyendterm", "T2"},
                                         {"statInfo", "未使用"}});
    if (changes.isDictionary())
        for (const auto& [k, v] : changes.asDictionary()) t.set(k, v);
    return t;
}

// The ways a call ends without a reply the car can read, and what the car
// says of each: the server's own words, else that no reply came, else that
// the server answered wrongly.
struct FailedEnding : service_testing::UnreadableEnding {
    std::string said;
};
inline std::vector<FailedEnding> failedEndings() {
    std::vector<FailedEnding> out;
    for (auto& e : service_testing::unreadableEndings()) {
        const std::string said = !e.serverMessage.empty() ? e.serverMessage
                                 : e.lost                 ? myspincar::kNoNetworkText
                                                          : myspincar::kServerBusyText;
        out.push_back({std::move(e), said});
    }
    return out;
}

// The kit's delegate: hands over the stack the test made.
class KitDelegate : public myspin::ServerSDKDelegate {
public:
    ns::ObjectPtr viewControllerForConnectedModeOnRemoteScreen(double, double) override { return next; }
    ns::ObjectPtr next;
};

// The flight search fixture's caught calls and answers, with the car's calls
// caught too and the screens on a head unit.
class CarTest : public flightsearch_testing::FlightSearchTest {
protected:
    void SetUp() override {
        FlightSearchTest::SetUp();
        myspincar::setInvokeHook(catchCalls());
        myspin::ServerSDK::sharedInstance()->setDelegate(kit);
    }
    void TearDown() override {
        myspincar::setInvokeHook(nullptr);
        MySpinRemoteScreen::shared()->disconnect();
        FlightSearchTest::TearDown();
    }

    // A stored trip (newest start time first in the table's order).
    static void store(long id, const ns::Value& contents, const std::string& status = "OPEN FOR USE") {
        Activity a;
        a.ID = id;
        a.actType = 1;
        a.status = status;
        a.startTime = 1000 * id;
        a.modifyTime = id;
        a.tktNum = "999-" + std::to_string(id);
        a.couponID = 1;
        a.flightNo = contents["pflynum"].stringValue();
        a.contData = ns::KeyedArchiver::archivedDataWithRootObject(contents).value_or(ns::Data());
        ASSERT_TRUE(ActivityHelper().insert(a));
    }

    // The screen on a bar-hidden stack, on a head unit of that size.
    void showOnCar(const ui::ViewControllerPtr& screen, cg::Size size) {
        nav = ui::NavigationController::createWithRootViewController(screen);
        nav->setNavigationBarHidden(true);
        kit->next = nav;
        ASSERT_TRUE(MySpinRemoteScreen::shared()->connect(size.width, size.height));
        carWindow = MySpinRemoteScreen::shared()->window();
        ui::testing::advance(0.1);
    }
    std::shared_ptr<MySpinMyTripsListViewController> showList(cg::Size size = {674, 426}) {
        auto list = MySpinMyTripsListViewController::createWithRemoteScreenSize<MySpinMyTripsListViewController>(size);
        showOnCar(list, size);
        return list;
    }
    // A tap on the head unit at the view's centre.
    static bool tapOnCar(const ui::View& view) {
        auto remote = MySpinRemoteScreen::shared();
        const cg::Rect r = view.convertRectToView(view.bounds(), nullptr);
        const bool took = remote->tapAt({r.midX(), r.midY()});
        remote->settle();
        return took;
    }
    // A trip sync reply that brings nothing new.
    static ns::Value emptySync() {
        return envelope(ns::Value::dictionary({{"historyflag", "1"},
                                               {"enforceflag", "0"},
                                               {"ptraveldata", ns::Value::emptyArray()},
                                               {"userAuthenConfig", 0}}));
    }
    // A picture of the head unit's screen as <name>.png in $ZEL_SHOTS_DIR, for people to look at.
    static void carShot(const std::string& name) {
        if (const std::string file = shotFile(name); !file.empty()) MySpinRemoteScreen::shared()->renderToPNG(file);
    }
    static std::vector<std::shared_ptr<myspin::AlertView>> kitAlerts() {
        return myspin::ServerSDK::sharedInstance()->visibleAlerts();
    }
    static void expectRect(const cg::Rect& r, double x, double y, double w, double h) {
        EXPECT_NEAR(r.origin.x, x, 0.01);
        EXPECT_NEAR(r.origin.y, y, 0.01);
        EXPECT_NEAR(r.size.width, w, 0.01);
        EXPECT_NEAR(r.size.height, h, 0.01);
    }

    // The last call of the API ends so, through the request entry's adapter.
    void endLast(long api, const FailedEnding& ending) {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
            if (it->api != api) continue;
            auto entry = it->delegate.lock();
            ASSERT_TRUE(entry);
            auto service = ZelService::create();
            service->setServiceType(api);
            ending.end(*entry, service);
            ui::testing::advance(0.05);
            return;
        }
        FAIL() << "no call of " << api;
    }

    // The last call of the API ends each failed way in turn: each time the
    // kit's alert 获取行程失败 says why, and is closed.
    void expectEachFailureTold(long api) {
        for (const auto& e : failedEndings()) {
            SCOPED_TRACE(e.what);
            endLast(api, e);
            ASSERT_EQ(kitAlerts().size(), 1u);
            EXPECT_EQ(kitAlerts()[0]->title(), "获取行程失败");
            EXPECT_EQ(kitAlerts()[0]->message(), e.said);
            ASSERT_TRUE(myspin::ServerSDK::sharedInstance()->pressAlertButtonForTesting(0));
        }
    }

    std::shared_ptr<KitDelegate> kit = std::make_shared<KitDelegate>();
    ui::WindowPtr carWindow;
};

}  // namespace car_testing
