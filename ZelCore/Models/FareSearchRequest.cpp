/*
 * Registers the fare search's own three fields as properties and reads the stored company anew on
 * each call, with "" when none is stored.
 */
#include "ZelCore/Models/FareSearchRequest.h"

#include "ns/UserDefaults.h"

ZEL_DEFINE_CLASS(FareSearchRequest, [](auto& c) {
    c.property("startTime", &FareSearchRequest::startTime, &FareSearchRequest::setStartTime);
    c.property("endTime", &FareSearchRequest::endTime, &FareSearchRequest::setEndTime);
    c.property("airlineCode", &FareSearchRequest::airlineCode, &FareSearchRequest::setAirlineCode);
})

std::string FareSearchRequest::company() {
    return ns::UserDefaults::standardUserDefaults()->stringForKey("COMPANY").value_or("");
}
