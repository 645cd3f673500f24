/*
 * Names "flightNo" and "deptFlightDate" to the inherited params helper, and reads the reply into a
 * SearchFlightByNoResponse.
 */
#include "ZelCore/Models/SearchFlightByNoRequest.h"

#include "ZelCore/Models/SearchFlightByNoResponse.h"

ZEL_DEFINE_CLASS(SearchFlightByNoRequest)

ns::Value SearchFlightByNoRequest::transformRequestToDic() const {
    return params("flightNo", "deptFlightDate");
}

std::shared_ptr<BaseResponse> SearchFlightByNoRequest::getResponse(const ns::Value& reply) const {
    return SearchFlightByNoResponse::createWithData(reply);
}
