#pragma once
// The home page's layout ("API_HOMEPAGE_GETCONFIGURE", 224); no parameters.

#include <memory>

#include "ZelCore/Models/BaseRequest.h"
#include "ns/Value.h"

class GetHomepageConfigureInfoRequest : public BaseRequest {
    ZEL_OBJECT(GetHomepageConfigureInfoRequest, BaseRequest)
public:
    std::shared_ptr<BaseResponse> getResponse(const ns::Value& reply) const override;
};
