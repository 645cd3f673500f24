#pragma once
// The airport screens' lengths, drawn for a 375-point-wide screen.
#include "app/uifoundation/ZelScreenMetrics.h"

namespace airport_scale {

inline double s(double v) { return ZelScreenMetrics::length375(v); }

}  // namespace airport_scale
