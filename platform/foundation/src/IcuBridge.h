#pragma once
// Conversions shared by the ICU-backed sources (dates, calendars, regular
// expressions, transliteration). Private to the foundation library.

#include <unicode/timezone.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include <cmath>
#include <string>
#include <string_view>

#include "ns/Date.h"

namespace ns::icu_bridge {

inline icu::UnicodeString toUnicode(std::string_view s) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}

inline std::string toUtf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// ICU counts milliseconds since 1970.
inline UDate toUDate(Date d) { return d.timeIntervalSince1970() * 1000.0; }
inline Date fromUDate(UDate ms) { return Date::dateWithTimeIntervalSince1970(ms / 1000.0); }
inline bool isUsable(Date d) { return std::isfinite(d.timeIntervalSinceReferenceDate()); }

// A new ICU zone for the name, or nullptr when ICU does not know it.
icu::TimeZone* createTimeZone(std::string_view name);
// This thread's copy of the zone of that name (the unknown zone when the name is not known).
const icu::TimeZone& cachedTimeZone(const std::string& name);

}  // namespace ns::icu_bridge
