/*
 * Declares a request with one optional parameter, which transformRequestToDic writes out and
 * getResponse does not need.
 */
#pragma once
// The details of one airline ("API_AIRLINE_GETDETAIL", 125).

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "ZelCore/Models/BaseRequest.h"
#include "ns/Value.h"

class GetAirlineDetailRequest : public BaseRequest {
    ZEL_OBJECT(GetAirlineDetailRequest, BaseRequest)
public:
    ns::Value transformRequestToDic() const override;
    std::shared_ptr<BaseResponse> getResponse(const ns::Value& reply) const override;

    const std::optional<std::string>& airlineCode() const { return airlineCode_; }
    void setAirlineCode(std::optional<std::string> v) { airlineCode_ = std::move(v); }

private:
    // nullopt means not set and gives an empty parameter dictionary; an empty string counts as
    // set.
    std::optional<std::string> airlineCode_;
};
