/*
 * Passes the service-list reply to GetServiceListResponse and adds no parameters of its own.
 */
#include "ZelCore/Models/GetServiceListRequest.h"

#include "ZelCore/Models/GetServiceListResponse.h"

ZEL_DEFINE_CLASS(GetServiceListRequest)

std::shared_ptr<BaseResponse> GetServiceListRequest::getResponse(const ns::Value& reply) const {
    return GetServiceListResponse::createWithData(reply);
}
