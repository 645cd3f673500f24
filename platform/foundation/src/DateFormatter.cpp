#include "ns/DateFormatter.h"

#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <memory>
#include <unordered_map>

#include "IcuBridge.h"

namespace ns {
namespace datefmt_detail {

struct CachedFormat {
    std::unique_ptr<icu::SimpleDateFormat> format;  // null for a pattern ICU rejects
    // Our own calendars: ICU's format(UDate) clones its calendar on every call.
    std::unique_ptr<icu::Calendar> formatCalendar;
    std::unique_ptr<icu::Calendar> parseCalendar;
};

// ICU takes tens of microseconds to build a formatter, and a formatter is not
// safe to share, so each thread keeps its own, a few dozen at most.
constexpr std::size_t kMaxCachedFormats = 64;

const CachedFormat& cachedFormat(const std::string& pattern, const TimeZone& zone, const Locale& locale, bool lenient) {
    thread_local std::unordered_map<std::string, CachedFormat> cache;
    thread_local std::string key;
    key.clear();
    key.append(pattern).push_back('\0');
    key.append(zone.name()).push_back('\0');
    key.append(locale.localeIdentifier()).push_back(lenient ? 'L' : 'S');
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    if (cache.size() >= kMaxCachedFormats) cache.clear();
    CachedFormat entry;
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(icu_bridge::toUnicode(pattern),
                                                          icu::Locale(locale.localeIdentifier().c_str()), status);
    if (U_SUCCESS(status)) {
        format->setTimeZone(icu_bridge::cachedTimeZone(zone.name()));
        format->setLenient(lenient);
        entry.formatCalendar.reset(format->getCalendar()->clone());
        entry.parseCalendar.reset(format->getCalendar()->clone());
        if (entry.formatCalendar && entry.parseCalendar) {
            entry.parseCalendar->setLenient(lenient);
            entry.format = std::move(format);
        }
    }
    return cache.emplace(key, std::move(entry)).first->second;
}

std::vector<std::string> weekdayNames(const Locale& locale, icu::DateFormatSymbols::DtWidthType width) {
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(icu::Locale(locale.localeIdentifier().c_str()), status);
    std::vector<std::string> names;
    if (U_FAILURE(status)) return names;
    int32_t count = 0;
    const icu::UnicodeString* days = symbols.getWeekdays(count, icu::DateFormatSymbols::FORMAT, width);
    // ICU's list starts with an unused entry so that UCAL_SUNDAY (1) indexes Sunday.
    for (int32_t i = UCAL_SUNDAY; days && i < count; ++i) names.push_back(icu_bridge::toUtf8(days[i]));
    return names;
}

}  // namespace datefmt_detail

DateFormatter::DateFormatter() : DateFormatter(std::string()) {}

DateFormatter::DateFormatter(std::string dateFormat)
    : dateFormat_(std::move(dateFormat)), timeZone_(TimeZone::defaultTimeZone()), locale_(Locale::currentLocale()) {}

std::string DateFormatter::stringFromDate(Date date) const {
    if (dateFormat_.empty() || !icu_bridge::isUsable(date)) return {};
    const auto& cached = datefmt_detail::cachedFormat(dateFormat_, timeZone_, locale_, lenient_);
    if (!cached.format) return {};
    UErrorCode status = U_ZERO_ERROR;
    cached.formatCalendar->setTime(icu_bridge::toUDate(date), status);
    icu::UnicodeString out;
    icu::FieldPosition position;
    cached.format->format(*cached.formatCalendar, out, position);
    if (U_FAILURE(status)) return {};
    return icu_bridge::toUtf8(out);
}

std::optional<Date> DateFormatter::dateFromString(std::string_view text) const {
    if (dateFormat_.empty() || text.empty()) return std::nullopt;
    const auto& cached = datefmt_detail::cachedFormat(dateFormat_, timeZone_, locale_, lenient_);
    if (!cached.format) return std::nullopt;
    icu::Calendar& calendar = *cached.parseCalendar;
    calendar.clear();
    calendar.set(2000, UCAL_JANUARY, 1, 0, 0, 0);
    calendar.set(UCAL_MILLISECOND, 0);

    const icu::UnicodeString input = icu_bridge::toUnicode(text);
    icu::ParsePosition position(0);
    cached.format->parse(input, calendar, position);
    // A parse that stops early is a mismatch: the whole text has to be the date.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const UDate parsed = calendar.getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return icu_bridge::fromUDate(parsed);
}

std::vector<std::string> DateFormatter::weekdaySymbols() const {
    return datefmt_detail::weekdayNames(locale_, icu::DateFormatSymbols::WIDE);
}

std::vector<std::string> DateFormatter::shortWeekdaySymbols() const {
    return datefmt_detail::weekdayNames(locale_, icu::DateFormatSymbols::ABBREVIATED);
}

std::string formatDate(Date date, std::string_view pattern) {
    return DateFormatter(std::string(pattern)).stringFromDate(date);
}

std::string formatDate(Date date, std::string_view pattern, const TimeZone& zone) {
    DateFormatter formatter{std::string(pattern)};
    formatter.setTimeZone(zone);
    return formatter.stringFromDate(date);
}

std::optional<Date> parseDate(std::string_view text, std::string_view pattern) {
    return DateFormatter(std::string(pattern)).dateFromString(text);
}

std::optional<Date> parseDate(std::string_view text, std::string_view pattern, const TimeZone& zone) {
    DateFormatter formatter{std::string(pattern)};
    formatter.setTimeZone(zone);
    return formatter.dateFromString(text);
}

}  // namespace ns
