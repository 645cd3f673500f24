/*
 * Maps server URLs to local paths and writes files there. relativePathBelow brings the URL and the
 * base into standardPath form and cuts the base off; saveDataToFile puts the remainder below the
 * local folder and writes the bytes. No state is kept between calls.
 */
#include "ZelCore/Utils/Downloader/DownloadUtil.h"

#include <filesystem>
#include <vector>

#include "ns/FileManager.h"
#include "ns/Sandbox.h"
#include "ns/String.h"

std::optional<std::string> DownloadUtil::getFileTypeByFilename(std::string_view path) {
    const auto slash = path.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Only the last part is searched, so "a.b/c" gives nullopt. "x.tar.gz" gives "gz", and a name
    // ending in a dot gives "".
    const auto dot = last.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    return std::string(last.substr(dot + 1));
}

std::string DownloadUtil::getFileLocalPath(std::string_view relativePath, std::string_view basePath) {
    return ns::pathByAppending(ns::pathByAppending(ns::homeDirectory(), basePath), relativePath);
}

std::string DownloadUtil::standardPath(std::string_view path) {
    std::vector<std::string> parts;
    for (auto& part : ns::componentsSeparatedByString(path, "/")) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // With nothing left to take away, ".." is simply dropped: "/../a" becomes "/a".
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(std::move(part));
    }
    std::string out = !path.empty() && path.front() == '/' ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    return out;
}

std::optional<std::string> DownloadUtil::relativePathBelow(std::string_view url, std::string_view serverBasePath) {
    const std::string file = standardPath(url);
    const std::string base = standardPath(serverBasePath);
    // A URL equal to the base has no path below it. The size test also makes the index in the next
    // check valid. For the base "http:/h/site" (12 characters) and "http:/h/site/a.png", index 12
    // is the "/" and the remainder is "a.png".
    if (base.empty() || file.size() <= base.size() || file.compare(0, base.size(), base) != 0) return std::nullopt;
    // Below the base means below one of its folders, not beside it ("/site2" is not below "/site").
    if (file[base.size()] != '/') return std::nullopt;
    std::string rest = file.substr(base.size() + 1);
    if (rest.empty() || rest.find('\0') != std::string::npos) return std::nullopt;
    return rest;
}

bool DownloadUtil::saveDataToFile(const ns::Data& data, std::string_view serverBasePath, std::string_view urlPath,
                                  std::string_view localbasePath) {
    const auto rest = relativePathBelow(urlPath, serverBasePath);
    if (!rest) return false;
    const std::string local = getFileLocalPath(*rest, localbasePath);
    auto fm = ns::FileManager::defaultManager();
    fm->createDirectoryAtPath(std::filesystem::path(local).parent_path().string(), true);
    return fm->writeData(data, local);
}
