#include "ZelCore/Models/SearchFlightRequest.h"

#include "ZelCore/Models/SearchFlightResponse.h"

ZEL_DEFINE_CLASS(SearchFlightRequest, [](auto& c) {
    c.property("deptCityCode", &SearchFlightRequest::deptCityCode, &SearchFlightRequest::setDeptCityCode);
    c.property("destCityCode", &SearchFlightRequest::destCityCode, &SearchFlightRequest::setDestCityCode);
    c.property("flightDate", &SearchFlightRequest::flightDate, &SearchFlightRequest::setFlightDate);
})

ns::Value SearchFlightRequest::transformRequestToDic() const {
    ns::Value params = ns::Value::emptyDictionary();
    if (deptCityCode_) params.set("rstartcity", *deptCityCode_);
    if (destCityCode_) params.set("rendcity", *destCityCode_);
    if (flightDate_) params.set("rdate", *flightDate_);
    return params;
}

std::shared_ptr<BaseResponse> SearchFlightRequest::getResponse(const ns::Value& reply) const {
    return SearchFlightResponse::createWithData(reply);
}
