#pragma once
#include <string>
#include <string_view>

namespace md5hash {
// The MD5 digest of the text's UTF-8 bytes, lower-case hex.
std::string md5Hash(std::string_view text);
}  // namespace md5hash
