#pragma once
// The start-up reply: the error of the envelope, or the data part as a
// StartUpModel (a reply without "pdata" is error -999).

#include <memory>

#include "ZelCore/Models/BaseResponse.h"
#include "app/services/StartUpModel.h"

class StartUpResponse : public BaseResponse {
    ZEL_OBJECT(StartUpResponse, BaseResponse)
public:
    void initWithData(const ns::Value& reply) override;

    std::shared_ptr<StartUpModel> startUpModel;
};
