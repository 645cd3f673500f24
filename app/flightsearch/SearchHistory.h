#pragma once
// The search history files in the documents folder: a property list whose
// root is an array of string dictionaries. Every writer reads the file again
// just before it writes, so two screens never overwrite each other's
// records, and every file is bounded.

#include <cstddef>
#include <string>

#include "ns/Value.h"

namespace searchHistory {

inline constexpr const char* kByCodeFile = "searchFlightByCode.txt";
inline constexpr const char* kByPlaceFile = "searchFlightByPlace.txt";
inline constexpr const char* kGoFile = "searchFlightGo.txt";

// Two records are of one shape when they have the same keys. The route file
// holds two shapes (the data source's full route records and the place
// records of the two-tab screen and the drawer), so the caps count the
// records of the written record's shape only: a writer never drops the
// other shape's records, the other writers' newest among them.

// Newest-last writers keep at most this many records (the oldest go first).
inline constexpr std::size_t kAppendCap = 20;
// The two-tab search keeps its lists at five, newest first.
inline constexpr std::size_t kFrontCap = 5;

// The records of the file; empty when it is missing or unreadable.
ns::Array read(const std::string& file);
// Writes the whole list atomically; a failed write is not reported.
void write(const std::string& file, const ns::Array& records);

// Removes an equal record, appends the record (newest last), drops the
// oldest of its shape beyond kAppendCap, writes; the list as written.
ns::Array appendNewest(const std::string& file, const ns::Value& record);
// Removes an equal record, puts the record first, drops the records of its
// shape after the first kFrontCap, writes; the list as written.
ns::Array insertNewestFirst(const std::string& file, const ns::Value& record);

// The route records as each reader shows them, whichever shape wrote them;
// a record that does not name both places is left out. As place records
// {"startPlace", "endPlace", "startCode", "endCode"} (a full record gives its
// city names) ...
ns::Array asPlaceRecords(const ns::Array& routeRecords);
// ... or as full route records {"startCity", "endCity", "statrtCnbabla",
// "endCnbabla", "startCode", "endCode"} (a place record gives its place
// names for both the names and the short names).
ns::Array asFullRouteRecords(const ns::Array& routeRecords);

}  // namespace searchHistory
