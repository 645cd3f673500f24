/*
 * Provides stateless helpers for ticket code: descriptors for the service calls, cleaning of
 * price, date and phone text, and sort orders for fares. shownPrice and dialableNumber return
 * empty text for input they reject, and amountOf and dial build on that. The ordering functions
 * return positions, not moved items, so the caller applies the order to its own list. Screens and
 * alerts are forwarded to flightsearch.
 */
#include "app/ticket/TicketCalls.h"

#include <algorithm>
#include <numeric>

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/TicketInfoModel.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/services/ZelRequestHandler.h"
#include "app/storage/AirLine.h"
#include "app/storage/AirLineHelper.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ui/Application.h"
#include "ui/ViewController.h"

namespace ticket {

namespace calls_detail {
ns::Value descriptor(long number, const char* key) { return ns::Value::dictionary({{"API", number}, {"APIKey", key}}); }
}  // namespace calls_detail

ns::Value searchApi() { return calls_detail::descriptor(79, "API_TICKETSEARCH_SEARCH"); }
ns::Value searchInterApi() { return calls_detail::descriptor(84, "API_TICKETSEARCH_SEARCH_INTER"); }
ns::Value stopDetailApi() { return calls_detail::descriptor(85, "API_TICKETSEARCH_GETSTOP_DETAIL"); }
ns::Value airlineDetailApi() { return calls_detail::descriptor(125, "API_AIRLINE_GETDETAIL"); }
ns::Value seatImageApi() { return calls_detail::descriptor(128, "API_AIRLINE_SEATIMAGE"); }

bool invoke(const ns::Value& api, const ns::Value& params, const std::shared_ptr<ZelServiceDelegate>& delegate,
            long loadingType) {
    return ZelRequestHandler::invoke(api, params, delegate, loadingType);
}

std::shared_ptr<FlightStatusInfoModel> statusOf(const std::shared_ptr<TicketInfoModel>& leg) {
    // A leg that is null or has no status gets a newly created model, which is not stored in the
    // leg.
    return leg && leg->flightStatusModel() ? leg->flightStatusModel() : FlightStatusInfoModel::create();
}

long intOf(const ns::Value& v) { return v.isNil() ? 0 : static_cast<long>(v.intValue()); }

std::string shownPrice(std::string text) {
    // Decimals are cut off, not rounded: "980.90" becomes "980".
    if (auto dot = text.find('.'); dot != std::string::npos) text.erase(dot);
    // Only a positive whole amount is a price: "-5", "0", "00" or "abc" are none.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return "";
    // Leading zeros go, so "007" gives "7". For "00" no other digit is found, and min turns npos
    // into the length, which erases everything.
    text.erase(0, std::min(text.find_first_not_of('0'), text.size()));
    return text;
}

// Goes through shownPrice so that the number agrees with the text on screen. A price of "0" gives
// no amount, not zero, and orderOfKeys puts such entries last.
std::optional<long> amountOf(const std::string& price) {
    const std::string shown = shownPrice(price);
    return shown.empty() ? std::nullopt : std::optional<long>(ns::Value(shown).intValue());
}

std::vector<std::size_t> orderOfKeys(const std::vector<std::optional<long>>& keys, bool descending) {
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&keys, descending](std::size_t l, std::size_t r) {
        const auto &a = keys[l], &b = keys[r];
        // Missing keys go last in both directions, and two missing keys count as equal, which
        // keeps the ordering valid. Keys {300, none, 100} give {2, 0, 1} ascending and {0, 2, 1}
        // descending; ties keep their input order.
        if (!a || !b) return a.has_value() && !b;
        return descending ? *b < *a : *a < *b;
    });
    return order;
}

// Follows the order of the stored airlines. If these list CA before MU, the codes {MU, CA, MU}
// give {1, 0, 2}.
std::vector<std::size_t> orderOfAirlines(const std::vector<std::optional<std::string>>& codes) {
    std::vector<std::size_t> order;
    order.reserve(codes.size());
    std::vector<bool> taken(codes.size(), false);
    if (auto airlines = AirLineHelper().queryAll())
        for (const auto& airline : *airlines) {
            const std::string code = airline ? airline->code.value_or("") : std::string();
            for (std::size_t i = 0; i < codes.size(); ++i)
                if (!taken[i] && codes[i] == code) {
                    order.push_back(i);
                    taken[i] = true;
                }
        }
    // Positions that matched no airline follow in input order, so the result holds each position
    // exactly once, even when the query returns nothing.
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (!taken[i]) order.push_back(i);
    return order;
}

std::shared_ptr<ui::ViewController> makeScreen(const std::string& className, const ns::Value& inputs,
                                               const std::string& placeholderTitle) {
    return flightsearch::makeScreen(className, inputs, placeholderTitle);
}

// Blanks are dropped, but one other unexpected character rejects the whole text: "95 5#" gives
// "955#", while "955x" gives nothing. Signs without a digit are rejected too.
std::string dialableNumber(const std::string& text) {
    std::string number;
    bool digit = false;
    for (char c : text) {
        if (c == ' ' || c == '\t') continue;
        const bool d = c >= '0' && c <= '9';
        if (!d && c != '+' && c != '-' && c != '*' && c != '#') return "";
        digit = digit || d;
        number += c;
    }
    return digit ? number : "";
}

// True means only that a number was accepted and handed to openURL, not that a call took place.
bool dial(const std::string& number) {
    const std::string n = dialableNumber(number);
    if (n.empty()) return false;
    // "#" would end the address's path; the rest of what dialableNumber keeps is safe as it is.
    std::string escaped;
    for (char c : n) escaped += c == '#' ? std::string("%23") : std::string(1, c);
    ui::Application::sharedApplication()->openURL("tel://" + escaped);
    return true;
}

std::string withoutDateMarks(std::string text) {
    // Each mark takes three bytes in UTF-8, hence the 3. "2024年05月06日" becomes "20240506".
    for (const char* mark : {"年", "月", "日"})
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark)) text.erase(at, 3);
    return text;
}

std::string dashedDate(std::string text) {
    for (const char* mark : {"年", "月"})
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark)) text.replace(at, 3, 1, '-');
    // The day mark ends the date, so it is removed where the others become dashes: "2024年05月06日"
    // gives "2024-05-06".
    for (auto at = text.find("日"); at != std::string::npos; at = text.find("日")) text.erase(at, 3);
    return text;
}

void alert(const std::string& title, const std::string& message, const std::string& button) {
    flightsearch::alert(title, message, button);
}

}  // namespace ticket
