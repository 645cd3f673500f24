#pragma once
// What the calendar screen tells its owner; apart so owners need not include
// the calendar itself.

#include "ns/Date.h"

class CalendarViewController;

class CalendarViewControllerDelegate {
public:
    virtual ~CalendarViewControllerDelegate() = default;
    virtual void calendarViewControllerDateDidChange(CalendarViewController& controller, ns::Date date) = 0;
};
