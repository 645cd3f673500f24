#pragma once
// The start-up call's request: its parameters are its input dictionary.

#include "ZelCore/Models/BaseRequest.h"

class StartUpRequest : public BaseRequest {
    ZEL_OBJECT(StartUpRequest, BaseRequest)
public:
    std::shared_ptr<BaseResponse> getResponse(const ns::Value& reply) const override;
};
