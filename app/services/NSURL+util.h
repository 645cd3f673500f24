#pragma once
#include <string_view>

#include "ns/Value.h"

namespace util {
// The parameters after the first separator ("?" or "#") of a URL's full text
// as a dictionary; absent when the text or separator is empty or the
// separator is missing. Nothing is percent-decoded; a part without "=" is
// skipped.
ns::Value parameterDictonary(std::string_view urlText, std::string_view separator);
void urlUtilLog(std::string_view text);
}  // namespace util
