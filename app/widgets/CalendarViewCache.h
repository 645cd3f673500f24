#pragma once
// A shared registry of calendar month views by year and month. The picker
// tells it of every new selected date; no screen stores a view in it today.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/widgets/CalendarMonth.h"
#include "ns/Date.h"
#include "ns/Object.h"

class CalendarViewCache : public ns::Object {
    ZEL_OBJECT(CalendarViewCache, ns::Object)
public:
    static std::shared_ptr<CalendarViewCache> sharedInstance();

    // "%d%02d" of the year and month ("201302").
    static std::string dictionaryKeyForYear(int year, int month);
    void cacheCalendarView(CalendarMonthPtr view, int year, int month);
    void clearCalendarViewForYear(int year, int month);
    CalendarMonthPtr calendarViewForYear(int year, int month) const;
    CalendarMonthPtr calendarViewForReferenceDate(ns::Date date) const;
    // selectButtonForDate on every stored view.
    void updateSelectedDate(std::optional<ns::Date> date);

private:
    std::map<std::string, CalendarMonthPtr> views_;
};
