#pragma once
// The trip-adding tests' fixture: the journey fixture (sample back end,
// recording UI, the shared screen steps) with a logged-in traveller and a
// navigation stack in the key window.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/journey/tests/JourneyTestSupport.h"
#include "ns/Bundle.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/Testing.h"

namespace add_trip_testing {

class AddTripTest : public journey_testing::JourneyTest {
protected:
    void SetUp() override {
        JourneyTest::SetUp();
        logIn("SID10086");
        showStack();
    }
    void TearDown() override {
        dismissAlerts();
        JourneyTest::TearDown();
    }
    void show(const ui::ViewControllerPtr& page) {
        JourneyTest::show(page);
        ui::testing::advance(1);
    }
    static void settle() {
        ui::testing::runLoopTurn();
        ui::testing::advance(1);
    }
    // Runs until count calls of the API have gone out and every call has ended.
    void waitFor(const std::string& apiName, std::size_t count = 1) {
        JourneyTest::waitFor(apiName, count);
        ui::testing::advance(1);
    }
    ns::Value lastParams(const std::string& apiName) const {
        const auto all = posted(apiName);
        return all.empty() ? ns::Value() : all.back().envelope["rparams"];
    }
    // Closes every alert with its first button.
    static void closeAlerts() {
        dismissAlerts();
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

};

}  // namespace add_trip_testing
