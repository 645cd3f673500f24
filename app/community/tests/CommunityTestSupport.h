#pragma once
// Shared by the community tests: the registered classes, the databases, the
// sample back end as the server (or a closed port), a navigation stack in a
// key window, every call sent recorded, a logged-in sample user, records
// from small dictionaries, and helpers for alerts, sheets and taps.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ZelCore/Models/Topic.h"
#include "ZelCore/Models/TopicArea.h"
#include "ZelCore/Models/TopicReply.h"
#include "ZelCore/Network/ZelService.h"
#include "ZelCore/tests/ServiceTesting.h"
#include "app/AppClasses.h"
#include "app/login/JourneyLoginInViewController.h"
#include "app/services/ZelRequestAdapter.h"
#include "app/services/ZelRequestHandler.h"
#include "app/services/tests/ScreenTestSetup.h"
#include "app/storage/DbHelper.h"
#include "app/storage/LocalDataManager.h"
#include "ns/Clock.h"
#include "ns/URLRequest.h"
#include "ns/testing/Fixture.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/GraphicsContext.h"
#include "ui/NavigationController.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace community_testing {

class CommunityTest : public ::testing::Test {
protected:
    void SetUp() override {
        appRegisterClasses();
        for (int type : {DbHelper::kCacheDB, DbHelper::kPrimaryDB})
            ASSERT_TRUE(DbHelper().copyDatabase(type)) << "database " << type;
        ASSERT_TRUE(service_testing::SampleBackendProcess::shared().running()) << "the sample back end did not start";
        service_testing::useGoldenSettings();
        useBackend();
        LocalDataManager::saveClientID(std::string("10086001"));
        screen_testing::captureRequests(requests_);
        screen_testing::showStack(window, nav);
    }
    void TearDown() override {
        settle();
        dismissAlerts();
        for (const auto& s : ui::ActionSheet::visibleSheets()) s->dismissWithClickedButtonIndex(s->cancelButtonIndex(), false);
        if (window) window->setHidden(true);  // none when the set-up failed
        ZelRequestHandler::setRequestFactory(nullptr);
    }

    static void useBackend() { service_testing::useServer(service_testing::SampleBackendProcess::shared().origin()); }
    static void useClosedPort() {
        service_testing::useServer("http://127.0.0.1:" + std::to_string(service_testing::closedPort()));
    }
    static void logIn(const std::string& sid = "10086$$a1") {
        LocalDataManager::saveUserInfoNew(ns::Value::dictionary(
            {{"uuid", ns::Value(sid)}, {"userName", ns::Value("旅客小周")}, {"chnName", ns::Value("周小")}}));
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

    // Every request sent so far (uploads included), in order.
    std::vector<ns::URLRequest> requests() const {
        std::vector<ns::URLRequest> out;
        for (const auto& r : requests_)
            if (r->sent) out.push_back(*r->sent);
        return out;
    }
    // The parameters of every plain call of the API sent so far.
    std::vector<ns::Value> sent(const std::string& apiName) const {
        const std::string name = ZelService::apiEntry(apiName)["name"].stringValue();
        std::vector<ns::Value> out;
        for (const auto& r : requests()) {
            const ns::Value envelope = service_testing::postedEnvelope(r).envelope;
            if (envelope["rname"].stringValue() == name) out.push_back(envelope["rparams"]);
        }
        return out;
    }
    // Names of the calls in the order they went out ("imageupload" for an upload).
    std::vector<std::string> order() const {
        std::vector<std::string> out;
        for (const auto& r : requests()) {
            if (r.HTTPBodyStream()) {
                out.push_back("upload");
                continue;
            }
            out.push_back(service_testing::postedEnvelope(r).envelope["rname"].stringValue());
        }
        return out;
    }

    static std::vector<std::shared_ptr<ui::AlertView>> alerts() { return ui::AlertView::visibleAlerts(); }
    static std::string alertText() {
        auto shown = alerts();
        return shown.empty() ? std::string() : shown.back()->message();
    }
    static void dismissAlerts() {
        for (const auto& a : alerts()) a->dismissWithClickedButtonIndex(0, false);
        ui::testing::advance(0.5);
    }
    static std::vector<std::string> sheetTitles() {
        std::vector<std::string> out;
        auto sheets = ui::ActionSheet::visibleSheets();
        if (sheets.empty()) return out;
        for (long i = 0; i < sheets.back()->numberOfButtons(); ++i) out.push_back(sheets.back()->buttonTitleAtIndex(i));
        return out;
    }
    static void chooseInSheet(const std::string& title) {
        auto sheets = ui::ActionSheet::visibleSheets();
        ASSERT_FALSE(sheets.empty());
        auto s = sheets.back();
        for (long i = 0; i < s->numberOfButtons(); ++i)
            if (s->buttonTitleAtIndex(i) == title) {
                s->dismissWithClickedButtonIndex(i, false);
                ui::testing::advance(0.5);
                settle();
                return;
            }
        FAIL() << "no sheet button " << title;
    }
    static void tap(const ui::ViewPtr& view) {
        ASSERT_TRUE(view);
        ui::testing::tap(*view);
        ui::testing::advance(0.3);
        settle();
    }

    // The login screen is up over the stack.
    bool loginShown() const {
        auto shown = std::dynamic_pointer_cast<ui::NavigationController>(nav->presentedViewController());
        return shown && std::dynamic_pointer_cast<JourneyLoginInViewController>(shown->topViewController());
    }
    ui::ViewControllerPtr top() const { return nav->topViewController(); }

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

inline std::shared_ptr<Topic> topic(const ns::Value& keys) { return Topic::createWithDictionaryRepresentation(keys); }
inline std::shared_ptr<TopicReply> reply(const ns::Value& keys) {
    return TopicReply::createWithDictionaryRepresentation(keys);
}
inline std::shared_ptr<TopicArea> area(const std::string& id, const std::string& name, long type = 0) {
    auto a = TopicArea::create();
    a->setAreaid(ns::Value(id));
    a->setAreaname(ns::Value(name));
    a->setAreatype(type);
    return a;
}
// A plain blue picture of that size in points, at scale 1.
inline ui::ImagePtr picture(double w, double h) {
    ui::GraphicsBeginImageContextWithOptions({w, h}, false, 1);
    ui::GraphicsGetCurrentContext()->setFillColor(ui::Color::blueColor());
    ui::GraphicsGetCurrentContext()->fillRect({0, 0, w, h});
    auto image = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    return image;
}
inline ns::Value rowObject(const std::shared_ptr<ns::Object>& o) { return ns::Value(o); }

}  // namespace community_testing
