#pragma once
// How the downloader maps a server's files to local ones: a file fetched
// from base URL + relative path is stored at <home>/<base folder>/<relative
// path>. URLs are compared in standard path form (no empty, "." or ".."
// parts), so a URL that climbs out of the base with ".." is outside it and
// nothing is written outside the base folder.

#include <optional>
#include <string>
#include <string_view>

#include "ns/Data.h"

class DownloadUtil {
public:
    DownloadUtil() = delete;

    // The text after the last "." of the last part; nullopt when that part has none.
    static std::optional<std::string> getFileTypeByFilename(std::string_view path);
    // <home>/<basePath>/<relativePath>
    static std::string getFileLocalPath(std::string_view relativePath, std::string_view basePath);
    // The path of url below serverBasePath (both in standard form), or
    // nullopt when url does not lie below it.
    static std::optional<std::string> relativePathBelow(std::string_view url, std::string_view serverBasePath);
    // Stores the bytes at the local path of urlPath, making its folders;
    // false (nothing written) for a URL outside the base.
    static bool saveDataToFile(const ns::Data& data, std::string_view serverBasePath, std::string_view urlPath,
                               std::string_view localbasePath);
    // The standard path form: parts joined by single "/", "." dropped, ".."
    // taking the part before it away; a leading "/" kept.
    static std::string standardPath(std::string_view path);
};
