#pragma once
// The 375-point design of the journey views: every length times W / 375
// (unless W is 375), font sizes floored; and the text of a reply value.

#include <string>

#include "app/uifoundation/ZelScreenMetrics.h"
#include "cg/Geometry.h"
#include "ns/Value.h"

namespace journey_layout {

inline cg::Rect rect375(double x, double y, double w, double h) {
    return cg::Rect(ZelScreenMetrics::length375(x), ZelScreenMetrics::length375(y), ZelScreenMetrics::length375(w),
                    ZelScreenMetrics::length375(h));
}
inline double l375(double v) { return ZelScreenMetrics::length375(v); }
inline double font375(double size) { return ZelScreenMetrics::fontSize375(size); }
// A reply value as text; "" for none.
inline std::string text(const ns::Value& v) { return v.isNil() ? std::string() : v.stringValue(); }

}  // namespace journey_layout
