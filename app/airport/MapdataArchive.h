#pragma once
// The terminal maps' archive unpacked into a folder: every entry is checked
// first (no absolute name, no "..", no link, bounded sizes), the files land
// in "<folder>.part" and the folder appears only when all of them did, so a
// failed unpack leaves nothing behind and is tried again next time.

#include <string>

namespace MapdataArchive {

inline constexpr unsigned long long kMaxTotalBytes = 512ull << 20;

// True when folder exists afterwards, unpacked now from zipPath or before.
bool unpack(const std::string& zipPath, const std::string& folder);
// Moves a folder whose map would not load to "<folder>.damaged" (replacing
// an earlier one), so that the next unpack takes the archive's again.
void setAside(const std::string& folder);
// Whether an entry name stays inside the folder it is unpacked into.
bool isSafeEntryName(const std::string& name);

}  // namespace MapdataArchive
