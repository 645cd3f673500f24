#include "ns/Calendar.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>

#include <array>
#include <memory>
#include <unordered_map>
#include <utility>

#include "IcuBridge.h"

namespace ns {
namespace calendar_detail {

struct WeekRules {
    int firstWeekday = 1;
    int minimumDays = 1;
};

// The phone reports Sunday as the first weekday for Chinese regions, where
// ICU's current data says Monday; the month grids are laid out the phone's way.
WeekRules weekRulesOf(const Locale& locale) {
    thread_local std::unordered_map<std::string, WeekRules> rules;
    auto it = rules.find(locale.localeIdentifier());
    if (it != rules.end()) return it->second;
    WeekRules r;
    const icu::Locale icuLocale(locale.localeIdentifier().c_str());
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> probe(
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icuLocale, status));
    if (U_SUCCESS(status) && probe) {
        r.firstWeekday = probe->getFirstDayOfWeek(status);
        r.minimumDays = probe->getMinimalDaysInFirstWeek();
    }
    if (std::string_view(icuLocale.getCountry()) == "CN") r = WeekRules{1, 1};
    if (rules.size() > 32) rules.clear();
    rules.emplace(locale.localeIdentifier(), r);
    return r;
}

// ICU calendars are slow to make and not safe to share: one per thread, calendar kind and zone.
icu::Calendar* cachedCalendar(Calendar::Identifier identifier, const std::string& zone) {
    thread_local std::unordered_map<std::string, std::unique_ptr<icu::Calendar>> calendars;
    std::string key = (identifier == Calendar::Identifier::Chinese ? "C" : "G") + zone;
    auto it = calendars.find(key);
    if (it != calendars.end()) return it->second.get();
    if (calendars.size() > 32) calendars.clear();
    const char* localeName =
        identifier == Calendar::Identifier::Chinese ? "zh_CN@calendar=chinese" : "en_US_POSIX@calendar=gregorian";
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu_bridge::cachedTimeZone(zone).clone(), icu::Locale(localeName), status));
    if (U_FAILURE(status) || !calendar) return nullptr;
    calendar->setLenient(true);
    return calendars.emplace(std::move(key), std::move(calendar)).first->second.get();
}

icu::Calendar* prepared(const Calendar& c) {
    icu::Calendar* calendar = cachedCalendar(c.calendarIdentifier(), c.timeZone().name());
    if (!calendar) return nullptr;
    calendar->setFirstDayOfWeek(static_cast<UCalendarDaysOfWeek>(c.firstWeekday()));
    calendar->setMinimalDaysInFirstWeek(static_cast<uint8_t>(c.minimumDaysInFirstWeek()));
    return calendar;
}

bool given(int field) { return field != DateComponentUndefined; }

constexpr std::array<const char*, 12> kMonthNames = {"正月", "二月", "三月", "四月", "五月", "六月",
                                                     "七月", "八月", "九月", "十月", "冬月", "腊月"};
constexpr std::array<const char*, 30> kDayNames = {"初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八",
                                                   "初九", "初十", "十一", "十二", "十三", "十四", "十五", "十六",
                                                   "十七", "十八", "十九", "二十", "廿一", "廿二", "廿三", "廿四",
                                                   "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};

// ICU's new-moon computation puts a few new moons that fall within minutes of
// midnight in Beijing on the next day, where the published calendar (and the
// holidays the program ships) has them the day before: 2027's first month
// begins on 02-06 (new moon 23:56), not on 02-07. Each entry is such a month,
// as Beijing days (yyyymmdd): the published first day and the first day of
// the month after, where ICU agrees again.
struct PublishedMonth {
    int first, next;
};
constexpr PublishedMonth kPublishedMonths[] = {{20270206, 20270308}};

// Within a published month, the month is the one ICU gives for its second
// day, and the day counts from the published first day.
void applyPublishedMonths(Date date, icu::Calendar& chinese, DateComponents& c) {
    icu::Calendar* beijing = cachedCalendar(Calendar::Identifier::Gregorian, "Asia/Shanghai");
    if (!beijing) return;
    UErrorCode status = U_ZERO_ERROR;
    beijing->setTime(icu_bridge::toUDate(date), status);
    const int day = beijing->get(UCAL_YEAR, status) * 10000 + (beijing->get(UCAL_MONTH, status) + 1) * 100 +
                    beijing->get(UCAL_DATE, status);
    const int32_t julian = beijing->get(UCAL_JULIAN_DAY, status);
    if (U_FAILURE(status)) return;
    for (const PublishedMonth& m : kPublishedMonths) {
        if (day < m.first || day >= m.next) continue;
        beijing->clear();
        beijing->set(m.first / 10000, (m.first / 100) % 100 - 1, m.first % 100 + 1, 12, 0, 0);
        const UDate second = beijing->getTime(status);
        const int32_t firstJulian = beijing->get(UCAL_JULIAN_DAY, status) - 1;
        chinese.setTime(second, status);
        const int era = chinese.get(UCAL_ERA, status), year = chinese.get(UCAL_YEAR, status);
        const int month = chinese.get(UCAL_MONTH, status) + 1;
        const bool leap = chinese.get(UCAL_IS_LEAP_MONTH, status) != 0;
        if (U_FAILURE(status)) return;
        c.era = era;
        c.year = year;
        c.month = month;
        c.isLeapMonth = leap;
        c.day = julian - firstJulian + 1;
        return;
    }
}

}  // namespace calendar_detail

