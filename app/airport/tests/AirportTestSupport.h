#pragma once
// Shared by the airport screen tests: the registered classes, the
// reference databases, a navigation stack in a key window, and the shared
// screen steps.

#include <gtest/gtest.h>

#include <memory>

#include "app/AppClasses.h"
#include "app/storage/DbHelper.h"
#include "app/testing/ScreenTesting.h"
#include "ns/testing/Fixture.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

namespace airport_testing {

class AirportTest : public ::testing::Test, public app_testing::ScreenHelpers {
protected:
    void SetUp() override {
        appRegisterClasses();
        ASSERT_TRUE(installDatabases({DbHelper::kCacheDB, DbHelper::kPrimaryDB}));
        showStack(window, nav);
    }
    void TearDown() override {
        nav.reset();
        window.reset();
        ui::testing::advance(0.1);
    }
    void push(const ui::ViewControllerPtr& screen) {
        nav->pushViewController(screen, false);
        ui::testing::advance(0.6);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
};

}  // namespace airport_testing
