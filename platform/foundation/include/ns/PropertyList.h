#pragma once
// Property lists (NSPropertyListSerialization), XML and binary, to and from
// ns::Value.
//
// A plist holds strings, integers, reals, bools, dates, data, arrays and
// dictionaries with string keys. Text is valid UTF-8 without U+0000, both
// ways: writing anything else (null, an object, an absent value, also inside
// a collection, such a string or a date that is not finite) fails with
// kPropertyListWriteInvalidError, and a file holding such text (or a
// malformed date, a cycle, a reference out of range) is damaged
// (kPropertyListReadCorruptError). Dictionaries are written in insertion
// order and read in file order.
//
// Integers are 64-bit signed: an unsigned value above INT64_MAX in a foreign
// file reads as its two's-complement (negative) value. Binary plists keep
// dates exactly; XML ones to the second (as the format does), within years
// 0000-9999, and cannot hold control characters other than tab and line
// ends. Reading detects the format; keyed-archive UIDs read as integers.

#include <optional>
#include <string_view>

#include "ns/Data.h"
#include "ns/Error.h"
#include "ns/Value.h"

namespace ns {

enum class PropertyListFormat { XML, Binary };

inline constexpr long kPropertyListReadCorruptError = 3840;
inline constexpr long kPropertyListWriteInvalidError = 3852;

// Deeper nesting is refused, so hostile files cannot exhaust the stack.
inline constexpr int kPropertyListMaxDepth = 512;

// The value of an XML or binary plist, or nullopt (error in kCocoaErrorDomain).
std::optional<Value> readPropertyList(const Data& data, Error* error = nullptr, PropertyListFormat* format = nullptr);
std::optional<Value> readPropertyListFromFile(std::string_view path, Error* error = nullptr);

// The encoded plist, or nullopt when the value is not a property list.
std::optional<Data> writePropertyList(const Value& value, PropertyListFormat format, Error* error = nullptr);
// Writes atomically (temporary file, then rename), as writeToFile:atomically: does.
bool writePropertyListToFile(const Value& value, std::string_view path, PropertyListFormat format,
                             Error* error = nullptr);

// Whether the value can be written as a plist.
bool isPropertyList(const Value& value);
// Whether text can be a plist string or key: valid UTF-8 without U+0000.
bool isPropertyListText(std::string_view text);

}  // namespace ns
