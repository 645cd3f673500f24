#pragma once
// stringWithFormat: NSString's printf-like formatting, type-safe.
//
//   ns::stringWithFormat("%@=%@", name, value)
//   ns::stringWithFormat("%02d:%02d", h, m)
//
// Supports %@ (ns::Value, strings, objects, numbers; a nil object, a null
// const char* or an absent Value prints "(null)", NSNull prints "<null>"),
// %d %i %u %x %X %o with the length modifiers hh h l ll q z t j (without one,
// integers are cut to 32 bits as a 64-bit Foundation does), %f %F %e %E %g %G
// %a %A, %s, %c, %C, %%, the flags "-+ #0", width and precision (also "*"),
// and positions (%2$@). Widths of %@ and %s count UTF-16 units. A missing
// argument prints as nil or 0; an unknown conversion is copied as written.

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "ns/Value.h"

namespace ns {

class FormatArg {
public:
    enum class Kind : std::uint8_t { Nil, Signed, Unsigned, Real, Char, Text, Value };

    FormatArg(bool b) : kind_(Kind::Signed), i_(b ? 1 : 0) {}
    FormatArg(char c) : kind_(Kind::Char), i_(static_cast<unsigned char>(c)) {}
    FormatArg(char16_t c) : kind_(Kind::Char), i_(c) {}
    template <std::signed_integral T>
    requires(!std::same_as<T, char> && !std::same_as<T, bool>) FormatArg(T v)
        : kind_(Kind::Signed), i_(static_cast<std::int64_t>(v)) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, char> && !std::same_as<T, bool> && !std::same_as<T, char16_t>) FormatArg(T v)
        : kind_(Kind::Unsigned), u_(static_cast<std::uint64_t>(v)) {}
    FormatArg(double d) : kind_(Kind::Real), d_(d) {}
    FormatArg(float f) : kind_(Kind::Real), d_(f) {}
    FormatArg(const char* s) : kind_(s ? Kind::Text : Kind::Nil), text_(s ? s : "") {}
    FormatArg(std::string_view s) : kind_(Kind::Text), text_(s) {}
    FormatArg(const std::string& s) : kind_(Kind::Text), text_(s) {}
    // A view of the held text itself: "s ? *s : \"\"" would make a temporary string.
    FormatArg(const std::optional<std::string>& s)
        : kind_(s ? Kind::Text : Kind::Nil), text_(s ? std::string_view(*s) : std::string_view()) {}
    FormatArg(std::nullptr_t) : kind_(Kind::Nil) {}
    FormatArg(const ns::Value& v) : kind_(Kind::Value), value_(&v) {}
    template <class T>
    requires std::is_constructible_v<ns::Value, std::shared_ptr<T>> FormatArg(const std::shared_ptr<T>& o)
        : kind_(o ? Kind::Value : Kind::Nil) {
        if (o) {
            owned_ = ns::Value(o);
            value_ = &owned_;
        }
    }
    // Dates, data, arrays, dictionaries: anything a Value holds.
    template <class T>
    requires(!std::is_arithmetic_v<T> && !std::is_convertible_v<const T&, std::string_view> &&
             std::is_constructible_v<ns::Value, const T&>) FormatArg(const T& v)
        : kind_(Kind::Value), owned_(v), value_(&owned_) {}

    FormatArg(const FormatArg&) = delete;
    FormatArg& operator=(const FormatArg&) = delete;

    Kind kind() const { return kind_; }
    std::int64_t signedValue() const { return i_; }
    std::uint64_t unsignedValue() const { return u_; }
    double realValue() const { return d_; }
    std::string_view text() const { return text_; }
    const ns::Value& value() const { return *value_; }

private:
    Kind kind_;
    union {
        std::int64_t i_ = 0;
        std::uint64_t u_;
        double d_;
    };
    std::string_view text_;
    ns::Value owned_;
    const ns::Value* value_ = nullptr;
};

std::string stringWithFormatArgs(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string stringWithFormat(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return stringWithFormatArgs(format, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return stringWithFormatArgs(format, list);
    }
}

}  // namespace ns
