/*
 * Maps between dates and the cells of a month grid, and keeps the day whose month is on show. The
 * grid functions are static and work from their arguments and the current calendar; month moves
 * and the distance use the stored reference date. Changes to that date are stored first and then
 * reported to the delegate, if it still exists.
 */
#include "app/widgets/CalendarLogic.h"

#include "ns/Calendar.h"

ZEL_DEFINE_CLASS(CalendarLogic)

namespace calendar_logic_detail {

ns::Date dayStart(ns::Date date) { return ns::Calendar::currentCalendar().startOfDayForDate(date); }

ns::Date firstOfMonth(int month, int year) {
    ns::DateComponents c;
    c.year = year;
    c.month = month;
    c.day = 1;
    return ns::Calendar::currentCalendar().dateFromComponents(c).value_or(ns::Date());
}

}  // namespace calendar_logic_detail

void CalendarLogic::initWithDelegate(std::weak_ptr<CalendarLogicDelegate> delegate, ns::Date referenceDate) {
    delegate_ = std::move(delegate);
    // Set directly, so the delegate hears nothing of the starting date.
    referenceDate_ = calendar_logic_detail::dayStart(referenceDate);
}

void CalendarLogic::setReferenceDate(std::optional<ns::Date> date) {
    if (date) referenceDate_ = calendar_logic_detail::dayStart(*date);
    if (auto d = calendarLogicDelegate()) d->calendarLogicDateSelected(*this, date);
}

ns::Date CalendarLogic::dateForToday() { return calendar_logic_detail::dayStart(ns::Date::now()); }

ns::Date CalendarLogic::dateForWeekday(int weekday, int week, ns::Date referenceDate) {
    const ns::DateComponents c = ns::Calendar::currentCalendar().components(referenceDate);
    return dateForWeekday(weekday, week, c.month, c.year);
}

ns::Date CalendarLogic::dateForWeekday(int weekday, int week, int month, int year) {
    const ns::Calendar cal = ns::Calendar::currentCalendar();
    const int firstDayWeekday = cal.components(calendar_logic_detail::firstOfMonth(month, year)).weekday;
    // e: the day number of the month's first day that falls on the first weekday.
    const int e = 1 + ((cal.firstWeekday() - firstDayWeekday) % 7 + 7) % 7;
    constexpr int kDaysInWeek = 7;
    // With weeks from Sunday (1) and a month starting on Wednesday (4), e is 5, so the first cell
    // is day 1 + 0 - 2 - 1 = -2, which the calendar carries back into the previous month; column 4
    // is then day 1. When e is 1 the month starts in the first column, and the special case avoids
    // a leading row made up wholly of the previous month.
    const int day = weekday + week * kDaysInWeek + (e == 1 ? 1 : e - kDaysInWeek) - 1;
    ns::DateComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    return cal.dateFromComponents(c).value_or(ns::Date());
}

long CalendarLogic::indexOfCalendarDate(ns::Date date) {
    // Counting days, not weeks of the year: years of 53 weeks would shift the
    // days around the turn of the year.
    const ns::Calendar cal = ns::Calendar::currentCalendar();
    // In a month that starts in the fourth column, the 1st has index 3 and the 10th has index 12,
    // which is row 1, column 5, both counted from 0.
    return cal.daysBetween(dateForWeekday(1, 0, date), date);
}

long CalendarLogic::distanceOfDateFromCurrentMonth(std::optional<ns::Date> date) const {
    if (!date) return -1;
    const ns::Calendar cal = ns::Calendar::currentCalendar();
    const ns::DateComponents c = cal.components(referenceDate_);
    const ns::Date first = calendar_logic_detail::firstOfMonth(c.month, c.year);
    // Adds one day less than the month's length, since the first day already counts: 29 for a
    // month of 30 days.
    const ns::Date last = cal.dateByAddingDays(cal.numberOfDaysInMonth(referenceDate_) - 1, first);
    const long a = cal.daysBetween(first, *date);
    const long b = cal.daysBetween(last, *date);
    // For a 30-day month, the 2nd of the next month gives 2 and the last day of the previous month
    // gives -1.
    if (b > 0) return b;
    if (a < 0) return a;
    return 0;
}

void CalendarLogic::selectPreviousMonth() { selectOtherMonth(-1); }

void CalendarLogic::selectNextMonth() { selectOtherMonth(1); }

void CalendarLogic::selectOtherMonth(int months) {
    // Does not go through setReferenceDate, so the delegate is told of a month change and not of a
    // selected date.
    referenceDate_ = ns::Calendar::currentCalendar().dateByAddingMonths(months, referenceDate_);
    if (auto d = calendarLogicDelegate()) d->calendarLogicMonthChangeDirection(*this, months);
}
