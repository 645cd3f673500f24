/*
 * Maps the inherited route fields to this search's own parameter names and reads the reply into a
 * SearchFlightResponse.
 */
#include "ZelCore/Models/SearchFlightRequest.h"

#include "ZelCore/Models/SearchFlightResponse.h"

ZEL_DEFINE_CLASS(SearchFlightRequest)

ns::Value SearchFlightRequest::transformRequestToDic() const {
    // Starting from an empty dictionary means a request with no field set still yields a
    // dictionary.
    ns::Value params = ns::Value::emptyDictionary();
    setIfPresent(params, "rstartcity", deptCityCode());
    setIfPresent(params, "rendcity", destCityCode());
    setIfPresent(params, "rdate", flightDate());
    return params;
}

std::shared_ptr<BaseResponse> SearchFlightRequest::getResponse(const ns::Value& reply) const {
    return SearchFlightResponse::createWithData(reply);
}
