/*
 * Hands the synchronisation reply to GetMyJourneyConfigResponse, so a nil reply comes back as
 * nullptr.
 */
#include "ZelCore/Models/GetMyJourneyConfigRequest.h"

#include "ZelCore/Models/GetMyJourneyConfigResponse.h"

ZEL_DEFINE_CLASS(GetMyJourneyConfigRequest)

std::shared_ptr<BaseResponse> GetMyJourneyConfigRequest::getResponse(const ns::Value& reply) const {
    return GetMyJourneyConfigResponse::createWithData(reply);
}
