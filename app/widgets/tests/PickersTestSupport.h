#pragma once
// Shared by the picker tests: a window at 320 x 568 with a navigation stack
// whose root is a plain base screen, pushing the screen under test, dates
// in the device's zone.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppClasses.h"
#include "app/testing/ScreenTesting.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/DateFormatter.h"
#include "ui/NavigationController.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace pickers_testing {

inline ns::Date day(const char* text) { return *ns::parseDate(text, "yyyy-MM-dd"); }
inline std::string dayText(ns::Date d) { return ns::formatDate(d, "yyyy-MM-dd"); }

class PickerScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        appRegisterClasses();
        app_testing::ScreenHelpers::useScreen(320, 568);
        window = ui::Window::create();
        window->makeKeyAndVisible();
        root = ZelUIViewController::create();
        root->setTitle("首页");
        nav = ui::NavigationController::createWithRootViewController(root);
        ui::setRootViewController(*window, nav);
        ui::testing::advance(0.1);
    }
    void TearDown() override { window->setHidden(true); }

    void push(const ui::ViewControllerPtr& screen) {
        nav->pushViewController(screen, false);
        ui::testing::advance(0.5);
    }
    bool isShown(const ui::ViewControllerPtr& screen) const { return nav->topViewController() == screen; }

    ui::WindowPtr window;
    ZelUIViewControllerPtr root;
    ui::NavigationControllerPtr nav;
};

}  // namespace pickers_testing
