#pragma once
// The text category "md5HexDigest".

#include <string>
#include <string_view>

namespace md5HexDigest {

// Standard MD5 of the text's UTF-8 bytes as 32 lower-case hex digits.
std::string md5HexDigest(std::string_view text);

}  // namespace md5HexDigest
