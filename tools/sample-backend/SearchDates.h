#pragma once
// The flight searches send their date as "yyyyMMdd" or "yyyy-MM-dd"
// depending on the screen. Before the sample cases are matched and filled,
// the date of the number search (59, "deptFlightDate") and of the route
// search (64, "rdate") is written "yyyy-MM-dd", so one case serves both.

#include <string>

#include "ns/Value.h"

namespace sample_dates {

ns::Value withHyphenatedSearchDate(const std::string& apiName, ns::Value envelope);

}  // namespace sample_dates
