/*
 * Builds paths under the home and documents folders from caller-given names, which insideFolder
 * first reduces to plain parts, and forwards existence tests and removals to the file manager.
 */
#include "ZelCore/Utils/FileUtil.h"

#include "ns/FileManager.h"
#include "ns/Sandbox.h"
#include "ns/String.h"

namespace file_util_detail {

// The name's parts joined with "/", without empty, "." and ".." parts and NULs.
std::string insideFolder(std::string_view name) {
    std::string out;
    for (const auto& part : ns::componentsSeparatedByString(name, "/")) {
        // A ".." is dropped, not resolved: "a/../b" becomes "a/b", not "b". A name with no usable
        // part gives "".
        if (part.empty() || part == "." || part == ".." || part.find('\0') != std::string::npos) continue;
        if (!out.empty()) out += '/';
        out += part;
    }
    return out;
}

}  // namespace file_util_detail

bool FileUtil::fileExist(const std::string& path) { return ns::FileManager::defaultManager()->fileExistsAtPath(path); }

std::string FileUtil::userPhotoFolder(std::string_view name) {
    // The remaining slashes become "_", so "a/b" ends as tmp/a_b.jpg.
    std::string file = ns::stringByReplacingOccurrencesOfString(file_util_detail::insideFolder(name), "/", "_");
    return ns::pathByAppending(ns::homeDirectory(), "tmp/" + file + ".jpg");
}

std::string FileUtil::documentPath(std::string_view name) {
    return ns::pathByAppending(ns::documentsDirectory(), file_util_detail::insideFolder(name));
}

void FileUtil::removeItemAtPath(const std::string& path) { ns::FileManager::defaultManager()->removeItemAtPath(path); }
