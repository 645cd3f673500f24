/*
 * Holds the two numbers that name the watch item. Nothing marks them as unset, so both should be
 * given before transformRequestToDic is called.
 */
#pragma once
// Stops the reminders of one abnormal watch item ("API_TICKET_MONITOR_REMIND", 88).

#include <memory>

#include "ZelCore/Models/BaseRequest.h"
#include "ns/Value.h"

class NotRemindAbnormalMonitorRequest : public BaseRequest {
    ZEL_OBJECT(NotRemindAbnormalMonitorRequest, BaseRequest)
public:
    ns::Value transformRequestToDic() const override;
    std::shared_ptr<BaseResponse> getResponse(const ns::Value& reply) const override;

    long tripId() const { return tripId_; }
    void setTripId(long v) { tripId_ = v; }
    long type() const { return type_; }
    void setType(long v) { type_ = v; }

private:
    // Sent as a number under tid, while type_ is sent as text.
    long tripId_ = 0;
    long type_ = 0;
};
