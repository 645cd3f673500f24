/*
 * Writes the fields that are set into the parameter dictionary and has GetPlaneTypeImageResponse
 * parse the reply.
 */
#include "ZelCore/Models/GetPlaneTypeImageRequest.h"

#include "ZelCore/Models/GetPlaneTypeImageResponse.h"

ZEL_DEFINE_CLASS(GetPlaneTypeImageRequest, [](auto& c) {
    c.property("airlineCode", &GetPlaneTypeImageRequest::airlineCode, &GetPlaneTypeImageRequest::setAirlineCode);
    c.property("planeType", &GetPlaneTypeImageRequest::planeType, &GetPlaneTypeImageRequest::setPlaneType);
})

ns::Value GetPlaneTypeImageRequest::transformRequestToDic() const {
    ns::Value params = ns::Value::emptyDictionary();
    // The keys sent differ from the property names: airlineCode goes out as airline and planeType
    // as type. Each is tested alone, so one can be sent without the other.
    if (airlineCode_) params.set("airline", *airlineCode_);
    if (planeType_) params.set("type", *planeType_);
    return params;
}

std::shared_ptr<BaseResponse> GetPlaneTypeImageRequest::getResponse(const ns::Value& reply) const {
    return GetPlaneTypeImageResponse::createWithData(reply);
}
