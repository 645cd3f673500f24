/*
 * Builds the international fare search's parameters from the inherited fields and reads the reply
 * into its response type. Route, day and time window are sent only when set; the other parameters
 * always go out.
 */
#include "ZelCore/Models/SearchTicketForInternationalRequest.h"

#include "ZelCore/Models/SearchTicketForInternationalResponse.h"

ZEL_DEFINE_CLASS(SearchTicketForInternationalRequest)

ns::Value SearchTicketForInternationalRequest::transformRequestToDic() const {
    ns::Value params = ns::Value::emptyDictionary();
    ns::Value airlines = ns::Value::emptyArray();
    // Both an unset and an empty code give an empty "airlines" array, never an array holding "".
    if (airlineCode() && !airlineCode()->empty()) airlines.append(*airlineCode());
    params.set("airlines", std::move(airlines));
    params.set("company", company());
    setIfPresent(params, "departureCity", deptCityCode());
    setIfPresent(params, "arrivalCity", destCityCode());
    setIfPresent(params, "departureDate", flightDate());
    setIfPresent(params, "startTime", startTime());
    setIfPresent(params, "endTime", endTime());
    // Fixed for every request; no field of this class changes it.
    params.set("directFlightOnly", false);
    return params;
}

std::shared_ptr<BaseResponse> SearchTicketForInternationalRequest::getResponse(const ns::Value& reply) const {
    return SearchTicketForInternationalResponse::createWithData(reply);
}
