#pragma once
// The position reports of the radar map: one sample (time, where), the
// newest sample accepted per flight, and the position record nothing makes.

#include <cstdint>
#include <memory>
#include <string>

#include "cl/Location.h"
#include "ns/Object.h"
#include "ns/Value.h"

// A latitude or longitude of a reply: a number, or the text "nan" (any case)
// for a report without a position, read as not-a-number.
double flightPosDegrees(const ns::Value& value);

class FlightPosInfo : public ns::Object {
    ZEL_OBJECT(FlightPosInfo, ns::Object)
public:
    static std::shared_ptr<FlightPosInfo> flightPosInfo() { return create(); }
    // "time" (ms), "latitude", "longitude"; a missing key gives 0.
    static std::shared_ptr<FlightPosInfo> flightPosInfoWithDict(const ns::Value& dict);
    void copyInfo(const FlightPosInfo& other);
    cl::LocationCoordinate2D coordinate() const { return {latitude, longitude}; }

    std::int64_t time = 0;
    double latitude = 0;
    double longitude = 0;
};
using FlightPosInfoPtr = std::shared_ptr<FlightPosInfo>;

class PlanPosInfo : public ns::Object {
    ZEL_OBJECT(PlanPosInfo, ns::Object)
public:
    static std::shared_ptr<PlanPosInfo> planPosInfo() { return create(); }
    static std::shared_ptr<PlanPosInfo> planPosInfoWithDict(const ns::Value& dict);
    void updateTime(std::int64_t t, double lat, double lon, bool sub);
    void updateWithDict(const ns::Value& dict, bool sub);

    std::int64_t time = 0;
    double latitude = 0;
    double longitude = 0;
    bool isSub = false;
};
using PlanPosInfoPtr = std::shared_ptr<PlanPosInfo>;

class FlightPosition : public ns::Object {
    ZEL_OBJECT(FlightPosition, ns::Object)
public:
    std::string height, longitude, latitude, speed, direction;
    std::int64_t time = 0;
};
