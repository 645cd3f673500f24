#pragma once
// Reply of the airline details: the whole data part, for the airline details
// page, and the airline's name.

#include <memory>
#include <utility>

#include "ZelCore/Models/BaseResponse.h"
#include "ns/Value.h"

class GetAirlineDetailResponse : public BaseResponse {
    ZEL_OBJECT(GetAirlineDetailResponse, BaseResponse)
public:
    static std::shared_ptr<GetAirlineDetailResponse> createWithData(const ns::Value& reply);
    void initWithData(const ns::Value& reply) override;

    const ns::Value& airlineList() const { return airlineList_; }
    void setAirlineList(ns::Value v) { airlineList_ = std::move(v); }
    const ns::Value& title() const { return title_; }
    void setTitle(ns::Value v) { title_ = std::move(v); }

private:
    ns::Value airlineList_;
    ns::Value title_;
};
