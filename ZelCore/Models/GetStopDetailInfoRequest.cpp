/*
 * Has the inherited params() build the dictionary under the keys flyno and flydate, and passes the
 * reply to GetStopDetailInfoResponse.
 */
#include "ZelCore/Models/GetStopDetailInfoRequest.h"

#include "ZelCore/Models/GetStopDetailInfoResponse.h"

ZEL_DEFINE_CLASS(GetStopDetailInfoRequest)

ns::Value GetStopDetailInfoRequest::transformRequestToDic() const {
    return params("flyno", "flydate");
}

std::shared_ptr<BaseResponse> GetStopDetailInfoRequest::getResponse(const ns::Value& reply) const {
    return GetStopDetailInfoResponse::createWithData(reply);
}
