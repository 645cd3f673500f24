#pragma once
// The arithmetic of the calendar picker: the reference date (a day start)
// whose month is on show, the date of each cell of a month's grid, a date's
// cell, how far a date lies outside the month, and the month moves that the
// arrows and swipes trigger. Dates are in the current calendar and the
// device's zone. Main thread.

#include <memory>
#include <optional>

#include "ns/Date.h"
#include "ns/Object.h"

class CalendarLogic;

class CalendarLogicDelegate {
public:
    virtual ~CalendarLogicDelegate() = default;
    // The date exactly as given to setReferenceDate, or none.
    virtual void calendarLogicDateSelected(CalendarLogic& logic, std::optional<ns::Date> date) = 0;
    // The reference month has already moved by months.
    virtual void calendarLogicMonthChangeDirection(CalendarLogic& logic, int months) = 0;
};

class CalendarLogic : public ns::Object {
    ZEL_OBJECT(CalendarLogic, ns::Object)
public:
    static std::shared_ptr<CalendarLogic> createWithDelegate(std::weak_ptr<CalendarLogicDelegate> delegate,
                                                             ns::Date referenceDate) {
        auto l = create();
        l->initWithDelegate(std::move(delegate), referenceDate);
        return l;
    }
    virtual void initWithDelegate(std::weak_ptr<CalendarLogicDelegate> delegate, ns::Date referenceDate);

    // Held weakly.
    std::shared_ptr<CalendarLogicDelegate> calendarLogicDelegate() const { return delegate_.lock(); }
    void setCalendarLogicDelegate(std::weak_ptr<CalendarLogicDelegate> d) { delegate_ = std::move(d); }

    ns::Date referenceDate() const { return referenceDate_; }
    // A date becomes the reference (its day start) and is reported as
    // given; none keeps the reference and reports none.
    void setReferenceDate(std::optional<ns::Date> date);

    static ns::Date dateForToday();
    // The date shown in column weekday (1..7 from the calendar's first
    // weekday) of week row week (from 0) of a month's grid.
    static ns::Date dateForWeekday(int weekday, int week, ns::Date referenceDate);
    static ns::Date dateForWeekday(int weekday, int week, int month, int year);
    // The cell of the date in the grid of its own month: the days since the
    // grid's first date.
    static long indexOfCalendarDate(ns::Date date);
    // 0 inside the reference month; days after its last day (positive) or
    // before its first day (negative); -1 for none.
    long distanceOfDateFromCurrentMonth(std::optional<ns::Date> date) const;

    void selectPreviousMonth();
    void selectNextMonth();
    void selectOtherMonth(int months);

private:
    std::weak_ptr<CalendarLogicDelegate> delegate_;
    ns::Date referenceDate_;
};

using CalendarLogicPtr = std::shared_ptr<CalendarLogic>;
