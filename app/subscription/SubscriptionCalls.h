#pragma once
// The server calls of the subscription screens. They take the flight search's
// road to the request entry, so tests catch them through the same hook.

#include <memory>

#include "ns/Value.h"

class LoginDelegate;
namespace ui {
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

// The full-screen login (tag 0) in its navigation bar, presented on the screen.
void presentLogin(ui::ViewController& screen, const std::weak_ptr<LoginDelegate>& delegate);

// Pops the stack back to the subscription list on it (animated); nothing
// when there is none.
void popToSubscribeList(ui::NavigationController* nav);

// A length of the 375-point design on this screen.
double d(double v);

}  // namespace subscription
