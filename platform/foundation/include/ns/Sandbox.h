#pragma once
// The program's home folder, laid out like an iOS container:
// Documents/, Library/Caches/, Library/Preferences/, tmp/ and
// AppGroups/<group id>/. $ZELVANE_HOME, else $XDG_DATA_HOME/zelvane, else
// ~/.local/share/zelvane. Read afresh on every call, so tests can switch homes.
//
// An extension program keeps its own container inside that home,
// PlugIns/<bundle id>/, while the app groups (and the sockets named from
// them) stay in the home the programs share.

#include <string>
#include <string_view>

namespace ns {

std::string homeDirectory();
// The home shared by the programs of one install (the phone program's own).
std::string sharedHomeDirectory();
// From now on homeDirectory() is PlugIns/<bundleIdentifier>/ of the shared
// home; empty goes back to the shared home. Reset between tests.
void usePlugInContainer(std::string_view bundleIdentifier);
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
