#pragma once
// The flight-status look-up by flight number and date ("API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO", 59).
// flightDate is given as "yyyyMMdd"; the service object sends it with hyphens.
// A field that is not set is not sent.

#include <memory>
#include <optional>
#include <string>

#include "ZelCore/Models/FlightDayRequest.h"
#include "ns/Value.h"

class SearchFlightByNoRequest : public FlightDayRequest {
    ZEL_OBJECT(SearchFlightByNoRequest, FlightDayRequest)
public:
    ns::Value transformRequestToDic() const override;
    std::shared_ptr<BaseResponse> getResponse(const ns::Value& reply) const override;
};
