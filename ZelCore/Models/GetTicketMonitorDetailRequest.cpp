/*
 * Sends the trip id and picks the parser for the reply by style, because the two styles' replies
 * are read from different keys.
 */
#include "ZelCore/Models/GetTicketMonitorDetailRequest.h"

#include "ZelCore/Models/GetTicketMonitorDetailResponse.h"

ZEL_DEFINE_CLASS(GetTicketMonitorDetailRequest, [](auto& c) {
    c.property("tripId", &GetTicketMonitorDetailRequest::tripId, &GetTicketMonitorDetailRequest::setTripId);
    c.property("style", &GetTicketMonitorDetailRequest::style, &GetTicketMonitorDetailRequest::setStyle);
})

ns::Value GetTicketMonitorDetailRequest::transformRequestToDic() const {
    // Sent even when it was never set, in which case tid is 0.
    return ns::Value::dictionary({{"tid", tripId_}});
}

std::shared_ptr<BaseResponse> GetTicketMonitorDetailRequest::getResponse(const ns::Value& reply) const {
    // style is not part of the parameters; it must still hold the value the call was made for when
    // the reply arrives, or the wrong parser runs.
    switch (style_) {
        case 0:
            return GetTicketMonitorDetailResponse::createWithData(reply);
        case 1:
            return GetTicketMonitorDetailResponse::createHistoryResponseWithData(reply);
        default:
            return nullptr;
    }
}
