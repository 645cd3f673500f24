/*
 * Reads the points of a reply into samples and keeps the newest one accepted per flight, whose
 * time decides which later samples count as new.
 */
#include "app/flightmap/FlightPosInfo.h"

#include <cmath>
#include <strings.h>

ZEL_DEFINE_CLASS(FlightPosInfo, [](auto& c) {
    using S = FlightPosInfo;
    c.field("time", &S::time);
    c.field("latitude", &S::latitude);
    c.field("longitude", &S::longitude);
})
ZEL_DEFINE_CLASS(PlanPosInfo)
ZEL_DEFINE_CLASS(FlightPosition)

double flightPosDegrees(const ns::Value& value) {
    // Not-a-number is unequal even to itself, so callers have to test the result with isnan and
    // not with a comparison.
    if (value.isString() && strcasecmp(value.asString().c_str(), "nan") == 0) return std::nan("");
    return value.doubleValue();
}

std::shared_ptr<FlightPosInfo> FlightPosInfo::flightPosInfoWithDict(const ns::Value& dict) {
    auto p = create();
    p->time = dict["time"].longLongValue();
    p->latitude = flightPosDegrees(dict["latitude"]);
    p->longitude = flightPosDegrees(dict["longitude"]);
    return p;
}

void FlightPosInfo::copyInfo(const FlightPosInfo& other) {
    time = other.time;
    latitude = other.latitude;
    longitude = other.longitude;
}

std::shared_ptr<PlanPosInfo> PlanPosInfo::planPosInfoWithDict(const ns::Value& dict) {
    auto p = create();
    p->updateWithDict(dict, false);
    return p;
}

// Overwrites without comparing times. The caller must make sure that t is newer, as
// getFlightToUpdate() does by passing only samples later than the record.
void PlanPosInfo::updateTime(std::int64_t t, double lat, double lon, bool sub) {
    time = t;
    latitude = lat;
    longitude = lon;
    isSub = sub;
}

void PlanPosInfo::updateWithDict(const ns::Value& dict, bool sub) {
    updateTime(dict["time"].longLongValue(), flightPosDegrees(dict["latitude"]), flightPosDegrees(dict["longitude"]),
               sub);
}
