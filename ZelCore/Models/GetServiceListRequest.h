#pragma once
// The service list ("API_GETSERVICERULER", 225); its screen sets the parameters
// as inputData ({"templatePM": the page input as JSON text}).

#include <memory>

#include "ZelCore/Models/BaseRequest.h"
#include "ns/Value.h"

class GetServiceListRequest : public BaseRequest {
    ZEL_OBJECT(GetServiceListRequest, BaseRequest)
public:
    std::shared_ptr<BaseResponse> getResponse(const ns::Value& reply) const override;
};
