#pragma once
// Shared by the login tests: the registered classes, the databases, the
// sample back end as the server, a client id, a key window with a root
// screen, and small helpers for alerts, calls and the sandbox.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ZelCore/tests/ServiceTesting.h"
#include "app/AppClasses.h"
#include "app/login/LoginDelegate.h"
#include "app/services/ZelRequestAdapter.h"
#include "app/storage/DbHelper.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/CustomAlertView.h"
#include "ns/Clock.h"
#include "ns/Keychain.h"
#include "ns/UserDefaults.h"
#include "ns/testing/Fixture.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace login_testing {

struct RecordingLoginDelegate : LoginDelegate {
    std::vector<std::string> events;
    void loginDidSuccess(long tag) override { events.push_back("success:" + std::to_string(tag)); }
    void cancelLogin() override { events.push_back("cancel"); }
};

class LoginTest : public ::testing::Test {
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
        window = ui::Window::create();
        root = ui::ViewController::create();
        ui::setRootViewController(*window, root);
        window->makeKeyAndVisible();
        ui::testing::advance(0.1);
    }
    void TearDown() override {
        EXPECT_TRUE(settle());
        dismissAlerts();
        if (window) window->setHidden(true);  // none when the set-up failed
    }

    // Every call has ended (its reply handled), then the animations.
    static bool settle() {
        bool ok = ns::Clock::runUntil(
            [] { return ZelRequestAdapter::liveCount() == 0 && service_testing::registrySize() == 0; }, 10);
        ui::testing::advance(1);
        return ok;
    }
    static bool callRunning() { return ZelRequestAdapter::liveCount() > 0; }

    static std::vector<std::shared_ptr<ui::AlertView>> alerts() {
        std::vector<std::shared_ptr<ui::AlertView>> out;
        for (const auto& v : ui::testing::findViewsOfClass("UIAlertView"))
            if (auto a = std::dynamic_pointer_cast<ui::AlertView>(v)) out.push_back(a);
        return out;
    }
    // The message of the only alert (dismissed); "" when none shows.
    static std::string takeAlert() {
        auto shown = alerts();
        std::string message = shown.empty() ? "" : shown.back()->message();
        dismissAlerts();
        return message;
    }
    static void dismissAlerts() {
        for (const auto& a : alerts()) a->dismissWithClickedButtonIndex(0, false);
        ui::testing::advance(0.5);
    }

    // A navigation stack with the screen at its root, presented over the root.
    ui::NavigationControllerPtr presentInStack(const ui::ViewControllerPtr& screen) {
        auto nav = ui::NavigationController::createWithRootViewController(screen);
        root->presentViewController(nav, false);
        ui::testing::advance(0.5);
        return nav;
    }

    static void tap(const ui::ViewPtr& view) {
        ASSERT_TRUE(view);
        ui::testing::tap(*view);
        ui::testing::advance(0.3);
    }

    // A screenshot for people to look at, when $ZEL_SHOTS_DIR is set.
    static void shot(ui::ViewController& screen, const std::string& name) {
        const char* dir = std::getenv("ZEL_SHOTS_DIR");
        if (!dir || !*dir) return;
        std::filesystem::create_directories(dir);
        auto* w = screen.view()->window();
        ui::testing::renderToPNG(w ? static_cast<const ui::View&>(*w) : *screen.view(),
                                 std::string(dir) + "/" + name + ".png");
    }

    // Files of the sandbox that hold the text, the keychain store left out
    // when asked.
    // Every file of the home, the keychain store included.
    static std::vector<std::string> filesHolding(const std::string& text) {
        namespace fs = std::filesystem;
        ns::UserDefaults::standardUserDefaults()->synchronize();
        std::vector<std::string> out;
        for (const auto& entry : fs::recursive_directory_iterator(ns::testing::testHome())) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (content.find(text) != std::string::npos) out.push_back(entry.path().string());
        }
        return out;
    }

    // A mobile number no earlier test has used against this back end.
    static std::string freshMobile() {
        static int next = 1000;
        return "1370000" + std::to_string(next++);
    }

    ui::WindowPtr window;
    ui::ViewControllerPtr root;
};

}  // namespace login_testing
