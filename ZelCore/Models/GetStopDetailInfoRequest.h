#pragma once
// The stop-over details of a flight ("API_TICKETSEARCH_GETSTOP_DETAIL", 85).
// A field that is not set is not sent.

#include <memory>
#include <optional>
#include <string>

#include "ZelCore/Models/BaseRequest.h"
#include "ns/Value.h"

class GetStopDetailInfoRequest : public BaseRequest {
    ZEL_OBJECT(GetStopDetailInfoRequest, BaseRequest)
public:
    ns::Value transformRequestToDic() const override;
    std::shared_ptr<BaseResponse> getResponse(const ns::Value& reply) const override;

    const std::optional<std::string>& flightNo() const { return flightNo_; }
    void setFlightNo(std::optional<std::string> v) { flightNo_ = std::move(v); }
    const std::optional<std::string>& flightDate() const { return flightDate_; }
    void setFlightDate(std::optional<std::string> v) { flightDate_ = std::move(v); }

private:
    std::optional<std::string> flightNo_;
    std::optional<std::string> flightDate_;
};
