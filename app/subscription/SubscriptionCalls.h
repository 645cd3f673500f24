#pragma once
// The server calls of the subscription screens. They take the flight search's
// road to the request entry, so tests catch them through the same hook.

#include <memory>
#include <string>
#include <vector>

#include "app/uifoundation/ZelAction.h"
#include "ns/Value.h"

class LoginDelegate;
class PullDownDrawerView;
class SubFlightStatus;
class SubscribeItem;
namespace ui {
class BarButtonItem;
class View;
class ViewController;
class NavigationController;
}

namespace subscription {

ns::Value subscribeListApi();           // 70
ns::Value cancelSubscribeAndAttentionApi();  // 69

// "subidList" of a list entry: "subId" for an own follow, every "subIds"
// element for a subscription for others, each as text.
ns::Array subIdsOfEntry(const ns::Value& entry, bool forOthers);
// The integer value of a subscription id given as number or text.
long long subIdValue(const ns::Value& id);

// True when one of the user's trips is this flight (number, "pflydate" date
// and airport pair as the trip stored them): its messages come anyway.
bool isAmongTrips(const std::string& flightNo, const std::string& date, const std::string& dep,
                  const std::string& arr);

// What a subscription for another person that did not come about says,
// when the server gave no reason.
inline constexpr const char* kSaveFailed = "对不起，航班动态订阅保存失败!";

// A subscription for another person the server accepted with subId: the
// record takes the id and the creation time and goes into the followed
// flights; the flight's rows then take its status. False when the row could
// not be stored.
bool storeForOther(SubFlightStatus& record, long long subId);

// The person of one device row.
std::shared_ptr<SubscribeItem> itemOf(const SubFlightStatus& row);
// The persons a flight is subscribed for on this device (rows of type "0"
// with its number, date and airports); none without a flight.
std::vector<std::shared_ptr<SubscribeItem>> personsOf(const SubFlightStatus* flight);

// "为他人订阅" for a flight: the persons list asked first (refreshList);
// with persons already subscribed on this device it is the friend
// subscription screen with them, otherwise the input screen.
std::shared_ptr<ui::ViewController> screenForOthers(const std::shared_ptr<SubFlightStatus>& record);

// The full-screen login (tag 0) in its navigation bar, presented on the screen.
void presentLogin(ui::ViewController& screen, const std::weak_ptr<LoginDelegate>& delegate);

// Pops the stack back to the subscription list on it (animated); nothing
// when there is none.
void popToSubscribeList(ui::NavigationController* nav);

// The "添加" button of a screen with a pull-down drawer: toggles the drawer
// (0.5 s); opening shows "收起" (same action) and fades in a dimming cover
// just below the drawer, closing puts openItem back and fades the cover out.
void toggleDrawer(ui::ViewController& screen, PullDownDrawerView& drawer,
                  const std::shared_ptr<ui::BarButtonItem>& openItem, ZelAction action,
                  std::shared_ptr<ui::View>& cover);

// A length of the 375-point design on this screen.
double d(double v);

}  // namespace subscription
