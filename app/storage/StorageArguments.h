#pragma once
// Small conversions between records and statement arguments, shared by the
// table classes.

#include <optional>
#include <string>
#include <string_view>

#include "ns/Value.h"

// Text or NULL.
inline ns::Value textArgument(const std::optional<std::string>& text) { return text ? ns::Value(*text) : ns::Value(); }

// The integer at the start of a text, as Foundation's intValue reads it (0 otherwise).
inline int intOfText(std::string_view text) { return ns::Value(text).intValue(); }
inline long long longLongOfText(std::string_view text) { return ns::Value(text).longLongValue(); }
