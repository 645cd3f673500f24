#pragma once
// Shared by the airport screen tests: the registered classes, the
// reference databases, a navigation stack in a key window.

#include <gtest/gtest.h>

#include <memory>

#include "app/AppClasses.h"
#include "app/services/tests/ScreenTestSetup.h"
#include "app/storage/DbHelper.h"
#include "ns/testing/Fixture.h"
#include "ui/NavigationController.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace airport_testing {

class AirportTest : public ::testing::Test {
protected:
    void SetUp() override {
        appRegisterClasses();
        for (int type : {DbHelper::kCacheDB, DbHelper::kPrimaryDB})
            ASSERT_TRUE(DbHelper().copyDatabase(type)) << "database " << type;
        screen_testing::showStack(window, nav);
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
