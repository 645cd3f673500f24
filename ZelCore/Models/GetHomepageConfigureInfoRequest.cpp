/*
 * Passes the home configuration reply to GetHomePageConfigureResponse for parsing; the class
 * registers no properties of its own.
 */
#include "ZelCore/Models/GetHomepageConfigureInfoRequest.h"

#include "ZelCore/Models/GetHomePageConfigureResponse.h"

ZEL_DEFINE_CLASS(GetHomepageConfigureInfoRequest)

std::shared_ptr<BaseResponse> GetHomepageConfigureInfoRequest::getResponse(const ns::Value& reply) const {
    return GetHomePageConfigureResponse::createWithData(reply);
}
