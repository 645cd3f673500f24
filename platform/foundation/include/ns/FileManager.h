#pragma once
// Files and folders (NSFileManager, and NSData/NSString's file reading and
// writing). The container's folders are in ns/Sandbox.h.
//
// Failures are ns::Error values in kCocoaErrorDomain with Foundation's codes
// and the path under "NSFilePath"; nothing throws.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ns/Data.h"
#include "ns/Date.h"
#include "ns/Error.h"

namespace ns {

inline constexpr long kFileNoSuchFileError = 4;
inline constexpr long kFileReadUnknownError = 256;
inline constexpr long kFileReadNoPermissionError = 257;
inline constexpr long kFileReadTooLargeError = 263;
inline constexpr long kFileWriteUnknownError = 512;
inline constexpr long kFileWriteNoPermissionError = 513;
inline constexpr long kFileWriteFileExistsError = 516;
inline constexpr long kFileWriteOutOfSpaceError = 640;

struct FileAttributes {
    std::uint64_t size = 0;
    Date modificationDate;
    bool isDirectory = false;
    bool isRegularFile = false;
};

class FileManager {
public:
    static std::shared_ptr<FileManager> defaultManager();

    bool fileExistsAtPath(std::string_view path) const;
    bool fileExistsAtPath(std::string_view path, bool* isDirectory) const;

    // Removes a file or a folder with its contents. False when nothing was
    // there or something could not be removed.
    bool removeItemAtPath(std::string_view path, Error* error = nullptr) const;
    // Copies a file or a folder tree; fails when the destination exists.
    bool copyItemAtPath(std::string_view from, std::string_view to, Error* error = nullptr) const;
    // Renames (or copies and removes across file systems); fails when the destination exists.
    bool moveItemAtPath(std::string_view from, std::string_view to, Error* error = nullptr) const;
    // Without intermediates the parent must exist and the folder must not.
    bool createDirectoryAtPath(std::string_view path, bool withIntermediateDirectories, Error* error = nullptr) const;
    // Entry names, sorted, without "." and "..".
    std::optional<std::vector<std::string>> contentsOfDirectoryAtPath(std::string_view path,
                                                                      Error* error = nullptr) const;
    std::optional<FileAttributes> attributesOfItemAtPath(std::string_view path, Error* error = nullptr) const;
    // Moves what stands at path and cannot be used out of the way, so that a
    // new file can take its place and the old one can still be looked at:
    // to PATH.corrupt-STAMP (the UTC time; -2, -3, ... up to -99 when that is
    // taken), never over another file. The new path, or nullopt (the error
    // names the last name tried).
    std::optional<std::string> setAsideItemAtPath(std::string_view path, Error* error = nullptr) const;
    // Where the program keeps a file of its own (a lock, a record, a store, a
    // database and its side files) only a regular file, or nothing, may stand:
    // anything else (a folder, a link, a pipe, a socket, a device) is set aside
    // as above, with a warning that names both paths, so that a new file can be
    // made there. False when something else stays (it could not be moved: the
    // warning and the error say why); *setAside names where a moved one went.
    bool makeRoomForOwnFileAtPath(std::string_view path, std::optional<std::string>* setAside = nullptr,
                                  Error* error = nullptr) const;
    // Opens a file the program keeps for itself with open(2)'s flags, creating
    // it owner-only when absent; never through a link and never waiting on a
    // pipe (O_CREAT, O_NOFOLLOW, O_NONBLOCK and O_CLOEXEC are added). Anything
    // but a regular file standing there makes room as above for a new file.
    // The descriptor, or -1.
    int openOwnFileAtPath(std::string_view path, int flags, Error* error = nullptr) const;

    std::optional<Data> readData(std::string_view path, Error* error = nullptr) const;
    std::optional<std::string> readString(std::string_view path, Error* error = nullptr) const;
    // Atomic writes go to a temporary file in the same folder, are flushed to
    // disk and renamed over the target, so readers see the old or the new
    // content, never a part.
    bool writeData(const Data& data, std::string_view path, bool atomically = true, Error* error = nullptr) const;
    bool writeString(std::string_view text, std::string_view path, bool atomically = true,
                     Error* error = nullptr) const;
};

}  // namespace ns
