#pragma once
// The domestic fare search ("API_TICKETSEARCH_SEARCH", 79).

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "ZelCore/Models/BaseRequest.h"
#include "ns/Value.h"

class SearchTicketRequest : public BaseRequest {
    ZEL_OBJECT(SearchTicketRequest, BaseRequest)
public:
    // The server's word for a sort order 0-4; nullopt for any other value.
    static std::optional<std::string> sortWord(long sortIndex);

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
    long pageIndex() const { return pageIndex_; }
    void setPageIndex(long v) { pageIndex_ = v; }
    long sortIndex() const { return sortIndex_; }
    void setSortIndex(long v) { sortIndex_ = v; }

private:
    std::optional<std::string> deptCityCode_;
    std::optional<std::string> destCityCode_;
    std::optional<std::string> flightDate_;
    std::optional<std::string> startTime_;
    std::optional<std::string> endTime_;
    std::optional<std::string> airlineCode_;
    long pageIndex_ = 0;
    long sortIndex_ = 0;
};
