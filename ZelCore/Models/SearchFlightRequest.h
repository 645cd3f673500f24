#pragma once
// The flights of a route on one day ("API_FLIGHTSTATUS_SEARCHBYAREA", 64); flightDate as "yyyyMMdd".
// A field that is not set is not sent.

#include <memory>
#include <optional>
#include <string>

#include "ZelCore/Models/BaseRequest.h"
#include "ns/Value.h"

class SearchFlightRequest : public BaseRequest {
    ZEL_OBJECT(SearchFlightRequest, BaseRequest)
public:
    ns::Value transformRequestToDic() const override;
    std::shared_ptr<BaseResponse> getResponse(const ns::Value& reply) const override;

    const std::optional<std::string>& deptCityCode() const { return deptCityCode_; }
    void setDeptCityCode(std::optional<std::string> v) { deptCityCode_ = std::move(v); }
    const std::optional<std::string>& destCityCode() const { return destCityCode_; }
    void setDestCityCode(std::optional<std::string> v) { destCityCode_ = std::move(v); }
    const std::optional<std::string>& flightDate() const { return flightDate_; }
    void setFlightDate(std::optional<std::string> v) { flightDate_ = std::move(v); }

private:
    std::optional<std::string> deptCityCode_;
    std::optional<std::string> destCityCode_;
    std::optional<std::string> flightDate_;
};
