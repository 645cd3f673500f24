#pragma once
// Shared by the fare search tests: the registered classes, the databases,
// the sample back end as the server (or a closed port, for a failed call),
// a navigation stack in a key window, every call sent recorded, fare
// records made from small dictionaries, and helpers for alerts and taps.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/TicketInfoForInternationalModel.h"
#include "ZelCore/Models/TicketInfoModel.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "ZelCore/Network/ZelService.h"
#include "ZelCore/tests/ServiceTesting.h"
#include "app/AppClasses.h"
#include "app/services/ZelRequestAdapter.h"
#include "app/services/ZelRequestHandler.h"
#include "app/services/tests/ScreenTestSetup.h"
#include "app/storage/City.h"
#include "app/storage/DbHelper.h"
#include "app/storage/LocalDataManager.h"
#include "ns/Clock.h"
#include "ns/Settings.h"
#include "ns/UserDefaults.h"
#include "ns/testing/Fixture.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace ticket_testing {

class TicketTest : public ::testing::Test {
protected:
    void SetUp() override {
        appRegisterClasses();
        for (int type : {DbHelper::kCacheDB, DbHelper::kActivityDB, DbHelper::kMyJourneyDB, DbHelper::kNewMessageDB,
                         DbHelper::kPrimaryDB})
            ASSERT_TRUE(DbHelper().copyDatabase(type)) << "database " << type;
        ASSERT_TRUE(service_testing::SampleBackendProcess::shared().running()) << "the sample back end did not start";
        service_testing::useGoldenSettings();
        useBackend();
        LocalDataManager::saveClientID(std::string("10086001"));
        screen_testing::captureRequests(requests_);
        screen_testing::showStack(window, nav);
    }
    void TearDown() override {
        EXPECT_TRUE(settle());
        dismissAlerts();
        if (window) window->setHidden(true);  // none when the set-up failed
        ZelRequestHandler::setRequestFactory(nullptr);
    }

    static void useScreen(double width, double height) {
        ns::Settings::shared()->setOverride("screen.width", ns::Value(width));
        ns::Settings::shared()->setOverride("screen.height", ns::Value(height));
    }
    static void useBackend() { service_testing::useServer(service_testing::SampleBackendProcess::shared().origin()); }
    // Calls from now on fail in transport.
    static void useClosedPort() {
        service_testing::useServer("http://127.0.0.1:" + std::to_string(service_testing::closedPort()));
    }

    // Every call has ended (its reply handled), then the animations.
    static bool settle() {
        bool ok = ns::Clock::runUntil(
            [] { return ZelRequestAdapter::liveCount() == 0 && service_testing::registrySize() == 0; }, 10);
        ui::testing::advance(1);
        return ok;
    }

    void push(const ui::ViewControllerPtr& screen) {
        nav->pushViewController(screen, false);
        ui::testing::advance(0.3);
        settle();
    }

    // The parameters of every call of the API sent so far, in order.
    std::vector<ns::Value> sent(int api) const {
        const std::string name = ZelService::apiEntry(ZelApi::nameForNumber(api))["name"].stringValue();
        std::vector<ns::Value> out;
        for (const auto& r : requests_) {
            if (!r->sent) continue;
            const ns::Value envelope = service_testing::postedEnvelope(*r->sent).envelope;
            if (envelope["rname"].stringValue() == name) out.push_back(envelope["rparams"]);
        }
        return out;
    }
    std::size_t count(int api) const { return sent(api).size(); }

    static std::vector<std::shared_ptr<ui::AlertView>> alerts() {
        std::vector<std::shared_ptr<ui::AlertView>> out;
        for (const auto& v : ui::testing::findViewsOfClass("UIAlertView"))
            if (auto a = std::dynamic_pointer_cast<ui::AlertView>(v)) out.push_back(a);
        return out;
    }
    static std::shared_ptr<ui::AlertView> frontAlert() {
        auto shown = alerts();
        return shown.empty() ? nullptr : shown.back();
    }
    static std::string alertText() {
        auto a = frontAlert();
        return a ? a->message() : "";
    }
    static void answerAlert(const std::string& title) {
        auto a = frontAlert();
        ASSERT_TRUE(a);
        auto button = ui::testing::findViewWithText(title, a.get());
        ASSERT_TRUE(button) << title;
        ui::testing::tap(*button);
        ui::testing::advance(0.5);
        settle();
    }
    static void dismissAlerts() {
        for (const auto& a : alerts()) a->dismissWithClickedButtonIndex(0, false);
        ui::testing::advance(0.5);
    }

    static void tap(const ui::ViewPtr& view) {
        ASSERT_TRUE(view);
        ui::testing::tap(*view);
        ui::testing::advance(0.3);
        settle();
    }
    static void tapText(const std::string& text) {
        auto v = ui::testing::findViewWithText(text);
        ASSERT_TRUE(v) << text;
        tap(v);
    }

    ui::ViewControllerPtr top() const { return nav->topViewController(); }
    std::string topClass() const { return top() ? top()->className() : std::string(); }

    // A screenshot for people to look at, when $ZEL_SHOTS_DIR is set.
    void shot(const std::string& name) const {
        const char* dir = std::getenv("ZEL_SHOTS_DIR");
        if (!dir || !*dir) return;
        std::filesystem::create_directories(dir);
        ui::testing::renderToPNG(*window, std::string(dir) + "/" + name + ".png");
    }

    ui::WindowPtr window;
    ui::NavigationControllerPtr nav;

private:
    std::vector<std::shared_ptr<service_testing::CapturingURLRequest>> requests_;
};

inline std::shared_ptr<City> city(const std::string& code, int iscivil, const std::string& name = "") {
    auto c = City::create();
    c->cityCode = code;
    c->cityName = name.empty() ? code : name;
    c->iscivil = iscivil;
    return c;
}

// A domestic fare from the reply keys given (flight number, times, price...).
inline std::shared_ptr<TicketInfoModel> fare(const ns::Value& keys) { return TicketInfoModel::createWithData(keys); }
inline std::shared_ptr<TicketInfoModel> fare(const std::string& no, const std::string& dep, const std::string& price,
                                             const std::string& stop = "0", const std::string& airline = "") {
    return fare(ns::Value::dictionary({{"pflynum", no},
                                       {"pbegtime", dep},
                                       {"pprice", price},
                                       {"stop", stop},
                                       {"paircorpperfix", airline.empty() ? no.substr(0, 2) : airline}}));
}
// An international route of legs, each from the leg keys given.
inline std::shared_ptr<TicketInfoForInternationalModel> route(const std::vector<ns::Value>& legs) {
    ns::Array array(legs.begin(), legs.end());
    return TicketInfoForInternationalModel::createWithData(ns::Value::dictionary({{"legInfos", ns::Value(array)}}));
}

}  // namespace ticket_testing
