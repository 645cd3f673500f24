#pragma once
// The airport pages' tests: the airport fixture with every server call
// caught (a test answers it), alerts collected, and a logged-in user on demand.

#include <string>
#include <vector>

#include "ZelCore/Network/ZelService.h"
#include "app/airport/AirportCalls.h"
#include "app/airport/tests/AirportTestSupport.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/LoadingView.h"
#include "ns/UserDefaults.h"
#include "ui/AlertView.h"

namespace airport_testing {

struct Call {
    long api = 0;
    ns::Value params;
    std::weak_ptr<ZelServiceDelegate> delegate;
    long loadingType = 0;
};

class AirportPagesTest : public AirportTest {
protected:
    void SetUp() override {
        AirportTest::SetUp();
        airport::setInvokeHook([this](const ns::Value& api, const ns::Value& params,
                                      const std::shared_ptr<ZelServiceDelegate>& delegate, long loadingType) {
            calls.push_back({api["API"].integerValue(), params, delegate, loadingType});
        });
    }
    void TearDown() override {
        airport::setInvokeHook(nullptr);
        takeAlerts();
        LoadingView::releaseInstance();
        if (nav) nav->setViewControllers({}, false);
        AirportTest::TearDown();
    }
    static ns::Value envelope(const ns::Value& pdata, long code = 0, const std::string& message = "") {
        ns::Value presp = ns::Value::dictionary({{"perrcode", code}, {"perrmsg", message}});
        if (!pdata.isAbsent()) presp.set("pdata", pdata);
        return ns::Value::dictionary({{"presp", presp}});
    }
    std::shared_ptr<ZelService> service(const Call& call) const {
        auto s = ZelService::create();
        s->setServiceType(call.api);
        s->setLoadingStyle(call.loadingType);
        return s;
    }
    // Answers the last call (or the one at index).
    void answer(const ns::Value& reply, long index = -1) {
        ASSERT_FALSE(calls.empty());
        const Call call = calls[index < 0 ? calls.size() - 1 : std::size_t(index)];
        auto d = call.delegate.lock();
        ASSERT_TRUE(d);
        auto s = service(call);
        d->serviceDidStartLoad(s);
        s->setData(reply);
        d->serviceDidFinishLoad(s);
        ui::testing::advance(0.05);
    }
    void fail(long index = -1) {
        const Call call = calls[index < 0 ? calls.size() - 1 : std::size_t(index)];
        auto s = service(call);
        if (auto d = call.delegate.lock()) {
            d->serviceDidStartLoad(s);
            d->serviceDidFailLoadWithError(s, nullptr);
        }
        ui::testing::advance(0.05);
    }
    long count(long api) const {
        long n = 0;
        for (const auto& c : calls) n += c.api == api;
        return n;
    }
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

    std::vector<Call> calls;
};

}  // namespace airport_testing
