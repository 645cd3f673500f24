/*
 * Turns a ticket number and a coupon into the request's parameters and hands the raw reply to the
 * matching response class.
 */
#include "ZelCore/Models/GetTicketMonitorStatusDetailInfoRequest.h"

#include "ZelCore/Models/GetTicketMonitorStatusDetailInfoResponse.h"

ZEL_DEFINE_CLASS(GetTicketMonitorStatusDetailInfoRequest, [](auto& c) {
    c.property("ticketNo", &GetTicketMonitorStatusDetailInfoRequest::ticketNo,
               &GetTicketMonitorStatusDetailInfoRequest::setTicketNo);
    c.property("coupon", &GetTicketMonitorStatusDetailInfoRequest::coupon,
               &GetTicketMonitorStatusDetailInfoRequest::setCoupon);
})

ns::Value GetTicketMonitorStatusDetailInfoRequest::transformRequestToDic() const {
    // With neither value set the result is an empty dictionary. A set but empty text is still
    // sent, because only the optional is tested.
    ns::Value params = ns::Value::emptyDictionary();
    // An unset number is not sent.
    if (ticketNo_) params.set("tktNo", *ticketNo_);
    if (coupon_) params.set("coupon", *coupon_);
    return params;
}

std::shared_ptr<BaseResponse> GetTicketMonitorStatusDetailInfoRequest::getResponse(const ns::Value& reply) const {
    return GetTicketMonitorStatusDetailInfoResponse::createWithData(reply);
}
