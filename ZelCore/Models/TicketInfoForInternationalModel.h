/*
 * Keeps a route as a list of TicketInfoModel, the record that domestic fares use too, so a leg is
 * read through the same getters.
 */
#pragma once
// One international route: its legs, in reply order.

#include <memory>
#include <utility>
#include <vector>

#include "ZelCore/Models/BaseModel.h"
#include "ns/Value.h"

class TicketInfoModel;

class TicketInfoForInternationalModel : public BaseModel {
    ZEL_OBJECT(TicketInfoForInternationalModel, BaseModel)
public:
    static std::shared_ptr<TicketInfoForInternationalModel> createWithData(const ns::Value& data);
    // Replaces the whole list of legs; a second call does not add to the first.
    virtual void initWithData(const ns::Value& data);

    const std::vector<std::shared_ptr<TicketInfoModel>>& legInfos() const { return legInfos_; }
    void setLegInfos(std::vector<std::shared_ptr<TicketInfoModel>> v) { legInfos_ = std::move(v); }

private:
    std::vector<std::shared_ptr<TicketInfoModel>> legInfos_;
};
