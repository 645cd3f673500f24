#pragma once
// The seat-map image of an aircraft type ("API_AIRLINE_SEATIMAGE", 128).
// A field that is not set is not sent.

#include <memory>
#include <optional>
#include <string>

#include "ZelCore/Models/BaseRequest.h"
#include "ns/Value.h"

class GetPlaneTypeImageRequest : public BaseRequest {
    ZEL_OBJECT(GetPlaneTypeImageRequest, BaseRequest)
public:
    ns::Value transformRequestToDic() const override;
    std::shared_ptr<BaseResponse> getResponse(const ns::Value& reply) const override;

    const std::optional<std::string>& airlineCode() const { return airlineCode_; }
    void setAirlineCode(std::optional<std::string> v) { airlineCode_ = std::move(v); }
    const std::optional<std::string>& planeType() const { return planeType_; }
    void setPlaneType(std::optional<std::string> v) { planeType_ = std::move(v); }

private:
    std::optional<std::string> airlineCode_;
    std::optional<std::string> planeType_;
};
