#include "app/services/StartUpResponse.h"

#include "ZelCore/Models/ReplyValues.h"

ZEL_DEFINE_CLASS(StartUpResponse)

void StartUpResponse::initWithData(const ns::Value& reply) {
    BaseResponse::initWithData(reply);
    if (error()) return;
    const ns::Value& pdata = reply_values::dataPart(reply);
    if (pdata.isAbsent())
        setError(ns::Error(errorDomain(), -999));
    else
        startUpModel = StartUpModel::createWithData(pdata);
}
