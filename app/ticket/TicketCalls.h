#pragma once
// What the fare screens share: their server calls, the text helpers for the
// loosely typed reply values, the screens of other subsystems opened by
// class name, and the dialler.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZelCore/Network/ZelService.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "ns/Value.h"

namespace ui {
class ViewController;
}
class TicketInfoModel;
class FlightStatusInfoModel;

namespace ticket {

ns::Value searchApi();               // 79
ns::Value searchInterApi();          // 84
ns::Value stopDetailApi();           // 85
ns::Value airlineDetailApi();        // 125
ns::Value seatImageApi();            // 128

// False when the request entry refused the call unsent (no network).
bool invoke(const ns::Value& api, const ns::Value& params, const std::shared_ptr<ZelServiceDelegate>& delegate,
            long loadingType);

// The value as text ("" for none or null) and text trimmed of white space.
using flightsearch::str;
using flightsearch::trimmed;
// The leading integer of the text ("2" → 2, "" or "x" → 0).
long intOf(const ns::Value& v);
// The amount a fare row shows for a price text: the digits before any ".",
// "" when they are not a positive amount (the row then shows no price).
std::string shownPrice(std::string text);
// That amount as a number, none when the row shows no price.
std::optional<long> amountOf(const std::string& price);

// The order the fare lists sort by: the indexes of the keys, ascending or
// descending, those without a key last in both orders. Stable (equal keys
// keep the list's order), and each key is read once, not at every comparison.
std::vector<std::size_t> orderOfKeys(const std::vector<std::optional<long>>& keys, bool descending);
// The order by airline: the indexes grouped by the airline table's codes, in
// the table's order, then those of no code or an unknown one; each group in
// the list's order.
std::vector<std::size_t> orderOfAirlines(const std::vector<std::optional<std::string>>& codes);
// The list's items in that order.
template <class List>
List inOrder(const List& list, const std::vector<std::size_t>& order) {
    List out;
    out.reserve(order.size());
    for (std::size_t i : order) out.push_back(list[i]);
    return out;
}

// The leg's flight (an empty one when the leg carries none).
std::shared_ptr<FlightStatusInfoModel> statusOf(const std::shared_ptr<TicketInfoModel>& leg);

// A screen of another subsystem by class name, its inputs set by key; a
// placeholder page titled placeholderTitle while the class is missing.
std::shared_ptr<ui::ViewController> makeScreen(const std::string& className, const ns::Value& inputs,
                                               const std::string& placeholderTitle);

// The number fit for a "tel://" address (digits, "+", "-", "*", "#"; blanks
// dropped), or "" when the text holds anything else or no digit.
std::string dialableNumber(const std::string& text);
// Opens "tel://" with the number when it is dialable; false otherwise.
bool dial(const std::string& number);

// A fare record's "yyyy年MM月dd日" as "yyyyMMdd" (marks dropped) and as
// "yyyy-MM-dd".
std::string withoutDateMarks(std::string text);
std::string dashedDate(std::string text);

// The modal alert of these screens: title (none when empty), message, one button.
void alert(const std::string& title, const std::string& message, const std::string& button);

}  // namespace ticket
