#pragma once
// What the searches of a route on one day all send: the departure and
// arrival city codes and the day. A field that is not set is not sent.
// SearchFlightRequest asks for the route's flights; FareSearchRequest adds
// what the fare searches send.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ZelCore/Models/BaseRequest.h"
#include "ns/Value.h"

class RouteSearchRequest : public BaseRequest {
    ZEL_OBJECT(RouteSearchRequest, BaseRequest)
public:
    const std::optional<std::string>& deptCityCode() const { return deptCityCode_; }
    void setDeptCityCode(std::optional<std::string> v) { deptCityCode_ = std::move(v); }
    const std::optional<std::string>& destCityCode() const { return destCityCode_; }
    void setDestCityCode(std::optional<std::string> v) { destCityCode_ = std::move(v); }
    const std::optional<std::string>& flightDate() const { return flightDate_; }
    void setFlightDate(std::optional<std::string> v) { flightDate_ = std::move(v); }

protected:
    // The parameter under key, when the field is set.
    static void setIfPresent(ns::Value& params, std::string_view key, const std::optional<std::string>& value);

private:
    std::optional<std::string> deptCityCode_;
    std::optional<std::string> destCityCode_;
    std::optional<std::string> flightDate_;
};
