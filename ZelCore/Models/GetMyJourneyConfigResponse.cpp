/*
 * Builds the journey summary record by parsing the reply's data part into a MyJourneyConfigModel.
 */
#include "ZelCore/Models/GetMyJourneyConfigResponse.h"

#include "ZelCore/Models/MyJourneyConfigModel.h"

ZEL_DEFINE_CLASS(GetMyJourneyConfigResponse, [](auto& c) {
    c.property("myJourneyConfigModel", &GetMyJourneyConfigResponse::myJourneyConfigModel,
               &GetMyJourneyConfigResponse::setMyJourneyConfigModel);
})

std::shared_ptr<GetMyJourneyConfigResponse> GetMyJourneyConfigResponse::createWithData(const ns::Value& reply) {
    // Only a nil reply gives no record; one that merely lacks its data part gives a record whose
    // model is null.
    if (reply.isNil()) return nullptr;
    auto r = create();
    r->initWithData(reply);
    return r;
}

void GetMyJourneyConfigResponse::initWithData(const ns::Value& reply) {
    if (const ns::Value* pdata = initWithDataPart(reply))
        setMyJourneyConfigModel(MyJourneyConfigModel::createWithData(*pdata));
}