Calendar::Calendar(Identifier identifier) : identifier_(identifier), timeZone_(TimeZone::defaultTimeZone()) {
    const auto rules = calendar_detail::weekRulesOf(Locale::currentLocale());
    firstWeekday_ = rules.firstWeekday;
    minimumDaysInFirstWeek_ = rules.minimumDays;
}

void Calendar::setFirstWeekday(int weekday) {
    if (weekday >= 1 && weekday <= 7) firstWeekday_ = weekday;
}

void Calendar::setMinimumDaysInFirstWeek(int days) {
    if (days >= 1 && days <= 7) minimumDaysInFirstWeek_ = days;
}

DateComponents Calendar::components(Date date) const {
    icu::Calendar* calendar = calendar_detail::prepared(*this);
    if (!calendar || !icu_bridge::isUsable(date)) return {};
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(icu_bridge::toUDate(date), status);
    DateComponents c;
    c.era = calendar->get(UCAL_ERA, status);
    c.year = calendar->get(UCAL_YEAR, status);
    c.month = calendar->get(UCAL_MONTH, status) + 1;
    c.day = calendar->get(UCAL_DATE, status);
    c.hour = calendar->get(UCAL_HOUR_OF_DAY, status);
    c.minute = calendar->get(UCAL_MINUTE, status);
    c.second = calendar->get(UCAL_SECOND, status);
    c.weekday = calendar->get(UCAL_DAY_OF_WEEK, status);
    c.weekdayOrdinal = calendar->get(UCAL_DAY_OF_WEEK_IN_MONTH, status);
    c.weekOfMonth = calendar->get(UCAL_WEEK_OF_MONTH, status);
    c.weekOfYear = calendar->get(UCAL_WEEK_OF_YEAR, status);
    c.yearForWeekOfYear = calendar->get(UCAL_YEAR_WOY, status);
    c.isLeapMonth = calendar->get(UCAL_IS_LEAP_MONTH, status) != 0;
    if (U_FAILURE(status)) return {};
    if (identifier_ == Identifier::Chinese) calendar_detail::applyPublishedMonths(date, *calendar, c);
    return c;
}

std::optional<Date> Calendar::dateFromComponents(const DateComponents& c) const {
    using calendar_detail::given;
    icu::Calendar* calendar = calendar_detail::prepared(*this);
    if (!calendar) return std::nullopt;
    calendar->clear();
    // ICU's cleared year is 1970; Foundation's lowest is year 1.
    if (identifier_ == Identifier::Gregorian) calendar->set(UCAL_YEAR, 1);
    // ICU resolves clashing fields by which was set last, so the order below
    // is the precedence: week-based fields lose to weekday ordinals, which
    // lose to the day of the month.
    if (given(c.yearForWeekOfYear)) calendar->set(UCAL_YEAR_WOY, c.yearForWeekOfYear);
    if (given(c.weekOfYear)) calendar->set(UCAL_WEEK_OF_YEAR, c.weekOfYear);
    if (given(c.weekOfMonth)) calendar->set(UCAL_WEEK_OF_MONTH, c.weekOfMonth);
    if (given(c.era)) calendar->set(UCAL_ERA, c.era);
    if (given(c.year)) calendar->set(UCAL_YEAR, c.year);
    if (given(c.month)) calendar->set(UCAL_MONTH, c.month - 1);
    if (identifier_ == Identifier::Chinese) calendar->set(UCAL_IS_LEAP_MONTH, c.isLeapMonth ? 1 : 0);
    if (given(c.weekdayOrdinal)) calendar->set(UCAL_DAY_OF_WEEK_IN_MONTH, c.weekdayOrdinal);
    if (given(c.weekday)) calendar->set(UCAL_DAY_OF_WEEK, c.weekday);
    if (given(c.day)) calendar->set(UCAL_DATE, c.day);
    if (given(c.hour)) calendar->set(UCAL_HOUR_OF_DAY, c.hour);
    if (given(c.minute)) calendar->set(UCAL_MINUTE, c.minute);
    if (given(c.second)) calendar->set(UCAL_SECOND, c.second);
    UErrorCode status = U_ZERO_ERROR;
    const UDate time = calendar->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return icu_bridge::fromUDate(time);
}

