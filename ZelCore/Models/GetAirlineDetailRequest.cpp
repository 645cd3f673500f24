/*
 * Turns the airline code into the call's parameters and hands the reply to
 * GetAirlineDetailResponse.
 */
#include "ZelCore/Models/GetAirlineDetailRequest.h"

#include "ZelCore/Models/GetAirlineDetailResponse.h"

ZEL_DEFINE_CLASS(GetAirlineDetailRequest, [](auto& c) {
    c.property("airlineCode", &GetAirlineDetailRequest::airlineCode, &GetAirlineDetailRequest::setAirlineCode);
})

ns::Value GetAirlineDetailRequest::transformRequestToDic() const {
    ns::Value params = ns::Value::emptyDictionary();
    // The key sent is rcode, not the property's name; an unset code leaves it out, while an empty
    // string is still sent.
    if (airlineCode_) params.set("rcode", *airlineCode_);
    return params;
}

std::shared_ptr<BaseResponse> GetAirlineDetailRequest::getResponse(const ns::Value& reply) const {
    return GetAirlineDetailResponse::createWithData(reply);
}
