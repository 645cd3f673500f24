#include "app/widgets/CalendarViewCache.h"

#include <cstdio>

#include "ns/Calendar.h"
#include "ns/Singleton.h"

ZEL_DEFINE_CLASS(CalendarViewCache)

std::shared_ptr<CalendarViewCache> CalendarViewCache::sharedInstance() {
    return ns::sharedInstance<CalendarViewCache>([] { return CalendarViewCache::create(); });
}

std::string CalendarViewCache::dictionaryKeyForYear(int year, int month) {
    char key[32];
    std::snprintf(key, sizeof key, "%d%02d", year, month);
    return key;
}

void CalendarViewCache::cacheCalendarView(CalendarMonthPtr view, int year, int month) {
    if (view) views_[dictionaryKeyForYear(year, month)] = std::move(view);
}

void CalendarViewCache::clearCalendarViewForYear(int year, int month) {
    views_.erase(dictionaryKeyForYear(year, month));
}

CalendarMonthPtr CalendarViewCache::calendarViewForYear(int year, int month) const {
    auto it = views_.find(dictionaryKeyForYear(year, month));
    return it == views_.end() ? nullptr : it->second;
}

CalendarMonthPtr CalendarViewCache::calendarViewForReferenceDate(ns::Date date) const {
    const ns::DateComponents c = ns::Calendar::currentCalendar().components(date);
    return calendarViewForYear(c.year, c.month);
}

void CalendarViewCache::updateSelectedDate(std::optional<ns::Date> date) {
    for (const auto& [key, view] : views_) view->selectButtonForDate(date);
}
