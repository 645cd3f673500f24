#pragma once
// Shared by the game screen tests: the frequent-flyer tests' fixture (the
// registered classes, the databases, the sample back end as the server, a
// navigation stack in a key window, every call sent recorded, alert and tap
// helpers) and small finders of views by class and text.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/ffp/tests/FfpTestSupport.h"
#include "ns/Clock.h"
#include "ui/Label.h"
#include "ui/Testing.h"

namespace games_testing {

class GamesTest : public ffp_testing::FfpTest {
protected:
    void SetUp() override {
        FfpTest::SetUp();
        // The sample back end dates its trips by the real day.
        const double now =
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        ns::Clock::useVirtualTime(ns::Date::dateWithTimeIntervalSince1970(now));
    }
    template <class T>
    static std::vector<std::shared_ptr<T>> viewsOf(const std::string& className) {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& v : ui::testing::findViewsOfClass(className))
            if (auto t = std::dynamic_pointer_cast<T>(v)) out.push_back(t);
        return out;
    }
    // Whether a visible view shows the text.
    static bool shows(const std::string& text) { return ui::testing::findViewWithText(text) != nullptr; }
};

}  // namespace games_testing
