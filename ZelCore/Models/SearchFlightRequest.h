#pragma once
// The flights of a route on one day ("API_FLIGHTSTATUS_SEARCHBYAREA", 64); flightDate as "yyyyMMdd".
// A field that is not set is not sent.

#include <memory>
#include <optional>
#include <string>

#include "ZelCore/Models/RouteSearchRequest.h"
#include "ns/Value.h"

class SearchFlightRequest : public RouteSearchRequest {
    ZEL_OBJECT(SearchFlightRequest, RouteSearchRequest)
public:
    ns::Value transformRequestToDic() const override;
    std::shared_ptr<BaseResponse> getResponse(const ns::Value& reply) const override;
};
