#pragma once
// Shared by the login tests: the registered classes, the databases, the
// sample back end as the server, a client id, a key window with a root
// screen, the shared screen steps, and taps that leave the calls running.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppClasses.h"
#include "app/login/LoginDelegate.h"
#include "app/services/ZelRequestAdapter.h"
#include "app/testing/ScreenTesting.h"
#include "app/uifoundation/CustomAlertView.h"
#include "ns/Keychain.h"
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

class LoginTest : public ::testing::Test, public app_testing::ScreenHelpers {
protected:
    void SetUp() override {
        appRegisterClasses();
        ASSERT_TRUE(installDatabases());
        ASSERT_TRUE(useSampleBackend());
        window = ui::Window::create();
        root = ui::ViewController::create();
        ui::setRootViewController(*window, root);
        window->makeKeyAndVisible();
        ui::testing::advance(0.1);
    }
    void TearDown() override {
        EXPECT_TRUE(settle());
        dismissAlerts();
        window->setHidden(true);
    }

    static bool callRunning() { return ZelRequestAdapter::liveCount() > 0; }

    // A navigation stack with the screen at its root, presented over the root.
    ui::NavigationControllerPtr presentInStack(const ui::ViewControllerPtr& screen) {
        auto nav = ui::NavigationController::createWithRootViewController(screen);
        root->presentViewController(nav, false);
        ui::testing::advance(0.5);
        return nav;
    }

    // A tap and its animations; the calls it starts are still running.
    static void tap(const ui::ViewPtr& view) {
        ASSERT_TRUE(view);
        ui::testing::tap(*view);
        ui::testing::advance(0.3);
    }

    // A picture of the screen's window (the screen alone when it has none).
    static void shot(ui::ViewController& screen, const std::string& name) {
        auto* w = screen.view()->window();
        ScreenHelpers::shot(w ? static_cast<const ui::View&>(*w) : *screen.view(), name);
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
