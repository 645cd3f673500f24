#include "app/ticket/SearchTicketResultListDataSource.h"

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/TicketInfoForInternationalModel.h"
#include "ZelCore/Models/TicketInfoModel.h"
#include "app/storage/AirLine.h"
#include "app/storage/AirLineHelper.h"
#include "app/ticket/TicketCalls.h"

ZEL_DEFINE_CLASS(SearchTicketResultListDataSource)

using ticket::str;

void SearchTicketResultListDataSource::searchTicket(const std::shared_ptr<City>& dept,
                                                    const std::shared_ptr<City>& dest,
                                                    const std::optional<ns::Date>& date,
                                                    const std::optional<std::string>& airline, TimeRange time,
                                                    long pageIndex, long sortIndex, CallBackBlock block) {
    current_ = SearchTicketDataSource::create();
    current_->searchTicket(dept, dest, date, airline, time, pageIndex, sortIndex, std::move(block));
}

long SearchTicketResultListDataSource::subTime(const std::string& time) {
    if (time.size() < 5) return 0;
    return ns::Value(time.substr(0, 2)).intValue() * 100 + ns::Value(time.substr(3, 2)).intValue();
}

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
// The price as the fare's row shows it, "" for none.
std::string priceOf(const std::shared_ptr<BaseModel>& fare) {
    auto leg = SearchTicketResultListDataSource::leadingLeg(fare);
    return leg ? ticket::shownPrice(str(leg->price())) : std::string();
}
bool unpriced(const std::string& p) { return p.empty(); }
// Shorter than hours, colon and minutes.
bool untimed(const std::string& t) { return t.size() < 5; }

// n - 1 passes of neighbour swaps; equal keys never move.
template <class Swap>
void bubble(FareList& list, Swap shouldSwap) {
    const std::size_t n = list.size();
    for (std::size_t p = 0; p + 1 < n; ++p)
        for (std::size_t i = 0; i + 1 < n - p; ++i)
            if (shouldSwap(list[i], list[i + 1])) std::swap(list[i], list[i + 1]);
}
}  // namespace result_list_source

std::optional<SearchTicketResultListDataSource::FareList> SearchTicketResultListDataSource::sortWithConditionOne(
    const std::string& one, long two, const FareList& fares) {
    using namespace result_list_source;
    FareList list = fares;
    if (one == "时间" && (two == 1 || two == 2)) {
        bubble(list, [two](const auto& l, const auto& r) {
            const std::string x = departure(l), y = departure(r);
            // Fares without a departure time sink to the end, as unpriced ones do.
            if (untimed(x)) return !untimed(y);
            if (untimed(y)) return false;
            const long a = subTime(x), b = subTime(y);
            return two == 1 ? b < a : a < b;
        });
        return list;
    }
    if (one == "价格" && (two == 1 || two == 2)) {
        bubble(list, [two](const auto& l, const auto& r) {
            const std::string a = priceOf(l), b = priceOf(r);
            // Unpriced fares sink to the end in both orders, keeping their order.
            if (unpriced(a)) return !unpriced(b);
            if (unpriced(b)) return false;
            const int x = ns::Value(a).intValue(), y = ns::Value(b).intValue();
            return two == 1 ? y < x : x < y;
        });
        return list;
    }
    if (one == "航空公司") {
        FareList out;
        std::vector<bool> taken(list.size(), false);
        if (auto airlines = AirLineHelper().queryAll())
            for (const auto& airline : *airlines) {
                const std::string code = airline ? airline->code.value_or("") : std::string();
                for (std::size_t i = 0; i < list.size(); ++i)
                    if (!taken[i] && airlineOf(list[i]) == code) {
                        out.push_back(list[i]);
                        taken[i] = true;
                    }
            }
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!taken[i]) out.push_back(list[i]);
        return out;
    }
    return std::nullopt;
}

SearchTicketResultListDataSource::FareList SearchTicketResultListDataSource::filterNoStopArray(const FareList& fares) {
    FareList out;
    for (const auto& fare : fares) {
        bool stops = false;
        if (auto d = std::dynamic_pointer_cast<TicketInfoModel>(fare))
            stops = ticket::intOf(d->stop()) > 0;
        else if (auto i = std::dynamic_pointer_cast<TicketInfoForInternationalModel>(fare))
            for (const auto& leg : i->legInfos()) stops = stops || (leg && ticket::intOf(leg->stop()) > 0);
        if (!stops) out.push_back(fare);
    }
    return out;
}
