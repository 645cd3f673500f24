/*
 * Builds the seat-map record by taking one string, the image address, from the reply's data part.
 */
#include "ZelCore/Models/GetPlaneTypeImageResponse.h"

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
    const ns::Value* data = initWithDataPart(reply);
    // imageUrl keeps its earlier value here, which is an empty string in a new record.
    if (!data) return;
    const ns::Value& pdata = *data;
    imageUrl_ = pdata["html"].stringValue();
}
