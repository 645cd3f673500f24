#pragma once
// One flight on the radar map and its queue of samples still to be flown;
// the first queued sample is the start of the next leg.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/flightmap/FlightPosInfo.h"
#include "app/flightmap/FlightPosMovePath.h"

class FlightInfo : public ns::Object {
    ZEL_OBJECT(FlightInfo, ns::Object)
public:
    // Fewer than two samples: no leg to fly.
    bool isEmpty() const { return planePositionList.size() < 2; }
    // The leg from the first to the second sample (the zero segment when
    // empty); the first sample becomes curPosInfo and leaves the queue.
    FlightPosMovePathSegment popSegment();
    std::int64_t curentPosTime() const { return curPosInfo ? curPosInfo->time : 0; }

    FlightPosInfoPtr curPosInfo;
    std::string flightNo;
    std::string equipnumber;
    std::string deptCityCode;
    std::string destCityCode;
    bool isSub = false;
    std::vector<FlightPosInfoPtr> planePositionList;
    std::vector<std::shared_ptr<FlightPosMoveSegment>> flySegementList;
};
using FlightInfoPtr = std::shared_ptr<FlightInfo>;
