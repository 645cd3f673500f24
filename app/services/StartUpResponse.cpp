#include "app/services/StartUpResponse.h"

ZEL_DEFINE_CLASS(StartUpResponse)

void StartUpResponse::initWithData(const ns::Value& reply) {
    BaseResponse::initWithData(reply);
    if (error()) return;
    const ns::Value& pdata = reply["presp"]["pdata"];
    if (pdata.isAbsent())
        setError(ns::Error(errorDomain(), -999));
    else
        startUpModel = StartUpModel::createWithData(pdata);
}