Date Calendar::dateByAddingComponents(const DateComponents& c, Date date) const {
    using calendar_detail::given;
    icu::Calendar* calendar = calendar_detail::prepared(*this);
    if (!calendar || !icu_bridge::isUsable(date)) return date;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(icu_bridge::toUDate(date), status);
    const std::pair<int, UCalendarDateFields> steps[] = {
        {c.era, UCAL_ERA},
        {c.year, UCAL_YEAR},
        {c.month, UCAL_MONTH},
        {c.weekOfYear, UCAL_WEEK_OF_YEAR},
        {c.weekOfMonth, UCAL_WEEK_OF_MONTH},
        {c.weekdayOrdinal, UCAL_WEEK_OF_YEAR},
        {c.day, UCAL_DATE},
        {c.weekday, UCAL_DATE},
        {c.hour, UCAL_HOUR_OF_DAY},
        {c.minute, UCAL_MINUTE},
        {c.second, UCAL_SECOND},
    };
    for (const auto& [amount, field] : steps) {
        if (given(amount) && amount != 0) calendar->add(field, amount, status);
    }
    const UDate time = calendar->getTime(status);
    if (U_FAILURE(status)) return date;
    return icu_bridge::fromUDate(time);
}

Date Calendar::dateByAddingMonths(int months, Date date) const {
    DateComponents c;
    c.month = months;
    return dateByAddingComponents(c, date);
}

Date Calendar::dateByAddingDays(int days, Date date) const {
    DateComponents c;
    c.day = days;
    return dateByAddingComponents(c, date);
}

Date Calendar::startOfDayForDate(Date date) const {
    icu::Calendar* calendar = calendar_detail::prepared(*this);
    if (!calendar || !icu_bridge::isUsable(date)) return date;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(icu_bridge::toUDate(date), status);
    calendar->set(UCAL_HOUR_OF_DAY, 0);
    calendar->set(UCAL_MINUTE, 0);
    calendar->set(UCAL_SECOND, 0);
    calendar->set(UCAL_MILLISECOND, 0);
    const UDate time = calendar->getTime(status);
    if (U_FAILURE(status)) return date;
    return icu_bridge::fromUDate(time);
}

int Calendar::daysBetween(Date a, Date b) const {
    icu::Calendar* calendar = calendar_detail::prepared(*this);
    if (!calendar || !icu_bridge::isUsable(a) || !icu_bridge::isUsable(b)) return 0;
    // The Julian day number counts local calendar days, whatever the hour or a clock change.
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(icu_bridge::toUDate(a), status);
    const int32_t dayA = calendar->get(UCAL_JULIAN_DAY, status);
    calendar->setTime(icu_bridge::toUDate(b), status);
    const int32_t dayB = calendar->get(UCAL_JULIAN_DAY, status);
    if (U_FAILURE(status)) return 0;
    return dayB - dayA;
}

int Calendar::numberOfDaysInMonth(Date date) const {
    icu::Calendar* calendar = calendar_detail::prepared(*this);
    if (!calendar || !icu_bridge::isUsable(date)) return 0;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(icu_bridge::toUDate(date), status);
    // ICU's Chinese calendar reads the leap-month flag from fields it has not
    // computed yet after setTime; a get() fills them in first.
    calendar->get(UCAL_IS_LEAP_MONTH, status);
    const int32_t days = calendar->getActualMaximum(UCAL_DATE, status);
    return U_FAILURE(status) ? 0 : days;
}

std::string Calendar::chineseMonthName(int month) {
    if (month < 1 || month > 12) return {};
    return calendar_detail::kMonthNames[static_cast<std::size_t>(month - 1)];
}

std::string Calendar::chineseDayName(int day) {
    if (day < 1 || day > 30) return {};
    return calendar_detail::kDayNames[static_cast<std::size_t>(day - 1)];
}

}  // namespace ns
