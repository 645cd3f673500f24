#pragma once
// Lets GoogleTest print ns::Value in failure messages.

#include <ostream>

#include "ns/Value.h"

namespace ns {
inline void PrintTo(const Value& v, std::ostream* os) { *os << v.description(); }
}  // namespace ns
