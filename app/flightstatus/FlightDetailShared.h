#pragma once
// What the fare-side flight detail's three sources share: the record's
// texts and dates and the 320-point layout rule.

#include <string>

#include "app/flightsearch/FlightSearchCalls.h"
#include "app/ticket/TicketCalls.h"

namespace flight_detail {

using flightsearch::str;
using flightsearch::trimmed;
using ticket::dashedDate;
using ticket::withoutDateMarks;
// The vertical factor (W / 320 on screens 667 high or more, else 1),
// a scaled x or width, a scaled y or height.
double sy();
double ws(double v);
double ts(double v);

}  // namespace flight_detail
