/*
 * Sends the trip id and item type of one watch item and builds the response from the reply. Both
 * parameters are always present, because the members are plain numbers: an untouched request sends
 * tid 0 and the text "0" as itemType.
 */
#include "ZelCore/Models/NotRemindAbnormalMonitorRequest.h"

#include <string>

#include "ZelCore/Models/NotRemindAbnormalMonitorResponse.h"

ZEL_DEFINE_CLASS(NotRemindAbnormalMonitorRequest, [](auto& c) {
    c.property("tripId", &NotRemindAbnormalMonitorRequest::tripId, &NotRemindAbnormalMonitorRequest::setTripId);
    c.property("type", &NotRemindAbnormalMonitorRequest::type, &NotRemindAbnormalMonitorRequest::setType);
})

ns::Value NotRemindAbnormalMonitorRequest::transformRequestToDic() const {
    // The item type travels as text.
    return ns::Value::dictionary({{"tid", tripId_}, {"itemType", std::to_string(type_)}});
}

std::shared_ptr<BaseResponse> NotRemindAbnormalMonitorRequest::getResponse(const ns::Value& reply) const {
    return NotRemindAbnormalMonitorResponse::createWithData(reply);
}
