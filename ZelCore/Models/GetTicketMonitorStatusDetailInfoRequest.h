/*
 * Holds the two optional inputs of a status history request; transformRequestToDic sends those
 * that are set, and getResponse turns the reply into a response object.
 */
#pragma once
// The status history of one ticket coupon ("API_TICKET_MONITOR_HISTORY", 87).

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "ZelCore/Models/BaseRequest.h"
#include "ns/Value.h"

class GetTicketMonitorStatusDetailInfoRequest : public BaseRequest {
    ZEL_OBJECT(GetTicketMonitorStatusDetailInfoRequest, BaseRequest)
public:
    ns::Value transformRequestToDic() const override;
    // The caller gets the base type, though the object built is a
    // GetTicketMonitorStatusDetailInfoResponse.
    std::shared_ptr<BaseResponse> getResponse(const ns::Value& reply) const override;

    const std::optional<std::string>& ticketNo() const { return ticketNo_; }
    void setTicketNo(std::optional<std::string> v) { ticketNo_ = std::move(v); }
    const std::optional<std::string>& coupon() const { return coupon_; }
    void setCoupon(std::optional<std::string> v) { coupon_ = std::move(v); }

private:
    // Empty until set; setting std::nullopt takes tktNo out of the parameters again.
    std::optional<std::string> ticketNo_;
    std::optional<std::string> coupon_;
};
