#pragma once
// What the flight search screens share: their server calls (descriptors and
// the one road to the request entry, which tests replace with a hook), the
// screens of other subsystems opened by class name, the alert, and a few
// text helpers.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ZelCore/Network/ZelService.h"
#include "ns/Date.h"
#include "ns/Value.h"

class CalendarViewControllerDelegate;

namespace flightsearch {

ns::Value byNumberApi();         // 59
ns::Value byAreaApi();           // 64
ns::Value subscribeApi();        // 66
ns::Value ownSubscribeApi();     // 67
ns::Value cancelSubscribeApi();  // 68
ns::Value punctualityApi();      // 72
ns::Value validateTripApi();     // 95

// False when the request entry refused the call unsent (no network).
bool invoke(const ns::Value& api, const ns::Value& params, const std::shared_ptr<ZelServiceDelegate>& delegate,
            long loadingType);

using InvokeHook = std::function<void(const ns::Value& api, const ns::Value& params,
                                      const std::shared_ptr<ZelServiceDelegate>& delegate, long loadingType)>;
// Tests: calls go to the hook instead (nullptr restores the request entry);
// without a network they are refused as the request entry refuses them.
void setInvokeHook(InvokeHook hook);

// Keeps the codes of a route search that found flights ("searchStartPlace",
// "searchEndPlace"), which a flight opened from its list is recorded with.
void rememberSearchedRoute(const std::string& startCode, const std::string& endCode);

// "yyyyMMdd" becomes "yyyy-MM-dd"; any text with a "-" stays as it is.
std::string hyphenatedDate(const std::string& text);
// The text trimmed of white space and line ends.
std::string trimmed(const std::string& text);
std::string upper(std::string text);
// The value as text; "" for none or null.
std::string str(const ns::Value& v);

}  // namespace flightsearch

class FlightStatusInfoModel;
namespace ui {
class ViewController;
class NavigationController;
}  // namespace ui

namespace flightsearch {
// The status page of a flight (nullptr: a page without a record), made by
// class name; a placeholder page while the status page is not in the
// program. Pushed, animated.
void pushStatusPage(ui::NavigationController* nav, const std::shared_ptr<FlightStatusInfoModel>& flight);
// A screen of another subsystem by class name, its inputs set by key; a
// placeholder page titled placeholderTitle when the class is missing.
std::shared_ptr<ui::ViewController> makeScreen(const std::string& className, const ns::Value& inputs,
                                               const std::string& placeholderTitle);
// The calendar for a flight-status date: the day (if any) marked, not ticket mode.
std::shared_ptr<ui::ViewController> makeCalendar(std::weak_ptr<CalendarViewControllerDelegate> delegate,
                                                 std::optional<ns::Date> selected);
// The alert of these screens: title (none when empty), message, one button.
void alert(const std::string& title, const std::string& message, const std::string& button);
}  // namespace flightsearch
