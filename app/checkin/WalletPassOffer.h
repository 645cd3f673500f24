#pragma once
// The Wallet pass of a boarding pass, offered the one way the boarding-pass
// screen, the web check-in page and the home do it: the reply to API 83
// ("API_TICKET_PASS") either brings the pass of the ticket asked for, shown
// in the add-pass sheet, or an alert says why not.

#include <memory>
#include <string>

#include "ns/Value.h"
#include "pk/AddPassesViewController.h"
#include "pk/Pass.h"
#include "ui/ViewController.h"

namespace walletPassOffer {

// The pass of the reply for the boarding pass of ticket and flight: only when
// the reply succeeds and grants it (reply_values::passGranted) and its bytes
// make a valid pass of that ticket (its serial number, a coupon number may
// follow) and flight (the first word of its description; an empty flight is
// not compared); null otherwise.
pk::PassPtr passOf(const ns::Value& reply, const std::string& ticket, const std::string& flight);

// The pass's add-pass sheet presented by over (none without one), its
// delegate told when it finishes; without a pass the alert says the server's
// "perrmsg", or 无法添加登机牌. True when a pass was offered. The sheet's page
// is light: the status bar's text is dark while it shows, and light again
// once close dismisses it.
bool offer(const ns::Value& reply, const std::string& ticket, const std::string& flight, ui::ViewController* over,
           std::weak_ptr<pk::AddPassesViewControllerDelegate> delegate);
void close(pk::AddPassesViewController& sheet);

}  // namespace walletPassOffer
