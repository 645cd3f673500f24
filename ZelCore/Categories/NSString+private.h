#pragma once
// The text category "private": the common way of writing dates as text.
// The namespace has a trailing underscore because "private" is a keyword;
// the date category of the same name (NSDate+private.h) shares it.

#include <string>
#include <string_view>

#include "ns/Date.h"

namespace private_ {

// The date written with the pattern (TR 35) in the device's locale and zone.
std::string stringWithDate(ns::Date date, std::string_view format);
// Without leading and trailing white space (blanks and tabs, not line breaks).
std::string trim(std::string_view text);

}  // namespace private_
