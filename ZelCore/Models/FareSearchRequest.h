#pragma once
// The route with the time window of the day and one airline, as both fare
// searches (domestic and international) send them.

#include <optional>
#include <string>
#include <utility>

#include "ZelCore/Models/RouteSearchRequest.h"

class FareSearchRequest : public RouteSearchRequest {
    ZEL_OBJECT(FareSearchRequest, RouteSearchRequest)
public:
    const std::optional<std::string>& startTime() const { return startTime_; }
    void setStartTime(std::optional<std::string> v) { startTime_ = std::move(v); }
    const std::optional<std::string>& endTime() const { return endTime_; }
    void setEndTime(std::optional<std::string> v) { endTime_ = std::move(v); }
    const std::optional<std::string>& airlineCode() const { return airlineCode_; }
    void setAirlineCode(std::optional<std::string> v) { airlineCode_ = std::move(v); }

protected:
    // The company that the last login stored, or "" before any.
    static std::string company();

private:
    std::optional<std::string> startTime_;
    std::optional<std::string> endTime_;
    std::optional<std::string> airlineCode_;
};
