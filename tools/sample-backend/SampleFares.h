#pragma once
// The sample back end's fares follow the day asked for and the clock.
//
// The fare searches (API_TICKETSEARCH_SEARCH with "rbegdate",
// API_TICKETSEARCH_SEARCH_INTER with "departureDate", both yyyyMMdd) get the
// request marks "_flyDay" (yyyy年MM月dd日), "_day" and "_nextDay"
// (yyyy-MM-dd) of that day (today when it is missing or unreadable), so the
// reply files date their fares by the day searched.
//
// Today's domestic fares are those that have not left: a fare whose
// "pbegtime" (HH:mm) is now's minute or earlier is dropped. A reply listing
// more fares than its "pageSize" holds the whole day and gives the page
// asked for ("page", from 1), its "size" the day's fares left; a reply of one
// page lowers its "size" by the fares dropped from it.
//
// The neighbour flights (API_FLIGHTSTATUS_NEIGHBORFLIGHT) are today's, given
// at times relative to now; their day marks follow those times: a departure
// earlier on the clock than now is on the next day ("depad" "+1", and so its
// arrival, "arrad" "+1"), as is an arrival earlier on the clock than its
// departure ("arrad" "+1"); others have none.

#include <string>

#include "ns/Date.h"
#include "ns/Value.h"

namespace sample_fares {

ns::Value withSearchDay(const std::string& apiName, ns::Value envelope, ns::Date now);

void pageFares(const std::string& apiName, const ns::Value& envelope, ns::Value& reply, ns::Date now);

void markNeighbourDays(const std::string& apiName, ns::Value& reply, ns::Date now);

}  // namespace sample_fares
