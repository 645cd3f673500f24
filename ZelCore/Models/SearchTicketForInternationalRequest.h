#pragma once
// The international fare search ("API_TICKETSEARCH_SEARCH_INTER", 84).

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "ZelCore/Models/BaseRequest.h"
#include "ns/Value.h"

class SearchTicketForInternationalRequest : public BaseRequest {
    ZEL_OBJECT(SearchTicketForInternationalRequest, BaseRequest)
public:
    ns::Value transformRequestToDic() const override;
    std::shared_ptr<BaseResponse> getResponse(const ns::Value& reply) const override;

    const std::optional<std::string>& deptCityCode() const { return deptCityCode_; }
    void setDeptCityCode(std::optional<std::string> v) { deptCityCode_ = std::move(v); }
    const std::optional<std::string>& destCityCode() const { return destCityCode_; }
    void setDestCityCode(std::optional<std::string> v) { destCityCode_ = std::move(v); }
    const std::optional<std::string>& flightDate() const { return flightDate_; }
    void setFlightDate(std::optional<std::string> v) { flightDate_ = std::move(v); }
    const std::optional<std::string>& startTime() const { return startTime_; }
    void setStartTime(std::optional<std::string> v) { startTime_ = std::move(v); }
    const std::optional<std::string>& endTime() const { return endTime_; }
    void setEndTime(std::optional<std::string> v) { endTime_ = std::move(v); }
    const std::optional<std::string>& airlineCode() const { return airlineCode_; }
    void setAirlineCode(std::optional<std::string> v) { airlineCode_ = std::move(v); }

private:
    std::optional<std::string> deptCityCode_;
    std::optional<std::string> destCityCode_;
    std::optional<std::string> flightDate_;
    std::optional<std::string> startTime_;
    std::optional<std::string> endTime_;
    std::optional<std::string> airlineCode_;
};
