#pragma once
// The journey-list synchronisation ("API_MYJOURNEYNEW_SYNC"). It declares no
// fields: the journey list sets its parameters as inputData.

#include <memory>

#include "ZelCore/Models/BaseRequest.h"
#include "ns/Value.h"

class GetMyJourneyConfigRequest : public BaseRequest {
    ZEL_OBJECT(GetMyJourneyConfigRequest, BaseRequest)
public:
    std::shared_ptr<BaseResponse> getResponse(const ns::Value& reply) const override;
};
