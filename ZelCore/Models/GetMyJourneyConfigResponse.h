#pragma once
// Reply of the journey-list synchronisation: the summary, or an error (-999 when
// the reply has no data part).

#include <memory>
#include <utility>

#include "ZelCore/Models/BaseResponse.h"
#include "ns/Value.h"

class MyJourneyConfigModel;

class GetMyJourneyConfigResponse : public BaseResponse {
    ZEL_OBJECT(GetMyJourneyConfigResponse, BaseResponse)
public:
    // nullptr for a nil reply.
    static std::shared_ptr<GetMyJourneyConfigResponse> createWithData(const ns::Value& reply);
    void initWithData(const ns::Value& reply) override;

    const std::shared_ptr<MyJourneyConfigModel>& myJourneyConfigModel() const { return myJourneyConfigModel_; }
    void setMyJourneyConfigModel(std::shared_ptr<MyJourneyConfigModel> v) { myJourneyConfigModel_ = std::move(v); }

private:
    std::shared_ptr<MyJourneyConfigModel> myJourneyConfigModel_;
};
