#pragma once
// The fixture of the flight search tests: the registered classes, the
// reference and message databases, a key window with a navigation stack,
// and every server call caught instead of sent, so a test answers it with
// the reply it wants.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZelCore/Network/ZelService.h"
#include "app/AppClasses.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/storage/DbHelper.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/LoadingView.h"
#include "ns/Settings.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/Previewing.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace flightsearch_testing {

struct Call {
    long api = 0;
    ns::Value params;
    std::weak_ptr<ZelServiceDelegate> delegate;
    long loadingType = 0;
};

class FlightSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        appRegisterClasses();
        ns::Settings::shared()->setOverride("screen.width", ns::Value(320));
        ns::Settings::shared()->setOverride("screen.height", ns::Value(568));
        ASSERT_TRUE(DbHelper().copyDatabase(DbHelper::kPrimaryDB));
        ASSERT_TRUE(DbHelper().copyDatabase(DbHelper::kNewMessageDB));
        ASSERT_TRUE(DbHelper().copyDatabase(DbHelper::kActivityDB));
        ASSERT_TRUE(DbHelper().copyDatabase(DbHelper::kCacheDB));
        flightsearch::setInvokeHook([this](const ns::Value& api, const ns::Value& params,
                                           const std::shared_ptr<ZelServiceDelegate>& delegate, long loadingType) {
            calls.push_back({api["API"].integerValue(), params, delegate, loadingType});
        });
        window = ui::Window::create();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        flightsearch::setInvokeHook(nullptr);
        ui::testing::endPeek();
        for (const auto& a : ui::AlertView::visibleAlerts()) a->dismissWithClickedButtonIndex(0, false);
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

    // Answers the last call (or the one at index) with the reply; the call is then answered.
    void answer(const ns::Value& reply, long index = -1) {
        ASSERT_FALSE(calls.empty());
        const Call call = calls[index < 0 ? calls.size() - 1 : static_cast<std::size_t>(index)];
        auto d = call.delegate.lock();
        ASSERT_TRUE(d);
        auto service = ZelService::create();
        service->setServiceType(call.api);
        service->setLoadingStyle(call.loadingType);
        d->serviceDidStartLoad(service);
        service->setData(reply);
        d->serviceDidFinishLoad(service);
        ui::testing::advance(0.05);
    }
    void fail(long index = -1) {
        const Call call = calls[index < 0 ? calls.size() - 1 : static_cast<std::size_t>(index)];
        auto service = ZelService::create();
        service->setServiceType(call.api);
        service->setLoadingStyle(call.loadingType);
        if (auto d = call.delegate.lock()) {
            d->serviceDidStartLoad(service);
            d->serviceDidFailLoadWithError(service, nullptr);
        }
        ui::testing::advance(0.05);
    }

    static ns::Value envelope(const ns::Value& pdata, long code = 0, const std::string& message = "") {
        return ns::Value::dictionary(
            {{"presp", ns::Value::dictionary({{"perrcode", code}, {"perrmsg", message}, {"pdata", pdata}})}});
    }
    // The messages of the alerts on screen, oldest first, then closes them.
    static std::vector<std::string> takeAlerts() {
        std::vector<std::string> out;
        for (const auto& a : ui::AlertView::visibleAlerts()) {
            out.push_back(a->message());
            a->dismissWithClickedButtonIndex(0, false);
        }
        return out;
    }
    ui::ViewControllerPtr top() const { return nav ? nav->topViewController() : nullptr; }

    std::vector<Call> calls;
    ui::WindowPtr window;
    ui::NavigationControllerPtr nav;
};

}  // namespace flightsearch_testing
