#pragma once
// Reply of the stop-over look-up. Its users read the stops from the reply
// dictionary; the record only tells a reply without "pdata" (error -999).

#include <memory>

#include "ZelCore/Models/BaseResponse.h"
#include "ns/Value.h"

class GetStopDetailInfoResponse : public BaseResponse {
    ZEL_OBJECT(GetStopDetailInfoResponse, BaseResponse)
public:
    static std::shared_ptr<GetStopDetailInfoResponse> createWithData(const ns::Value& reply);
    void initWithData(const ns::Value& reply) override;
};
