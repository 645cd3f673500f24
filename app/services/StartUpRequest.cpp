/*
 * Ties the start-up call to its reply type, so replies become StartUpResponse objects.
 */
#include "app/services/StartUpRequest.h"

#include "app/services/StartUpResponse.h"

ZEL_DEFINE_CLASS(StartUpRequest)

std::shared_ptr<BaseResponse> StartUpRequest::getResponse(const ns::Value& reply) const {
    return BaseResponse::createWithData<StartUpResponse>(reply);
}
