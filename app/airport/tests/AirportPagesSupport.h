#pragma once
// The airport pages' tests: the airport fixture with every server call
// caught (a test answers it), alerts collected, and a logged-in user on demand.

#include <string>
#include <vector>

#include "app/airport/AirportCalls.h"
#include "app/airport/tests/AirportTestSupport.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/LoadingView.h"
#include "ns/UserDefaults.h"
#include "ui/AlertView.h"

namespace airport_testing {

using Call = app_testing::CaughtCall;

class AirportPagesTest : public AirportTest, public app_testing::CallCatcher {
protected:
    void SetUp() override {
        AirportTest::SetUp();
        airport::setInvokeHook(catchCalls());
    }
    void TearDown() override {
        airport::setInvokeHook(nullptr);
        takeAlerts();
        LoadingView::releaseInstance();
        if (nav) nav->setViewControllers({}, false);
        AirportTest::TearDown();
    }
    // The alerts on screen as "title|message", oldest first, then closed.
    static std::vector<std::string> takeAlerts() {
        std::vector<std::string> out;
        for (const auto& a : ui::AlertView::visibleAlerts()) {
            out.push_back(a->title() + "|" + a->message());
            a->dismissWithClickedButtonIndex(0, false);
        }
        return out;
    }
    static void logIn(const std::string& city = "") {
        LocalDataManager::saveClientID(std::string("CID-10086"));
        ns::Value user = ns::Value::dictionary({{"uuid", "10086$$S1"}, {"userName", "旅客小周"}});
        if (!city.empty()) user.set("city", city);
        LocalDataManager::saveUserInfoNew(user);
    }
    static std::optional<std::string> stored() {
        return ns::UserDefaults::standardUserDefaults()->stringForKey("historyAirport");
    }
    static void store(const std::string& code) { airport::storeAirport(code); }
    // Shows the screen as the top of the stack (appearing).
    void show(const ui::ViewControllerPtr& screen) { push(screen); }
    void popTo(const ui::ViewControllerPtr& screen) {
        nav->popToViewController(screen, false);
        ui::testing::advance(0.6);
    }

};

}  // namespace airport_testing
