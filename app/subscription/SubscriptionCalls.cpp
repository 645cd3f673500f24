#include "app/subscription/SubscriptionCalls.h"

#include <cstdlib>

#include "app/flightsearch/FlightSearchCalls.h"
#include "app/login/JourneyLoginInViewController.h"
#include "app/subscription/SubscribeListViewController.h"
#include "app/uifoundation/CustomUINavigationController.h"
#include "app/uifoundation/UIUtils.h"
#include "ui/NavigationController.h"
#include "app/uifoundation/ZelScreenMetrics.h"

namespace subscription {

ns::Value subscribeListApi() {
    return ns::Value::dictionary({{"API", 70}, {"APIKey", "API_FLIGHTSTATUS_SUBSCRIBELIST"}});
}
ns::Value cancelSubscribeAndAttentionApi() {
    return ns::Value::dictionary({{"API", 69}, {"APIKey", "API_FLIGHTSTATUS_CANCELSUBSCRIBEANDATTENTION"}});
}

ns::Array subIdsOfEntry(const ns::Value& entry, bool forOthers) {
    ns::Array ids;
    if (!entry.isDictionary()) return ids;
    if (!forOthers) {
        if (entry["subId"].exists() && !entry["subId"].isNull()) ids.push_back(flightsearch::str(entry["subId"]));
        return ids;
    }
    if (entry["subIds"].isArray())
        for (const auto& id : entry["subIds"].asArray()) ids.push_back(flightsearch::str(id));
    return ids;
}

void presentLogin(ui::ViewController& screen, const std::weak_ptr<LoginDelegate>& delegate) {
    auto login = JourneyLoginInViewController::createWithFullScreen(true, 0);
    login->setDelegate(delegate);
    screen.presentViewController(UIUtils::createNavigationControllerWithViewController(login, "", nullptr, 1001), true);
}

void popToSubscribeList(ui::NavigationController* nav) {
    if (!nav) return;
    for (const auto& vc : nav->viewControllers())
        if (std::dynamic_pointer_cast<SubscribeListViewController>(vc)) {
            nav->popToViewController(vc, true);
            return;
        }
}

double d(double v) { return ZelScreenMetrics::length375(v); }

long long subIdValue(const ns::Value& id) {
    if (id.isString()) return std::strtoll(id.stringValue().c_str(), nullptr, 10);
    return id.longLongValue();
}

}  // namespace subscription
