#include "ZelCore/Models/GetHomePageConfigureResponse.h"

#include "ZelCore/Models/HomepageConfigureInfoModel.h"
#include "ZelCore/Models/ReplyValues.h"

ZEL_DEFINE_CLASS(GetHomePageConfigureResponse, [](auto& c) {
    c.property("homepageConfigureInfoModel", &GetHomePageConfigureResponse::homepageConfigureInfoModel,
               &GetHomePageConfigureResponse::setHomepageConfigureInfoModel);
})

std::shared_ptr<GetHomePageConfigureResponse> GetHomePageConfigureResponse::createWithData(const ns::Value& reply) {
    auto r = create();
    r->initWithData(reply);
    return r;
}

std::shared_ptr<GetHomePageConfigureResponse> GetHomePageConfigureResponse::getDefaultResponse(long type) {
    auto r = create();
    r->setHomepageConfigureInfoModel(HomepageConfigureInfoModel::createDefaultConfigureInfoModelWithType(type));
    return r;
}

void GetHomePageConfigureResponse::initWithData(const ns::Value& reply) {
    BaseResponse::initWithData(reply);
    if (error()) return;
    const ns::Value& pdata = reply_values::dataPart(reply);
    if (pdata.exists())
        setHomepageConfigureInfoModel(HomepageConfigureInfoModel::createWithData(pdata));
    else
        setError(reply_values::missingDataError());
}
