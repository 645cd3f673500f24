#include "ZelCore/Models/SearchFlightByNoRequest.h"

#include "ZelCore/Models/SearchFlightByNoResponse.h"

ZEL_DEFINE_CLASS(SearchFlightByNoRequest, [](auto& c) {
    c.property("flightNo", &SearchFlightByNoRequest::flightNo, &SearchFlightByNoRequest::setFlightNo);
    c.property("flightDate", &SearchFlightByNoRequest::flightDate, &SearchFlightByNoRequest::setFlightDate);
})

ns::Value SearchFlightByNoRequest::transformRequestToDic() const {
    ns::Value params = ns::Value::emptyDictionary();
    if (flightNo_) params.set("flightNo", *flightNo_);
    if (flightDate_) params.set("deptFlightDate", *flightDate_);
    return params;
}

std::shared_ptr<BaseResponse> SearchFlightByNoRequest::getResponse(const ns::Value& reply) const {
    return SearchFlightByNoResponse::createWithData(reply);
}
