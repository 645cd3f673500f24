#include "ZelCore/Models/GetStopDetailInfoResponse.h"

#include "ZelCore/Models/ReplyValues.h"

ZEL_DEFINE_CLASS(GetStopDetailInfoResponse)

std::shared_ptr<GetStopDetailInfoResponse> GetStopDetailInfoResponse::createWithData(const ns::Value& reply) {
    auto r = create();
    r->initWithData(reply);
    return r;
}

void GetStopDetailInfoResponse::initWithData(const ns::Value& reply) {
    BaseResponse::initWithData(reply);
    if (error()) return;
    if (!reply_values::dataPart(reply).exists()) setError(reply_values::missingDataError());
}
