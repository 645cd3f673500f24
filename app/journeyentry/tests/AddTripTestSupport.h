#pragma once
// The trip-adding tests' fixture: the journey fixture (sample back end,
// recording UI) with a logged-in traveller and a navigation stack in the key
// window, and small helpers to wait for calls and read alerts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/journey/tests/JourneyTestSupport.h"
#include "app/services/ZelRequestAdapter.h"
#include "app/storage/LocalDataManager.h"
#include "ns/Bundle.h"
#include "ns/Clock.h"
#include "ui/AlertView.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace add_trip_testing {

class AddTripTest : public journey_testing::JourneyTest {
protected:
    void SetUp() override {
        JourneyTest::SetUp();
        logIn("SID10086");
        window = ui::Window::create();
        window->makeKeyAndVisible();
        nav = ui::NavigationController::createWithRootViewController(ui::ViewController::create());
        ui::setRootViewController(*window, nav);
    }
    void TearDown() override {
        for (const auto& a : ui::AlertView::visibleAlerts()) a->dismissWithClickedButtonIndex(0, false);
        window->setHidden(true);
        JourneyTest::TearDown();
    }
    void show(const ui::ViewControllerPtr& page) {
        nav->pushViewController(page, false);
        settle();
    }
    static void settle() {
        ui::testing::runLoopTurn();
        ui::testing::advance(1);
    }
    // Runs until count calls of the API have gone out and every call has ended.
    void waitFor(const std::string& apiName, std::size_t count = 1) {
        ASSERT_TRUE(ns::Clock::runUntil(
            [&] { return posted(apiName).size() >= count && ZelRequestAdapter::liveCount() == 0; }, 20))
            << apiName;
        settle();
    }
    ns::Value lastParams(const std::string& apiName) const {
        const auto all = posted(apiName);
        return all.empty() ? ns::Value() : all.back().envelope["rparams"];
    }
    static std::shared_ptr<ui::AlertView> lastAlert() {
        const auto all = ui::AlertView::visibleAlerts();
        return all.empty() ? nullptr : all.back();
    }
    static std::string lastMessage() {
        auto a = lastAlert();
        return a ? a->message() : std::string();
    }
    // Closes every alert with its first button.
    static void closeAlerts() {
        for (const auto& a : ui::AlertView::visibleAlerts()) a->dismissWithClickedButtonIndex(0, false);
        settle();
    }
    template <class T>
    std::shared_ptr<T> top() const {
        return std::dynamic_pointer_cast<T>(nav->topViewController());
    }
    static ui::ImagePtr photo() {
        return ui::Image::imageWithContentsOfFile(ns::Bundle::mainBundle()->resourcePath() +
                                                  "/sample-photos/boarding-pass.jpg");
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
};

}  // namespace add_trip_testing
