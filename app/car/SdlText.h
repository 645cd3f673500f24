#pragma once
// The log line and reply value text the head-unit managers share.
#include <cstdio>
#include <string>

#include "ns/Log.h"
#include "ns/Value.h"

namespace car_sdl {

inline void log(const std::string& line) { ns::logDebug("%s\n", line.c_str()); }
inline std::string str(const ns::Value& v) { return v.isNil() ? std::string() : v.stringValue(); }

}  // namespace car_sdl
