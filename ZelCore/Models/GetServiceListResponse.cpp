/*
 * Builds the service-list record by parsing the reply's data part into a ServiceListLayoutModel.
 */
#include "ZelCore/Models/GetServiceListResponse.h"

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
    // The model is created only when a data part exists; otherwise the pointer keeps its value,
    // null in a new record.
    if (const ns::Value* pdata = initWithDataPart(reply))
        setConfigureInfoModel(ServiceListLayoutModel::createWithData(*pdata));
}
