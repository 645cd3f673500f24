#include "ZelCore/Models/GetStopDetailInfoRequest.h"

#include "ZelCore/Models/GetStopDetailInfoResponse.h"

ZEL_DEFINE_CLASS(GetStopDetailInfoRequest, [](auto& c) {
    c.property("flightNo", &GetStopDetailInfoRequest::flightNo, &GetStopDetailInfoRequest::setFlightNo);
    c.property("flightDate", &GetStopDetailInfoRequest::flightDate, &GetStopDetailInfoRequest::setFlightDate);
})

ns::Value GetStopDetailInfoRequest::transformRequestToDic() const {
    ns::Value params = ns::Value::emptyDictionary();
    if (flightNo_) params.set("flyno", *flightNo_);
    if (flightDate_) params.set("flydate", *flightDate_);
    return params;
}

std::shared_ptr<BaseResponse> GetStopDetailInfoRequest::getResponse(const ns::Value& reply) const {
    return GetStopDetailInfoResponse::createWithData(reply);
}
