#pragma once
// JSON text to and from ns::Value, as NSJSONSerialization reads and writes it.
//
// Reading: objects keep their members' order (a repeated key keeps its first
// place and its last value); integers that fit int64 stay integers, larger
// ones become reals; a number out of double range, invalid UTF-8, trailing
// text, nesting deeper than kMaxDepth, or values that would take more
// memory than a small multiple of the text's size (32 times, plus 1 MiB)
// fail with an error in kCocoaErrorDomain, code 3840. Top-level scalars need
// allowFragments.
//
// Writing: compact unless pretty; members in insertion order; "/" written as
// "\/", control characters escaped, other UTF-8 passed through; reals in the
// shortest text that reads back the same. NaN, infinity, data, dates and
// objects cannot be written; absent values inside collections are skipped.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "ns/Data.h"
#include "ns/Error.h"
#include "ns/Value.h"

namespace ns::json {

inline constexpr std::size_t kMaxDepth = 512;
inline constexpr long kReadCorruptError = 3840;   // NSPropertyListReadCorruptError
inline constexpr long kWriteInvalidError = 3852;  // NSPropertyListWriteInvalidError

std::optional<Value> parse(std::string_view utf8, Error* error = nullptr, bool allowFragments = false);
std::optional<Value> parse(const ns::Data& utf8, Error* error = nullptr, bool allowFragments = false);

// The text, or "" when the value cannot be written.
std::string write(const Value& value, bool pretty = false);
std::optional<std::string> write(const Value& value, Error* error, bool pretty = false);

}  // namespace ns::json
