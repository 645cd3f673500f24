#pragma once
// The fixture of the flight search tests: the registered classes, the
// reference and message databases, a key window with a navigation stack,
// the shared screen steps, and every server call caught instead of sent, so
// a test answers it with the reply it wants.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppClasses.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/storage/DbHelper.h"
#include "app/storage/LocalDataManager.h"
#include "app/testing/ScreenTesting.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/LoadingView.h"
#include "ns/Settings.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/Previewing.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace flightsearch_testing {

using Call = app_testing::CaughtCall;

class FlightSearchTest : public ::testing::Test, public app_testing::ScreenHelpers, public app_testing::CallCatcher {
protected:
    void SetUp() override {
        appRegisterClasses();
        useScreen(320, 568);
        ASSERT_TRUE(installDatabases(
            {DbHelper::kPrimaryDB, DbHelper::kNewMessageDB, DbHelper::kActivityDB, DbHelper::kCacheDB}));
        flightsearch::setInvokeHook(catchCalls());
        window = ui::Window::create();
        window->makeKeyAndVisible();
    }
    // A logged-in traveller.
    static void logIn() {
        LocalDataManager::saveClientID(std::string("CID-10086"));
        LocalDataManager::saveUserInfoNew(ns::Value::dictionary({{"uuid", "SID-10086"}, {"userName", "旅客小周"}}));
    }
    void TearDown() override {
        flightsearch::setInvokeHook(nullptr);
        ui::testing::endPeek();
        for (const auto& a : alerts()) a->dismissWithClickedButtonIndex(0, false);
        LoadingView::releaseInstance();
        CustomAlertView::releaseInstance();
        if (nav) nav->setViewControllers({}, false);
        window->setHidden(true);
    }

    // The screen as the root of a navigation stack on the window.
    void show(const ui::ViewControllerPtr& screen) {
        nav = ui::NavigationController::createWithRootViewController(screen);
        ui::setRootViewController(*window, nav);
        ui::testing::advance(0.1);
    }

    ui::ViewControllerPtr top() const { return nav ? nav->topViewController() : nullptr; }

    ui::WindowPtr window;
    ui::NavigationControllerPtr nav;
};

}  // namespace flightsearch_testing
