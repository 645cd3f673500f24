/*
 * Works out the directories the program keeps its data in and creates them as they are asked for.
 * The home is read from the environment at every call and nothing is cached. The one shared state
 * is the plug-in identifier: while it is set, homeDirectory() and the folders built on it move
 * below PlugIns, so usePlugInContainer() has to come before those paths are asked for. The shared
 * home and the app groups ignore the identifier.
 */
#include "ns/Sandbox.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "ns/Singleton.h"

namespace ns {
namespace sandbox_detail {

// A failure is swallowed and the path returned regardless, so a caller learns of it only on using
// the directory.
std::string ensure(std::string path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return path;
}

// The home holds the session and the traveller's data: the owner's only,
// also when an older start made it open to others.
std::string ensureOwnerOnly(std::string path) {
    ensure(path);
    struct stat st {};
    // Only bits are taken away: 0755 has 055 under the mask and becomes 0700, while 0500 is left
    // alone. A directory of another owner is not touched.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 077) && st.st_uid == ::geteuid())
        ::chmod(path.c_str(), st.st_mode & 0700);
    return path;
}

// A variable set to nothing counts as unset, so the next choice applies.
std::string computeHome() {
    if (const char* h = std::getenv("ZELVANE_HOME"); h && *h) return h;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/zelvane";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/share/zelvane";
}

struct PlugIn {
    std::string bundleIdentifier;
};

std::shared_ptr<PlugIn> plugIn() {
    return sharedInstance<PlugIn>([] { return std::make_shared<PlugIn>(); });
}

// An identifier as one folder name.
std::string folderName(std::string_view id) {
    std::string name(id);
    // Different identifiers can share a folder: "a/b" and "a_b" both give "a_b".
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    // Appended to a path, these names would mean the parent folder or one above it.
    if (name.empty() || name == "." || name == "..") name = "_";
    return name;
}

}  // namespace sandbox_detail

// Joins with exactly one slash: "/a//" and "/b" give "/a/b". A base of "/" keeps its slash, and an
// empty base gives "/b".
std::string pathByAppending(std::string_view base, std::string_view component) {
    std::string out(base);
    while (!out.empty() && out.back() == '/' && out.size() > 1) out.pop_back();
    while (!component.empty() && component.front() == '/') component.remove_prefix(1);
    if (component.empty()) return out;
    if (out.empty() || out.back() != '/') out += '/';
    out += component;
    return out;
}

std::string sharedHomeDirectory() { return sandbox_detail::ensureOwnerOnly(sandbox_detail::computeHome()); }

std::string homeDirectory() {
    const std::string id = sandbox_detail::plugIn()->bundleIdentifier;
    if (id.empty()) return sharedHomeDirectory();
    return sandbox_detail::ensure(sandbox_detail::computeHome() + "/PlugIns/" + sandbox_detail::folderName(id));
}

// An empty identifier leads back to the shared home.
void usePlugInContainer(std::string_view bundleIdentifier) {
    sandbox_detail::plugIn()->bundleIdentifier = std::string(bundleIdentifier);
}

std::string documentsDirectory() { return sandbox_detail::ensure(homeDirectory() + "/Documents"); }
std::string libraryDirectory() { return sandbox_detail::ensure(homeDirectory() + "/Library"); }
std::string cachesDirectory() { return sandbox_detail::ensure(homeDirectory() + "/Library/Caches"); }
std::string preferencesDirectory() { return sandbox_detail::ensure(homeDirectory() + "/Library/Preferences"); }
std::string temporaryDirectory() { return sandbox_detail::ensure(homeDirectory() + "/tmp"); }

std::string appGroupDirectory(std::string_view groupId) {
    // A group id is a plain reverse-DNS name; anything path-like is flattened.
    return sandbox_detail::ensure(sharedHomeDirectory() + "/AppGroups/" + sandbox_detail::folderName(groupId));
}

}  // namespace ns
