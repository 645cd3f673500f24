#pragma once
#include <string>

#include "ns/Data.h"

namespace md5hash {
// 32 lower-case hex digits of the MD5 digest.
std::string md5Hash(const ns::Data& data);
}  // namespace md5hash
