#include "ZelCore/Models/GetServiceListResponse.h"

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServiceListLayoutModel.h"

ZEL_DEFINE_CLASS(GetServiceListResponse, [](auto& c) {
    c.property("configureInfoModel", &GetServiceListResponse::configureInfoModel,
               &GetServiceListResponse::setConfigureInfoModel);
})

std::shared_ptr<GetServiceListResponse> GetServiceListResponse::createWithData(const ns::Value& reply) {
    auto r = create();
    r->initWithData(reply);
    return r;
}

void GetServiceListResponse::initWithData(const ns::Value& reply) {
    BaseResponse::initWithData(reply);
    if (error()) return;
    const ns::Value& pdata = reply_values::dataPart(reply);
    if (pdata.exists())
        setConfigureInfoModel(ServiceListLayoutModel::createWithData(pdata));
    else
        setError(reply_values::missingDataError());
}
