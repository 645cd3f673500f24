/*
 * Registers both fields and builds the parameter dictionary under the names the caller passes.
 */
#include "ZelCore/Models/FlightDayRequest.h"

ZEL_DEFINE_CLASS(FlightDayRequest, [](auto& c) {
    c.property("flightNo", &FlightDayRequest::flightNo, &FlightDayRequest::setFlightNo);
    c.property("flightDate", &FlightDayRequest::flightDate, &FlightDayRequest::setFlightDate);
})

ns::Value FlightDayRequest::params(const char* numberKey, const char* dateKey) const {
    ns::Value params = ns::Value::emptyDictionary();
    // A field set to "" still counts as set and is sent.
    if (flightNo_) params.set(numberKey, *flightNo_);
    if (flightDate_) params.set(dateKey, *flightDate_);
    return params;
}
