#pragma once
// The tool box's layout ("API_TOOLSBOX_GETCONFIGURE", 363); no parameters.

#include <memory>

#include "ZelCore/Models/BaseRequest.h"
#include "ns/Value.h"

class GetToolsBoxConfigureInfoRequest : public BaseRequest {
    ZEL_OBJECT(GetToolsBoxConfigureInfoRequest, BaseRequest)
public:
    std::shared_ptr<BaseResponse> getResponse(const ns::Value& reply) const override;
};
