#pragma once
// Shared by the exchange centre's tests: the game tests' fixture (the
// sample back end, a navigation stack in a key window, every call recorded)
// with a logged-in user, and finders of the exchange screens' views.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/games/tests/GamesTestSupport.h"
#include "ns/Settings.h"
#include "ui/Label.h"
#include "ui/Testing.h"

namespace exchange_testing {

class ExchangeTest : public games_testing::GamesTest {
protected:
    void SetUp() override {
        GamesTest::SetUp();
        useSampleWebPages();
        logIn();
    }
    // The text of every visible label under the view, joined by "|".
    static std::string texts(const ui::View& root) {
        std::string out;
        for (const auto& v : ui::testing::findViewsOfClass("UILabel", &root))
            if (auto l = std::dynamic_pointer_cast<ui::Label>(v); l && !l->text().empty()) out += l->text() + "|";
        return out;
    }
};

}  // namespace exchange_testing
