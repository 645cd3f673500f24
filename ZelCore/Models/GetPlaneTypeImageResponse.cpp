#include "ZelCore/Models/GetPlaneTypeImageResponse.h"

#include "ZelCore/Models/ReplyValues.h"

ZEL_DEFINE_CLASS(GetPlaneTypeImageResponse, [](auto& c) {
    c.property("imageUrl", &GetPlaneTypeImageResponse::imageUrl, &GetPlaneTypeImageResponse::setImageUrl);
})

std::shared_ptr<GetPlaneTypeImageResponse> GetPlaneTypeImageResponse::createWithData(const ns::Value& reply) {
    if (reply.isNil()) return nullptr;
    auto r = create();
    r->initWithData(reply);
    return r;
}

void GetPlaneTypeImageResponse::initWithData(const ns::Value& reply) {
    BaseResponse::initWithData(reply);
    if (error()) return;
    const ns::Value& pdata = reply_values::dataPart(reply);
    if (!pdata.exists()) {
        setError(reply_values::missingDataError());
        return;
    }
    imageUrl_ = pdata["html"].stringValue();
}
