#pragma once
#include <optional>
#include <string>

namespace util {
// True for none or the empty text.
bool isNullOrEmpty(const std::optional<std::string>& text);
}  // namespace util
