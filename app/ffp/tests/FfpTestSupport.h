#pragma once
// Shared by the frequent-flyer screen tests: the registered classes, the
// databases, the sample back end as the server, a logged-in user with a
// session of its own (the back end keeps one card table per session), a
// navigation stack in a key window, every call sent recorded, and small
// helpers for alerts, taps and the sandbox.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ZelCore/Network/ApiNumbers.h"
#include "ZelCore/Network/ZelService.h"
#include "ZelCore/tests/ServiceTesting.h"
#include "app/AppClasses.h"
#include "app/ffp/UserFfp.h"
#include "app/services/ZelRequestAdapter.h"
#include "app/services/ZelRequestHandler.h"
#include "app/services/tests/ScreenTestSetup.h"
#include "app/storage/DbHelper.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/ZelModalPopup.h"
#include "ns/Clock.h"
#include "ns/UserDefaults.h"
#include "ns/testing/Fixture.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace ffp_testing {

class FfpTest : public ::testing::Test {
protected:
    void SetUp() override {
        appRegisterClasses();
        for (int type : {DbHelper::kCacheDB, DbHelper::kActivityDB, DbHelper::kMyJourneyDB, DbHelper::kNewMessageDB,
                         DbHelper::kPrimaryDB})
            ASSERT_TRUE(DbHelper().copyDatabase(type)) << "database " << type;
        ASSERT_TRUE(service_testing::SampleBackendProcess::shared().running()) << "the sample back end did not start";
        service_testing::useGoldenSettings();
        service_testing::useServer(service_testing::SampleBackendProcess::shared().origin());
        LocalDataManager::saveClientID(std::string("10086001"));
        screen_testing::captureRequests(requests_);
        screen_testing::showStack(window, nav);
    }
    void TearDown() override {
        EXPECT_TRUE(settle());
        dismissAlerts();
        ZelModalPopup::sharedInstance()->closeAction();
        if (window) window->setHidden(true);  // none when the set-up failed
        ZelRequestHandler::setRequestFactory(nullptr);
    }

    // The user logs in with a session of its own, whose cards start as the
    // sample user's unless the session is one of the back end's fixed ones.
    static void logIn(const std::string& session = "", long authenStatus = 1) {
        static int next = 1;
        const std::string sid = session.empty() ? "SIDFFPTEST" + std::to_string(next++) : session;
        ASSERT_TRUE(LocalDataManager::saveUserInfo(ns::Value::dictionary(
            {{"puuid", sid}, {"pid", "10086"}, {"pnickname", "xiaozhou"}, {"authstatus", authenStatus}})));
    }

    // Every call has ended (its reply handled), then the animations.
    static bool settle() {
        bool ok = ns::Clock::runUntil(
            [] { return ZelRequestAdapter::liveCount() == 0 && service_testing::registrySize() == 0; }, 10);
        ui::testing::advance(1);
        return ok;
    }
    // Virtual seconds pass, and any call they start is answered.
    static void wait(double seconds) {
        ui::testing::advance(seconds);
        settle();
    }

    void push(const ui::ViewControllerPtr& screen) {
        nav->pushViewController(screen, false);
        ui::testing::advance(0.3);
        settle();
    }
    // A new screen of the class, given the card, pushed.
    template <class Screen>
    std::shared_ptr<Screen> open(const UserFfpPtr& card) {
        auto s = screenForCard<Screen>(card);
        push(s);
        return s;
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
    // The message of the front alert, "" when none shows.
    static std::string alertText() {
        auto shown = alerts();
        return shown.empty() ? "" : shown.back()->message();
    }
    // Taps the front alert's button of that title, as a person would.
    static void answerAlert(const std::string& title) {
        auto shown = alerts();
        ASSERT_FALSE(shown.empty());
        auto button = ui::testing::findViewWithText(title, shown.back().get());
        ASSERT_TRUE(button) << title;
        ui::testing::tap(*button);
        ui::testing::advance(0.5);
        settle();
    }
    static std::string takeAlert() {
        const std::string message = alertText();
        dismissAlerts();
        return message;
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

    // Files of the sandbox that hold the text.
    static std::vector<std::string> filesHolding(const std::string& text) {
        namespace fs = std::filesystem;
        ns::UserDefaults::standardUserDefaults()->synchronize();
        std::vector<std::string> out;
        for (const auto& entry : fs::recursive_directory_iterator(ns::testing::testHome())) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (content.find(text) != std::string::npos) out.push_back(entry.path().string());
        }
        return out;
    }

    ui::WindowPtr window;
    ui::NavigationControllerPtr nav;

private:
    std::vector<std::shared_ptr<service_testing::CapturingURLRequest>> requests_;
};

}  // namespace ffp_testing
