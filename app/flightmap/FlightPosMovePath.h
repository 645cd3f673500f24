#pragma once
// One leg of a plane's path between two position reports, its value form and
// the object and queue forms the batch loader works with.

#include <memory>
#include <string>
#include <vector>

#include "cl/Location.h"
#include "ns/Object.h"
#include "ns/Value.h"

// Five doubles in this order: from, to, duration (seconds).
struct FlightPosMovePathSegment {
    cl::LocationCoordinate2D from;
    cl::LocationCoordinate2D to;
    double duration = 0;
};

FlightPosMovePathSegment FlightPosMovePathSegmentMake(double fromLatitude, double fromLongitude, double toLatitude,
                                                      double toLongitude, double duration);
// All five fields are 0: there is no leg.
bool FlightPosMovePathSegmentIsZero(const FlightPosMovePathSegment& segment);
// pi/2 - atan2(dlat, dlon): 0 north, pi/2 east, pi south, -pi/2 west (degrees
// taken as plane coordinates).
float FlightPosMovePathSegmentAngle(const FlightPosMovePathSegment& segment);

// NSValue(FlightPosMovePathSegment): boxes as raw bytes, so equal bytes are equal values.
namespace NSValueFlightPosMovePathSegment {
ns::Value valueWithFlightPosMovePathSegment(const FlightPosMovePathSegment& segment);
// The zero segment for anything that is not such a box.
FlightPosMovePathSegment FlightPosMovePathSegmentValue(const ns::Value& value);
ns::Value valueWithCLLocationCoordinate2D(cl::LocationCoordinate2D coordinate);
cl::LocationCoordinate2D CLLocationCoordinate2DValue(const ns::Value& value);
}  // namespace NSValueFlightPosMovePathSegment

class FlightPosMoveSegment : public ns::Object {
    ZEL_OBJECT(FlightPosMoveSegment, ns::Object)
public:
    static std::shared_ptr<FlightPosMoveSegment> flightPosMoveSegmentWithFrom(cl::LocationCoordinate2D from,
                                                                              cl::LocationCoordinate2D to,
                                                                              double duration);
    cl::LocationCoordinate2D from;
    cl::LocationCoordinate2D to;
    double duration = 0;
};

// A queue of boxed segments.
class FlightPosMovePath : public ns::Object {
    ZEL_OBJECT(FlightPosMovePath, ns::Object)
public:
    bool isEmpty() const { return mutableSegments.empty(); }
    FlightPosMovePathSegment firstSegment() const;
    FlightPosMovePathSegment popSegment();
    // Appended unless an equal one is queued already.
    bool addSegment(const ns::Value& boxed);
    void addSegments(const ns::Array& boxed);
    void clearPath() { mutableSegments.clear(); }
    std::string description() const override;

    ns::Array mutableSegments;
    ns::Array mutablePathPos;  // never used
};
