/*
 * Fills one model field from either of two sources: the data part of a reply, or a default model
 * chosen by type.
 */
#include "ZelCore/Models/GetHomePageConfigureResponse.h"

#include "ZelCore/Models/HomepageConfigureInfoModel.h"

ZEL_DEFINE_CLASS(GetHomePageConfigureResponse, [](auto& c) {
    c.property("homepageConfigureInfoModel", &GetHomePageConfigureResponse::homepageConfigureInfoModel,
               &GetHomePageConfigureResponse::setHomepageConfigureInfoModel);
})

std::shared_ptr<GetHomePageConfigureResponse> GetHomePageConfigureResponse::createWithData(const ns::Value& reply) {
    auto r = create();
    r->initWithData(reply);
    return r;
}

// Bypasses initWithData, since there is no reply to parse and so no missing data part to report.
std::shared_ptr<GetHomePageConfigureResponse> GetHomePageConfigureResponse::getDefaultResponse(long type) {
    auto r = create();
    r->setHomepageConfigureInfoModel(HomepageConfigureInfoModel::createDefaultConfigureInfoModelWithType(type));
    return r;
}

void GetHomePageConfigureResponse::initWithData(const ns::Value& reply) {
    // Without a data part the model pointer is left as it was, null in a new record, so users must
    // check it.
    if (const ns::Value* pdata = initWithDataPart(reply))
        setHomepageConfigureInfoModel(HomepageConfigureInfoModel::createWithData(*pdata));
}
