/*
 * Builds the tool-box response from a reply; the request registers no properties of its own.
 */
#include "ZelCore/Models/GetToolsBoxConfigureInfoRequest.h"

#include "ZelCore/Models/GetToolsBoxConfigureResponse.h"

ZEL_DEFINE_CLASS(GetToolsBoxConfigureInfoRequest)

std::shared_ptr<BaseResponse> GetToolsBoxConfigureInfoRequest::getResponse(const ns::Value& reply) const {
    return GetToolsBoxConfigureResponse::createWithData(reply);
}
