#pragma once
// Shared by the web page tests: the display and the sample back end, a
// window with a navigation stack, and real-time waits.

#include <gtest/gtest.h>

#include <string>

#include "ZelCore/tests/ServiceTesting.h"
#include "app/AppClasses.h"
#include "app/testing/ScreenTesting.h"
#include "ns/Settings.h"
#include "ns/testing/Fixture.h"
#include "platform/webkit/tests/WebTesting.h"
#include "ui/NavigationController.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace web_page_testing {

using wk_testing::waitUntil;

class WebPageTest : public ::testing::Test, public app_testing::ScreenHelpers {
protected:
    void SetUp() override {
        ZEL_REQUIRE_WEB_DISPLAY();
        appRegisterClasses();
        useScreen(320, 568);
        ASSERT_TRUE(service_testing::SampleBackendProcess::shared().running()) << "the sample back end did not start";
        useSampleWebPages();
        window = ui::Window::create();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        if (window) window->setHidden(true);
    }
    static std::string origin() { return service_testing::SampleBackendProcess::shared().origin(); }
    static std::string page(const std::string& name) { return origin() + "/web/" + name; }

    // A navigation controller on the window with root below the screen.
    ui::NavigationControllerPtr onWindow(const ui::ViewControllerPtr& root, const ui::ViewControllerPtr& top) {
        auto nav = ui::NavigationController::createWithRootViewController(root);
        ui::setRootViewController(*window, nav);
        nav->pushViewController(top, false);
        ui::testing::advance(0.1);
        return nav;
    }

    ui::WindowPtr window;
};

}  // namespace web_page_testing
