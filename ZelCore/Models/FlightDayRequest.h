#pragma once
// What the lookups of one flight on one day both send: its number and its
// day, each under the name its API gives it. A field that is not set is not
// sent.

#include <optional>
#include <string>
#include <utility>

#include "ZelCore/Models/BaseRequest.h"
#include "ns/Value.h"

class FlightDayRequest : public BaseRequest {
    ZEL_OBJECT(FlightDayRequest, BaseRequest)
public:
    const std::optional<std::string>& flightNo() const { return flightNo_; }
    void setFlightNo(std::optional<std::string> v) { flightNo_ = std::move(v); }
    const std::optional<std::string>& flightDate() const { return flightDate_; }
    void setFlightDate(std::optional<std::string> v) { flightDate_ = std::move(v); }

protected:
    // The parameters: the number under numberKey, the day under dateKey.
    ns::Value params(const char* numberKey, const char* dateKey) const;

private:
    std::optional<std::string> flightNo_;
    std::optional<std::string> flightDate_;
};
