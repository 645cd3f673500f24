#pragma once
// Dates to text and back with Unicode TR 35 patterns ("yyyy-MM-dd HH:mm:ss"),
// as NSDateFormatter. A new formatter takes the device's time zone and locale;
// the ICU formatter behind it is made once per pattern, zone and locale on
// each thread, so formatters are cheap to make and to throw away.
//
// Parsing is strict, as NSDateFormatter's default: the whole text must fit
// the pattern ("2016-05-10x" gives none), fields must be in range (month 13,
// 2016-02-30, hour 24 give none). ICU's strict rules let month and hour have
// one digit ("2016-5-01", "2016-05-10 1:30" read) but not day, minute or
// second ("2016-05-1", "2016-5-1", "10:3" give none), and skip leading white
// space. Fields the pattern lacks come from 2000-01-01 00:00:00 in the
// formatter's zone.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ns/Date.h"
#include "ns/Locale.h"
#include "ns/TimeZone.h"

namespace ns {

class DateFormatter {
public:
    DateFormatter();
    explicit DateFormatter(std::string dateFormat);

    const std::string& dateFormat() const { return dateFormat_; }
    void setDateFormat(std::string dateFormat) { dateFormat_ = std::move(dateFormat); }
    const TimeZone& timeZone() const { return timeZone_; }
    void setTimeZone(TimeZone zone) { timeZone_ = std::move(zone); }
    const Locale& locale() const { return locale_; }
    void setLocale(Locale locale) { locale_ = std::move(locale); }
    bool isLenient() const { return lenient_; }
    void setLenient(bool lenient) { lenient_ = lenient; }

    // The empty text for an empty pattern or a date that is not finite.
    std::string stringFromDate(Date date) const;
    // None when the text does not fit the pattern.
    std::optional<Date> dateFromString(std::string_view text) const;

    // Weekday names of the locale, Sunday first ("星期日" ... / "周日" ... in zh_CN).
    std::vector<std::string> weekdaySymbols() const;
    std::vector<std::string> shortWeekdaySymbols() const;

private:
    std::string dateFormat_;
    TimeZone timeZone_;
    Locale locale_;
    bool lenient_ = false;
};

// One-shot forms in the current locale; the zone defaults to the device's.
std::string formatDate(Date date, std::string_view pattern);
std::string formatDate(Date date, std::string_view pattern, const TimeZone& zone);
std::optional<Date> parseDate(std::string_view text, std::string_view pattern);
std::optional<Date> parseDate(std::string_view text, std::string_view pattern, const TimeZone& zone);

}  // namespace ns
