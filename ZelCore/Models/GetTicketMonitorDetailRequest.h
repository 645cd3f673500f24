#pragma once
// The ticket watch of one trip: style 0 asks for the current result
// ("API_TICKET_MONITOR_LIST", 86), style 1 for the record of watch events
// ("API_TICKET_MONITOR_RECORD", 89). Only the trip id is sent.

#include <memory>

#include "ZelCore/Models/BaseRequest.h"
#include "ns/Value.h"

class GetTicketMonitorDetailRequest : public BaseRequest {
    ZEL_OBJECT(GetTicketMonitorDetailRequest, BaseRequest)
public:
    ns::Value transformRequestToDic() const override;
    // nullptr for a style other than 0 and 1.
    std::shared_ptr<BaseResponse> getResponse(const ns::Value& reply) const override;

    long tripId() const { return tripId_; }
    void setTripId(long v) { tripId_ = v; }
    int style() const { return style_; }
    void setStyle(int v) { style_ = v; }

private:
    long tripId_ = 0;
    int style_ = 0;
};
