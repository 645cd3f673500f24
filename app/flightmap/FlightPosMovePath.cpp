/*
 * Builds path legs, computes their heading and keeps them in a first-in, first-out queue. The
 * queue holds each leg as a boxed block of raw bytes, so legs are boxed on the way in and unboxed
 * when read or popped. An all-zero leg stands for "none" throughout, which lets callers do without
 * a separate error result.
 */
#include "app/flightmap/FlightPosMovePath.h"

#include <cmath>
#include <cstring>

#include "ns/StringFormat.h"

ZEL_DEFINE_CLASS(FlightPosMoveSegment)
ZEL_DEFINE_CLASS(FlightPosMovePath)

FlightPosMovePathSegment FlightPosMovePathSegmentMake(double fromLatitude, double fromLongitude, double toLatitude,
                                                      double toLongitude, double duration) {
    return {{fromLatitude, fromLongitude}, {toLatitude, toLongitude}, duration};
}

// The comparison is exact and includes the duration, so a leg resting at (0, 0) for some seconds
// is still a leg.
bool FlightPosMovePathSegmentIsZero(const FlightPosMovePathSegment& s) {
    return s.from.latitude == 0 && s.from.longitude == 0 && s.to.latitude == 0 && s.to.longitude == 0 &&
           s.duration == 0;
}

float FlightPosMovePathSegmentAngle(const FlightPosMovePathSegment& s) {
    // A leg from (0, 0) to (1, 1) gives pi/2 - pi/4 = pi/4, north-east. A leg without length gives
    // pi/2, the same as due east.
    return static_cast<float>(M_PI / 2 - std::atan2(s.to.latitude - s.from.latitude, s.to.longitude - s.from.longitude));
}

namespace NSValueFlightPosMovePathSegment {
namespace {
template <class T>
ns::Value box(const T& v) {
    ns::Data bytes(sizeof(T));
    std::memcpy(bytes.data(), &v, sizeof(T));
    return ns::Value(std::move(bytes));
}
template <class T>
T unbox(const ns::Value& value) {
    T out{};
    // Only the size tells the kinds of box apart: a coordinate of two doubles is refused as a
    // segment of five, and the result stays zero.
    if (value.isData() && value.asData().size() == sizeof(T)) std::memcpy(&out, value.asData().data(), sizeof(T));
    return out;
}
}  // namespace

ns::Value valueWithFlightPosMovePathSegment(const FlightPosMovePathSegment& segment) { return box(segment); }
FlightPosMovePathSegment FlightPosMovePathSegmentValue(const ns::Value& value) {
    return unbox<FlightPosMovePathSegment>(value);
}
ns::Value valueWithCLLocationCoordinate2D(cl::LocationCoordinate2D coordinate) { return box(coordinate); }
cl::LocationCoordinate2D CLLocationCoordinate2DValue(const ns::Value& value) {
    return unbox<cl::LocationCoordinate2D>(value);
}
}  // namespace NSValueFlightPosMovePathSegment

std::shared_ptr<FlightPosMoveSegment> FlightPosMoveSegment::flightPosMoveSegmentWithFrom(cl::LocationCoordinate2D from,
                                                                                         cl::LocationCoordinate2D to,
                                                                                         double duration) {
    auto s = create();
    s->from = from;
    s->to = to;
    s->duration = duration;
    return s;
}

FlightPosMovePathSegment FlightPosMovePath::firstSegment() const {
    if (mutableSegments.empty()) return {};
    return NSValueFlightPosMovePathSegment::FlightPosMovePathSegmentValue(mutableSegments.front());
}

FlightPosMovePathSegment FlightPosMovePath::popSegment() {
    // Read before the erase, which would otherwise take the leg away. On an empty queue this is
    // the zero segment and nothing is removed.
    FlightPosMovePathSegment s = firstSegment();
    if (!mutableSegments.empty()) mutableSegments.erase(mutableSegments.begin());
    return s;
}

bool FlightPosMovePath::addSegment(const ns::Value& boxed) {
    // Searches the whole queue, comparing bytes, so legs that differ only in duration are both
    // kept. addSegments() makes no such check.
    for (const auto& v : mutableSegments)
        if (v == boxed) return false;
    mutableSegments.push_back(boxed);
    return true;
}

void FlightPosMovePath::addSegments(const ns::Array& boxed) {
    mutableSegments.insert(mutableSegments.end(), boxed.begin(), boxed.end());
}

std::string FlightPosMovePath::description() const {
    std::string out;
    for (const auto& v : mutableSegments) {
        auto s = NSValueFlightPosMovePathSegment::FlightPosMovePathSegmentValue(v);
        out += ns::stringWithFormat("\nfrom %f %f to %f %f", s.from.latitude, s.from.longitude, s.to.latitude, s.to.longitude);
    }
    return out;
}
