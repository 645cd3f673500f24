#include "ZelCore/Models/SearchTicketRequest.h"

#include <iterator>
#include <string_view>

#include "ZelCore/Models/SearchTicketResponse.h"
#include "ns/UserDefaults.h"

ZEL_DEFINE_CLASS(SearchTicketRequest, [](auto& c) {
    c.property("deptCityCode", &SearchTicketRequest::deptCityCode, &SearchTicketRequest::setDeptCityCode);
    c.property("destCityCode", &SearchTicketRequest::destCityCode, &SearchTicketRequest::setDestCityCode);
    c.property("flightDate", &SearchTicketRequest::flightDate, &SearchTicketRequest::setFlightDate);
    c.property("startTime", &SearchTicketRequest::startTime, &SearchTicketRequest::setStartTime);
    c.property("endTime", &SearchTicketRequest::endTime, &SearchTicketRequest::setEndTime);
    c.property("airlineCode", &SearchTicketRequest::airlineCode, &SearchTicketRequest::setAirlineCode);
    c.property("pageIndex", &SearchTicketRequest::pageIndex, &SearchTicketRequest::setPageIndex);
    c.property("sortIndex", &SearchTicketRequest::sortIndex, &SearchTicketRequest::setSortIndex);
})

namespace search_ticket_detail {

// The company that the last login stored, or "" before any.
ns::Value company() {
    auto text = ns::UserDefaults::standardUserDefaults()->stringForKey("COMPANY");
    return ns::Value(text.value_or(""));
}

void setIfPresent(ns::Value& params, std::string_view key, const std::optional<std::string>& v) {
    if (v) params.set(key, *v);
}

}  // namespace search_ticket_detail

std::optional<std::string> SearchTicketRequest::sortWord(long sortIndex) {
    static constexpr const char* kWords[] = {"time_up", "time_down", "price_up", "price_down", "airCorp"};
    // Read as unsigned, so negative orders fall outside too.
    const auto index = static_cast<unsigned long>(sortIndex);
    if (index >= std::size(kWords)) return std::nullopt;
    return std::string(kWords[index]);
}

ns::Value SearchTicketRequest::transformRequestToDic() const {
    namespace detail = search_ticket_detail;
    ns::Value params = ns::Value::emptyDictionary();
    // The fare search sets the codes, the date and the window; one left unset is not sent.
    detail::setIfPresent(params, "rbeg3code", deptCityCode_);
    detail::setIfPresent(params, "rend3code", destCityCode_);
    detail::setIfPresent(params, "rbegdate", flightDate_);
    detail::setIfPresent(params, "rbegtime", startTime_);
    detail::setIfPresent(params, "rendtime", endTime_);
    params.set("risreturn", 0);
    ns::Value airlines = ns::Value::emptyArray();
    if (airlineCode_) airlines.append(*airlineCode_);
    params.set("raircorparray", std::move(airlines));
    params.set("company", detail::company());
    params.set("page", pageIndex_);
    if (auto word = sortWord(sortIndex_)) params.set("order", *word);
    return params;
}

std::shared_ptr<BaseResponse> SearchTicketRequest::getResponse(const ns::Value& reply) const {
    return SearchTicketResponse::createWithData(reply);
}
