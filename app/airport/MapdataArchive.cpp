/*
 * Unpacks a zip into a folder so that the folder's presence alone marks a finished unpack. unpack
 * writes to a sibling ".part" folder through extractAll, which stops at the first entry it refuses
 * or fails to write, and renames the result into place last. setAside clears a folder that exists
 * but would not load; without that, unpack would keep returning early.
 */
#include "app/airport/MapdataArchive.h"

#include <sys/stat.h>
#include <unzip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "ns/Log.h"

namespace MapdataArchive {

namespace fs = std::filesystem;

// Walks the name piece by piece between slashes. "a/../b" gives "a", then ".." and is refused,
// while "a..b" is one piece and passes.
bool isSafeEntryName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find('\\') != std::string::npos) return false;
    if (name.size() > 1 && name[1] == ':') return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        // Without a further slash, find gives npos and min turns it into the name's length, so the
        // last piece is checked too; start then passes the end and the loop stops.
        const std::size_t end = std::min(name.find('/', start), name.size());
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

namespace archive_detail {

struct Zip {
    unzFile file = nullptr;
    // Closes the archive on every way out of unpack, including the early returns.
    ~Zip() {
        if (file) unzClose(file);
    }
};

bool isLink(const unz_file_info64& info) {
    // Unix makers keep the mode in the high half of the external attributes.
    const unsigned long mode = (info.external_fa >> 16) & 0xffff;
    // Links are refused because a later entry written through one could land outside the folder.
    return S_ISLNK(mode);
}

bool extractAll(unzFile zip, const fs::path& into) {
    unsigned long long total = 0;
    std::vector<char> buffer(1 << 16);
    for (int r = unzGoToFirstFile(zip); r == UNZ_OK; r = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char name[1024];
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
        // A longer name is cut without its terminating zero.
        if (info.size_filename >= sizeof name) return false;
        const std::string entry(name, info.size_filename);
        if (!isSafeEntryName(entry) || isLink(info)) {
            ns::logWarning("mapdatalomar.zip: refused entry %s\n", entry.c_str());
            return false;
        }
        // Adds the size the archive states, so an entry that takes the sum over 512 << 20 =
        // 536870912 bytes is refused before any of it is written.
        total += info.uncompressed_size;
        if (total > kMaxTotalBytes) return false;
        const fs::path target = into / entry;
        std::error_code ec;
        if (entry.back() == '/') {
            fs::create_directories(target, ec);
            if (ec) return false;
            continue;
        }
        // An archive need not list a folder before the files in it, so the parents are made here
        // as well.
        fs::create_directories(target.parent_path(), ec);
        if (ec || unzOpenCurrentFile(zip) != UNZ_OK) return false;
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        unsigned long long written = 0;
        int n = 0;
        while ((n = unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size()))) > 0) {
            written += unsigned(n);
            // The stated size bounds what is written, whatever the stream holds.
            if (written > info.uncompressed_size) break;
            out.write(buffer.data(), n);
        }
        // n is 0 only at the proper end of the data: a read error leaves it negative and the break
        // above leaves it positive. Closing a fully read entry also reports a checksum mismatch.
        const bool ok = unzCloseCurrentFile(zip) == UNZ_OK && n == 0 && written == info.uncompressed_size && out;
        if (!ok) return false;
    }
    return true;
}

}  // namespace archive_detail

void setAside(const std::string& folder) {
    std::error_code ec;
    const fs::path aside = folder + ".damaged";
    // An earlier ".damaged" folder has to go first, as a rename onto a folder with content fails.
    fs::remove_all(aside, ec);
    fs::rename(folder, aside, ec);
    // If the move fails the folder is deleted instead, since unpack does nothing while it exists.
    if (ec) fs::remove_all(folder, ec);
    ns::logWarning("mapdatalomar: the map data would not load; unpacked again\n");
}

// The folder must be named without a trailing slash: "maps" gives the sibling "maps.part", but
// "maps/" would give "maps/.part" inside the folder itself.
bool unpack(const std::string& zipPath, const std::string& folder) {
    std::error_code ec;
    if (fs::exists(folder, ec)) return true;
    archive_detail::Zip zip;
    zip.file = unzOpen64(zipPath.c_str());
    if (!zip.file) return false;
    const fs::path part = folder + ".part";
    // Clears what an interrupted run may have left, so old files do not mix with the new ones.
    fs::remove_all(part, ec);
    fs::create_directories(part, ec);
    if (ec) return false;
    if (!archive_detail::extractAll(zip.file, part)) {
        fs::remove_all(part, ec);
        return false;
    }
    fs::rename(part, folder, ec);
    if (ec) {
        fs::remove_all(part, ec);
        return false;
    }
    return true;
}

}  // namespace MapdataArchive
