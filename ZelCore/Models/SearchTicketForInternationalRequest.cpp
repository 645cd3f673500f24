#include "ZelCore/Models/SearchTicketForInternationalRequest.h"

#include <string_view>

#include "ZelCore/Models/SearchTicketForInternationalResponse.h"
#include "ns/UserDefaults.h"

ZEL_DEFINE_CLASS(SearchTicketForInternationalRequest, [](auto& c) {
    c.property("deptCityCode", &SearchTicketForInternationalRequest::deptCityCode,
               &SearchTicketForInternationalRequest::setDeptCityCode);
    c.property("destCityCode", &SearchTicketForInternationalRequest::destCityCode,
               &SearchTicketForInternationalRequest::setDestCityCode);
    c.property("flightDate", &SearchTicketForInternationalRequest::flightDate,
               &SearchTicketForInternationalRequest::setFlightDate);
    c.property("startTime", &SearchTicketForInternationalRequest::startTime,
               &SearchTicketForInternationalRequest::setStartTime);
    c.property("endTime", &SearchTicketForInternationalRequest::endTime,
               &SearchTicketForInternationalRequest::setEndTime);
    c.property("airlineCode", &SearchTicketForInternationalRequest::airlineCode,
               &SearchTicketForInternationalRequest::setAirlineCode);
})

namespace search_ticket_inter_detail {

void setIfPresent(ns::Value& params, std::string_view key, const std::optional<std::string>& v) {
    if (v) params.set(key, *v);
}

}  // namespace search_ticket_inter_detail

ns::Value SearchTicketForInternationalRequest::transformRequestToDic() const {
    namespace detail = search_ticket_inter_detail;
    ns::Value params = ns::Value::emptyDictionary();
    ns::Value airlines = ns::Value::emptyArray();
    if (airlineCode_ && !airlineCode_->empty()) airlines.append(*airlineCode_);
    params.set("airlines", std::move(airlines));
    auto company = ns::UserDefaults::standardUserDefaults()->stringForKey("COMPANY");
    params.set("company", company.value_or(""));
    detail::setIfPresent(params, "departureCity", deptCityCode_);
    detail::setIfPresent(params, "arrivalCity", destCityCode_);
    detail::setIfPresent(params, "departureDate", flightDate_);
    detail::setIfPresent(params, "startTime", startTime_);
    detail::setIfPresent(params, "endTime", endTime_);
    params.set("directFlightOnly", false);
    return params;
}

std::shared_ptr<BaseResponse> SearchTicketForInternationalRequest::getResponse(const ns::Value& reply) const {
    return SearchTicketForInternationalResponse::createWithData(reply);
}
