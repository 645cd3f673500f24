#include "app/flightsearch/FlightSearchCalls.h"

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "app/services/ZelRequestHandler.h"
#include "app/shell/FunctionProxy.h"
#include "app/shell/TabPlaceholderViewController.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/widgets/CalendarViewController.h"
#include "ns/UserDefaults.h"
#include "ui/NavigationController.h"

namespace flightsearch {

namespace calls_detail {
ns::Value descriptor(long number, const char* key) { return ns::Value::dictionary({{"API", number}, {"APIKey", key}}); }
InvokeHook& hook() {
    static InvokeHook h;
    return h;
}
}  // namespace calls_detail

using calls_detail::descriptor;
using calls_detail::hook;

ns::Value byNumberApi() { return descriptor(59, "API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO"); }
ns::Value byAreaApi() { return descriptor(64, "API_FLIGHTSTATUS_SEARCHBYAREA"); }
ns::Value subscribeApi() { return descriptor(66, "API_FLIGHTSTATUS_SUBSCRIBE"); }
ns::Value ownSubscribeApi() { return descriptor(67, "API_FLIGHTSTATUS_NEWSUBSCRIBE"); }
ns::Value cancelSubscribeApi() { return descriptor(68, "API_FLIGHTSTATUS_CANCELSUBSCRIBE"); }
ns::Value punctualityApi() { return descriptor(72, "API_FLIGHTSTATUS_GETPUNCTUALITY"); }
ns::Value validateTripApi() { return descriptor(95, "API_VALIDATETRIP"); }

bool invoke(const ns::Value& api, const ns::Value& params, const std::shared_ptr<ZelServiceDelegate>& delegate,
            long loadingType) {
    if (hook()) {
        // The hook stands in for the server, not for the network: no network still refuses.
        if (!ZelRequestHandler::connectedToNetwork()) return false;
        hook()(api, params, delegate, loadingType);
        return true;
    }
    return ZelRequestHandler::invoke(api, params, delegate, loadingType);
}

void setInvokeHook(InvokeHook h) { hook() = std::move(h); }

void rememberSearchedRoute(const std::string& startCode, const std::string& endCode) {
    auto defaults = ns::UserDefaults::standardUserDefaults();
    defaults->setObject(startCode, "searchStartPlace");
    defaults->setObject(endCode, "searchEndPlace");
    defaults->synchronize();
}

std::string hyphenatedDate(const std::string& text) {
    if (text.find('-') != std::string::npos || text.size() != 8) return text;
    return text.substr(0, 4) + "-" + text.substr(4, 2) + "-" + text.substr(6, 2);
}

std::string trimmed(const std::string& text) {
    auto isBlank = [](unsigned char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    std::size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    return text.substr(b, e - b);
}

std::string str(const ns::Value& v) { return v.isNil() ? std::string() : v.stringValue(); }

std::string upper(std::string text) {
    for (auto& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::shared_ptr<ui::ViewController> makeScreen(const std::string& className, const ns::Value& inputs,
                                               const std::string& placeholderTitle) {
    ui::ViewControllerPtr screen;
    if (ns::Class::named(className)) screen = FunctionProxy::makeScreen(className);
    if (!screen) return TabPlaceholderViewController::createWithTitle(placeholderTitle);
    if (inputs.isDictionary())
        for (const auto& [key, value] : inputs.asDictionary()) screen->setValueForKey(key, value);
    return screen;
}

void pushStatusPage(ui::NavigationController* nav, const std::shared_ptr<FlightStatusInfoModel>& flight) {
    if (!nav) return;
    ns::Value inputs = ns::Value::emptyDictionary();
    if (flight) inputs.set("flightStatusData", ns::Value(std::static_pointer_cast<ns::Object>(flight)));
    nav->pushViewController(makeScreen("FlightStatusInfoViewController", inputs, "航班动态"), true);
}

std::shared_ptr<ui::ViewController> makeCalendar(std::weak_ptr<CalendarViewControllerDelegate> delegate,
                                                 std::optional<ns::Date> selected) {
    auto calendar = CalendarViewController::create();
    calendar->setCalendarViewControllerDelegate(std::move(delegate));
    calendar->setSelectedDate(selected);
    calendar->setIsFromTicket(false);
    return calendar;
}

void alert(const std::string& title, const std::string& message, const std::string& button) {
    UIAlertViewUtil::showAlertViewWithTitle(title.empty() ? std::nullopt : std::optional<std::string>(title), message,
                                            {}, button);
}

}  // namespace flightsearch
