#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace qorinString {
// "周一" ... "周日" for a "yyyy-MM-dd" text; none when it does not parse.
// A weekday name in a language other than English or Chinese comes back as
// the formatter wrote it.
std::optional<std::string> weekFromDate(std::string_view dateText);
}  // namespace qorinString
