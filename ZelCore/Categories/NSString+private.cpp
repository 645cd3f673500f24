/*
 * Forwards date formatting and trimming to the ns helpers, adding no state or rules of its own.
 */
#include "ZelCore/Categories/NSString+private.h"

#include "ns/DateFormatter.h"
#include "ns/String.h"

namespace private_ {

std::string stringWithDate(ns::Date date, std::string_view format) { return ns::formatDate(date, format); }

std::string trim(std::string_view text) { return ns::trimWhitespace(text); }

}  // namespace private_
