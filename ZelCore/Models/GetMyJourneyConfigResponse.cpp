#include "ZelCore/Models/GetMyJourneyConfigResponse.h"

#include "ZelCore/Models/MyJourneyConfigModel.h"
#include "ZelCore/Models/ReplyValues.h"

ZEL_DEFINE_CLASS(GetMyJourneyConfigResponse, [](auto& c) {
    c.property("myJourneyConfigModel", &GetMyJourneyConfigResponse::myJourneyConfigModel,
               &GetMyJourneyConfigResponse::setMyJourneyConfigModel);
})

std::shared_ptr<GetMyJourneyConfigResponse> GetMyJourneyConfigResponse::createWithData(const ns::Value& reply) {
    if (reply.isNil()) return nullptr;
    auto r = create();
    r->initWithData(reply);
    return r;
}

void GetMyJourneyConfigResponse::initWithData(const ns::Value& reply) {
    BaseResponse::initWithData(reply);
    if (error()) return;
    const ns::Value& pdata = reply_values::dataPart(reply);
    if (pdata.exists())
        setMyJourneyConfigModel(MyJourneyConfigModel::createWithData(pdata));
    else
        setError(reply_values::missingDataError());
}
