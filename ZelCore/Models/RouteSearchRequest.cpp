/*
 * Registers the route fields by name and gives derived requests one way to leave out unset
 * parameters.
 */
#include "ZelCore/Models/RouteSearchRequest.h"

ZEL_DEFINE_CLASS(RouteSearchRequest, [](auto& c) {
    c.property("deptCityCode", &RouteSearchRequest::deptCityCode, &RouteSearchRequest::setDeptCityCode);
    c.property("destCityCode", &RouteSearchRequest::destCityCode, &RouteSearchRequest::setDestCityCode);
    c.property("flightDate", &RouteSearchRequest::flightDate, &RouteSearchRequest::setFlightDate);
})

void RouteSearchRequest::setIfPresent(ns::Value& params, std::string_view key, const std::optional<std::string>& value) {
    // Only nullopt is left out; an empty string that was set is still sent.
    if (value) params.set(key, *value);
}
