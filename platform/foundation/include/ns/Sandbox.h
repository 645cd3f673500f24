#pragma once
// The program's home folder, laid out like an iOS container:
// Documents/, Library/Caches/, Library/Preferences/, tmp/ and
// AppGroups/<group id>/. $ZELVANE_HOME, else $XDG_DATA_HOME/zelvane, else
// ~/.local/share/zelvane. Read afresh on every call, so tests can switch homes.

#include <string>
#include <string_view>

namespace ns {

std::string homeDirectory();
std::string documentsDirectory();
std::string libraryDirectory();
std::string cachesDirectory();
std::string preferencesDirectory();
std::string temporaryDirectory();
// The shared container of an app group; the group id must be a plain name.
std::string appGroupDirectory(std::string_view groupId);

// Joins path parts with single slashes.
std::string pathByAppending(std::string_view base, std::string_view component);

}  // namespace ns
