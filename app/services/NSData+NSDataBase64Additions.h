#pragma once
// Base64 of the standard alphabet with "=" padding, in the older lenient
// reading: junk between characters is skipped and the first "=" ends the text.

#include <optional>
#include <string>
#include <string_view>

#include "ns/Data.h"

namespace NSDataBase64Additions {
// Empty for none or for a text that is not pure ASCII.
ns::Data dataWithBase64EncodedString(const std::optional<std::string>& text);
ns::Data initWithBase64EncodedString(const std::optional<std::string>& text);
std::string base64Encoding(const ns::Data& data);
// With a positive length, "\n" follows each group of four that brings the
// line to that length or more.
std::string base64EncodingWithLineLength(const ns::Data& data, long lineLength);
}  // namespace NSDataBase64Additions
