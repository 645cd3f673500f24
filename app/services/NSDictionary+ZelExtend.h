#pragma once
#include <string>
#include <string_view>

#include "ns/Value.h"

namespace NSDictionary_ZelExtend {
// The key's value when it is a non-empty text, else the default.
std::string objectForKeyDefaultString(const ns::Value& dict, std::string_view key, std::string_view defaultString);
}  // namespace NSDictionary_ZelExtend

namespace NSMutableDictionary_ZelExtend {
// Sets the value only when one is given (not absent, not null).
void setNotNilObject(ns::Value& dict, const ns::Value& object, std::string_view key);
}  // namespace NSMutableDictionary_ZelExtend
