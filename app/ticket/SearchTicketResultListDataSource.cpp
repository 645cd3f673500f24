/*
 * Sends searches to a fresh SearchTicketDataSource and orders or filters fares that are already
 * loaded. Sorting first reduces each fare to one key taken from its leading leg, then has the
 * ticket helpers turn the keys into an order and apply that order to the list. The sort and filter
 * functions are static and return new lists, so the caller's list keeps its own order.
 */
#include "app/ticket/SearchTicketResultListDataSource.h"

#include <utility>

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/TicketInfoForInternationalModel.h"
#include "ZelCore/Models/TicketInfoModel.h"
#include "app/ticket/TicketCalls.h"

ZEL_DEFINE_CLASS(SearchTicketResultListDataSource)

using ticket::str;

void SearchTicketResultListDataSource::searchTicket(const std::shared_ptr<City>& dept,
                                                    const std::shared_ptr<City>& dest,
                                                    const std::optional<ns::Date>& date,
                                                    const std::optional<std::string>& airline, TimeRange time,
                                                    long pageIndex, long sortIndex, CallBackBlock block) {
    // Replaced before the search starts, because callers read current() right after this call to
    // learn what became of the request.
    current_ = SearchTicketDataSource::create();
    current_->searchTicket(dept, dest, date, airline, time, pageIndex, sortIndex, std::move(block));
}

// Reads characters 0-1 and 3-4 and ignores the separator: "21:05" gives 21 * 100 + 5 = 2105. The
// result orders times correctly but is not a count of minutes, so differences between two results
// mean nothing.
long SearchTicketResultListDataSource::subTime(const std::string& time) {
    if (time.size() < 5) return 0;
    return ns::Value(time.substr(0, 2)).intValue() * 100 + ns::Value(time.substr(3, 2)).intValue();
}

// A null fare fails both casts and gives null. The first leg of a route is returned unchecked and
// may itself be null, so callers test the result in either case.
std::shared_ptr<TicketInfoModel> SearchTicketResultListDataSource::leadingLeg(const std::shared_ptr<BaseModel>& fare) {
    if (auto d = std::dynamic_pointer_cast<TicketInfoModel>(fare)) return d;
    if (auto i = std::dynamic_pointer_cast<TicketInfoForInternationalModel>(fare); i && !i->legInfos().empty())
        return i->legInfos().front();
    return nullptr;
}

namespace result_list_source {
using FareList = SearchTicketResultListDataSource::FareList;

std::string departure(const std::shared_ptr<BaseModel>& fare) {
    auto leg = SearchTicketResultListDataSource::leadingLeg(fare);
    return leg && leg->flightStatusModel() ? str(leg->flightStatusModel()->std()) : std::string();
}
std::string airlineOf(const std::shared_ptr<BaseModel>& fare) {
    auto leg = SearchTicketResultListDataSource::leadingLeg(fare);
    return leg && leg->flightStatusModel() ? str(leg->flightStatusModel()->airlineCode()) : std::string();
}
// A fare's key: a number, or none (the fare then keeps the end).
using Key = std::optional<long>;

// Keeps a missing time apart from midnight: "00:00" has the key 0 and sorts as the earliest, while
// a missing or short time has no key at all.
Key departureKey(const std::shared_ptr<BaseModel>& fare) {
    const std::string t = departure(fare);
    // Shorter than hours, colon and minutes: no time.
    return t.size() < 5 ? std::nullopt : Key(SearchTicketResultListDataSource::subTime(t));
}
// An international route is ranked by the price on its first leg alone.
Key priceKey(const std::shared_ptr<BaseModel>& fare) {
    auto leg = SearchTicketResultListDataSource::leadingLeg(fare);
    return leg ? ticket::amountOf(str(leg->price())) : std::nullopt;
}

// The fares by their keys (ticket::orderOfKeys): ascending, or descending for 2.
FareList sortedBy(const FareList& fares, long two, Key (*keyOf)(const std::shared_ptr<BaseModel>&)) {
    // One key per fare at the same index, with an empty one where there is none; skipping a fare
    // here would shift the order onto the wrong fares.
    std::vector<Key> keys;
    keys.reserve(fares.size());
    for (const auto& fare : fares) keys.push_back(keyOf(fare));
    return ticket::inOrder(fares, ticket::orderOfKeys(keys, two == 2));
}
}  // namespace result_list_source

std::optional<SearchTicketResultListDataSource::FareList> SearchTicketResultListDataSource::sortWithConditionOne(
    const std::string& one, long two, const FareList& fares) {
    using namespace result_list_source;
    if ((one == "时间" || one == "价格") && (two == 1 || two == 2))
        return sortedBy(fares, two, one == "时间" ? departureKey : priceKey);
    // The second condition is not looked at for airlines, so any number will do.
    if (one == "航空公司") {
        std::vector<std::optional<std::string>> codes;
        codes.reserve(fares.size());
        for (const auto& fare : fares) codes.push_back(airlineOf(fare));
        return ticket::inOrder(fares, ticket::orderOfAirlines(codes));
    }
    return std::nullopt;
}

SearchTicketResultListDataSource::FareList SearchTicketResultListDataSource::filterNoStopArray(const FareList& fares) {
    FareList out;
    for (const auto& fare : fares) {
        // An international route is dropped as soon as one leg has a stop count above 0. Null legs
        // count as not stopping, and a fare of neither type is kept.
        bool stops = false;
        if (auto d = std::dynamic_pointer_cast<TicketInfoModel>(fare))
            stops = ticket::intOf(d->stop()) > 0;
        else if (auto i = std::dynamic_pointer_cast<TicketInfoForInternationalModel>(fare))
            for (const auto& leg : i->legInfos()) stops = stops || (leg && ticket::intOf(leg->stop()) > 0);
        if (!stops) out.push_back(fare);
    }
    return out;
}
