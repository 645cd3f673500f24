#pragma once
// The stop-over details of a flight ("API_TICKETSEARCH_GETSTOP_DETAIL", 85).
// A field that is not set is not sent.

#include <memory>
#include <optional>
#include <string>

#include "ZelCore/Models/FlightDayRequest.h"
#include "ns/Value.h"

class GetStopDetailInfoRequest : public FlightDayRequest {
    ZEL_OBJECT(GetStopDetailInfoRequest, FlightDayRequest)
public:
    ns::Value transformRequestToDic() const override;
    std::shared_ptr<BaseResponse> getResponse(const ns::Value& reply) const override;
};
