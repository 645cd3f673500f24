#pragma once
// One flight as a subscription speaks of it; equal when number and date are.

#include <optional>
#include <string>

#include "ns/Object.h"

class SubscribeFlightInfo : public ns::Object {
    ZEL_OBJECT(SubscribeFlightInfo, ns::Object)
public:
    std::optional<std::string> airline, flightNo, flightDate, depTime, arrTime, depCity, arrCity, depTerm, arrTerm,
        recvrole;
    bool isEqual(const SubscribeFlightInfo& other) const {
        return flightNo == other.flightNo && flightDate == other.flightDate;
    }
};
