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

// Newest-last writers keep at most this many records (the oldest go first).
inline constexpr std::size_t kAppendCap = 20;
// The two-tab search keeps its lists at five, newest first.
inline constexpr std::size_t kFrontCap = 5;

// The records of the file; empty when it is missing or unreadable.
ns::Array read(const std::string& file);
// Writes the whole list atomically; a failed write is not reported.
void write(const std::string& file, const ns::Array& records);

// Removes an equal record, appends the record (newest last), drops the
// oldest beyond kAppendCap, writes; the list as written.
ns::Array appendNewest(const std::string& file, const ns::Value& record);
// Removes an equal record, puts the record first, keeps kFrontCap, writes.
ns::Array insertNewestFirst(const std::string& file, const ns::Value& record);

}  // namespace searchHistory
