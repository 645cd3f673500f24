/*
 * Runs the inherited reply handling and keeps nothing further, so the returned pointer to the data
 * part is ignored.
 */
#include "ZelCore/Models/GetStopDetailInfoResponse.h"

ZEL_DEFINE_CLASS(GetStopDetailInfoResponse)

std::shared_ptr<GetStopDetailInfoResponse> GetStopDetailInfoResponse::createWithData(const ns::Value& reply) {
    auto r = create();
    r->initWithData(reply);
    return r;
}

void GetStopDetailInfoResponse::initWithData(const ns::Value& reply) { initWithDataPart(reply); }
