/*
 * Puts POSIX and std::filesystem calls behind one set of file operations that report failure
 * through the return value and an optional Error. The helpers in filemanager_detail turn an errno
 * value into an error code and a readable text, and do the longer work of reading, writing and
 * copying. An atomic write goes through a temporary file and a rename, and a move first tries a
 * rename that refuses to replace. Opening a program's own file may first move aside whatever holds
 * the name without being a regular file. The methods use no member state, so the outcome depends
 * on the file system alone.
 */
#include "ns/FileManager.h"

#include "PosixIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "ns/Log.h"
#include "ns/Singleton.h"

namespace ns {
namespace filemanager_detail {

using posix_io::writeAll;

std::string str(std::string_view s) { return std::string(s); }

// Joins the parts to a text such as: Could not read "/a/b": No such file or directory. An err of 0
// leaves out both the system text and NSUnderlyingError.
Error makeError(long code, std::string_view path, int err, std::string_view what) {
    std::string text(what);
    text += " \"" + str(path) + "\"";
    if (err) text += std::string(": ") + std::strerror(err);
    Dictionary info;
    info.set(kLocalizedDescriptionKey, Value(text));
    info.set("NSFilePath", Value(str(path)));
    if (err) info.set("NSUnderlyingError", Value(static_cast<long>(err)));
    return Error(kCocoaErrorDomain, code, Value(std::move(info)));
}

long readCode(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
            // ENOTDIR means that a parent in the path is not a folder, so the item cannot exist
            // either.
            return kFileNoSuchFileError;
        case EACCES:
        case EPERM:
            return kFileReadNoPermissionError;
        default:
            return kFileReadUnknownError;
    }
}

long writeCode(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
            return kFileNoSuchFileError;
        case EACCES:
        case EPERM:
        // Unlike readCode(), this also has to sort failures that only a change can meet: a
        // read-only file system, a name already taken, a full disk or an exhausted quota.
        case EROFS:
            return kFileWriteNoPermissionError;
        case EEXIST:
            return kFileWriteFileExistsError;
        case ENOSPC:
        case EDQUOT:
            return kFileWriteOutOfSpaceError;
        default:
            return kFileWriteUnknownError;
    }
}

// The result is false in every case, so a caller can fill the error and fail in one return
// statement. The error pointer may be null.
bool report(Error* error, long code, std::string_view path, int err, std::string_view what) {
    if (error) *error = makeError(code, path, err, what);
    return false;
}

// Examples: "/a/b" gives "/a", "/a" gives "/", and "a" gives ".", the current folder.
std::string parentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A rename changes the folder, not the file, so the folder needs its own fsync to keep the new
// name through a power loss. This is best effort: a failure here does not fail the write.
void syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool writeFile(const Data& data, const std::string& path, bool atomically, Error* error) {
    if (!atomically) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return report(error, writeCode(errno), path, errno, "Could not write");
        bool ok = writeAll(fd, data.data(), data.size());
        // Saved before close(), which may overwrite errno.
        int err = errno;
        ::close(fd);
        return ok ? true : report(error, writeCode(err), path, err, "Could not write");
    }
    // The temporary file lies beside the target because rename() cannot cross file systems.
    // mkostemp() writes the chosen letters over the six X, hence the changeable string.
    std::string tmp = path + ".tmp-XXXXXX";
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return report(error, writeCode(errno), path, errno, "Could not write");
    // mkostemp() creates the file with mode 0600, so the usual 0644 has to be set by hand. The
    // fsync comes before the rename; otherwise a crash could leave the final name on a file whose
    // bytes never reached the disk.
    bool ok = writeAll(fd, data.data(), data.size()) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    int err = errno;
    // A late write error can show up only at close(). It counts only if nothing failed earlier, so
    // the first cause is the one reported.
    if (::close(fd) != 0 && ok) ok = false, err = errno;
    // Until this rename succeeds the old file is untouched, and readers see either the old content
    // or the new, never a mixture.
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false, err = errno;
    if (!ok) {
        ::unlink(tmp.c_str());
        return report(error, writeCode(err), path, err, "Could not write");
    }
    syncDirectory(parentOf(path));
    return true;
}

// A file of the home can be replaced by anything: a pipe would block the
// read for ever and a device link never end it, so only regular files up to
// kMaxReadSize are read (opened without blocking, checked once open).
constexpr std::size_t kMaxReadSize = 64u << 20;

std::optional<Data> readFile(const std::string& path, Error* error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        report(error, readCode(errno), path, errno, "Could not read");
        return std::nullopt;
    }
    struct stat st {};
    // The check uses the open descriptor, not the path, so the file that was judged is the file
    // that is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > kMaxReadSize) {
        // A folder gives EISDIR, a regular file over the limit EFBIG, and the rest EINVAL. If
        // fstat() itself failed, st is still zeroed and EINVAL results.
        const int err = S_ISDIR(st.st_mode) ? EISDIR : S_ISREG(st.st_mode) ? EFBIG : EINVAL;
        ::close(fd);
        report(error, kFileReadUnknownError, path, err, "Could not read");
        return std::nullopt;
    }
    Data out;
    // The size only saves reallocations. Some regular files, such as those in /proc, report 0 and
    // still have content, so the loop below reads to the end regardless.
    if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buf[65536];
    for (;;) {
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r == 0) break;
        if (r < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            report(error, readCode(err), path, err, "Could not read");
            return std::nullopt;
        }
        out.insert(out.end(), buf, buf + r);
        // The file may grow after fstat(), so the limit is checked again on what was really read.
        // The buffer can pass it by less than one 64 KiB block before the read is given up.
        if (out.size() > kMaxReadSize) {
            ::close(fd);
            report(error, kFileReadUnknownError, path, EFBIG, "Could not read");
            return std::nullopt;
        }
    }
    ::close(fd);
    return out;
}

// Copies one entry (file, link or folder tree) to a path that must not exist.
bool copyTree(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec) {
    namespace fs = std::filesystem;
    // symlink_status() looks at the link itself. Following it would copy the target's content, and
    // a link to a parent folder would make the recursion endless.
    auto status = fs::symlink_status(from, ec);
    if (ec) return false;
    if (fs::is_symlink(status)) {
        fs::copy_symlink(from, to, ec);
        return !ec;
    }
    if (fs::is_directory(status)) {
        if (!fs::create_directory(to, ec)) {
            // create_directory() returns false without an error when the folder is already there.
            // The target must be new, so that case is turned into an error here.
            if (!ec) ec = std::make_error_code(std::errc::file_exists);
            return false;
        }
        fs::permissions(to, status.permissions(), ec);
        for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
            // The first entry that fails ends the whole copy. What was copied so far stays for the
            // caller to clear, as copyItemAtPath() does.
            if (!copyTree(it->path(), to / it->path().filename(), ec)) return false;
        }
        return !ec;
    }
    return fs::copy_file(from, to, fs::copy_options::none, ec) && !ec;
}

}  // namespace filemanager_detail

std::shared_ptr<FileManager> FileManager::defaultManager() {
    return sharedInstance<FileManager>([] { return std::make_shared<FileManager>(); });
}

bool FileManager::fileExistsAtPath(std::string_view path) const { return fileExistsAtPath(path, nullptr); }

// stat() follows links, so a link whose target is gone counts as missing. When the result is
// false, isDirectory keeps its old value.
bool FileManager::fileExistsAtPath(std::string_view path, bool* isDirectory) const {
    struct stat st {};
    if (path.empty() || ::stat(std::string(path).c_str(), &st) != 0) return false;
    if (isDirectory) *isDirectory = S_ISDIR(st.st_mode);
    return true;
}

bool FileManager::removeItemAtPath(std::string_view path, Error* error) const {
    namespace fd = filemanager_detail;
    std::error_code ec;
    std::string p(path);
    // remove_all() takes a whole folder tree, but removes a link without touching its target. It
    // does not treat a missing path as an error and returns 0, which is reported below as "no such
    // file".
    auto removed = std::filesystem::remove_all(p, ec);
    if (ec) return fd::report(error, fd::writeCode(ec.value()), p, ec.value(), "Could not remove");
    if (removed == 0) return fd::report(error, kFileNoSuchFileError, p, ENOENT, "Could not remove");
    return true;
}

bool FileManager::copyItemAtPath(std::string_view from, std::string_view to, Error* error) const {
    namespace fd = filemanager_detail;
    std::string src(from), dst(to);
    struct stat st {};
    // lstat() sees a link whose target is gone as an existing item, both as source here and as
    // target below.
    if (::lstat(src.c_str(), &st) != 0) return fd::report(error, fd::readCode(errno), src, errno, "Could not copy");
    if (::lstat(dst.c_str(), &st) == 0)
        return fd::report(error, kFileWriteFileExistsError, dst, EEXIST, "Could not copy to");
    std::error_code ec;
    if (!fd::copyTree(src, dst, ec)) {
        // Should copyTree() fail without a code, EIO stands in, so that the report still carries a
        // cause.
        int err = ec ? ec.value() : EIO;
        // The clean-up has its own error code, so the reason for the failed copy is not
        // overwritten.
        std::error_code ignored;
        std::filesystem::remove_all(dst, ignored);
        return fd::report(error, fd::writeCode(err), dst, err, "Could not copy to");
    }
    return true;
}

// Renames the item within its folder and returns the new path. The stamp is in UTC, for example
// "state.db.corrupt-20240131T120000Z".
std::optional<std::string> FileManager::setAsideItemAtPath(std::string_view path, Error* error) const {
    namespace fd = filemanager_detail;
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
    const std::string src(path), base = src + ".corrupt-" + stamp;
    // The stamp alone, then -2 up to -99; a failure names the last name tried.
    constexpr int kLastSuffix = 99;
    std::string target = base;
    for (int n = 2;; ++n) {
        // RENAME_NOREPLACE makes the check for a free name and the rename one step, so an item set
        // aside earlier is never overwritten.
        if (::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return target;
        // Each pass tries the name made by the pass before: n = 2 tries the bare stamp, n = 3
        // tries "-2", and n = 100 tries "-99" and then gives up. Errors other than EEXIST end the
        // loop at once, since another name would not help.
        if (errno != EEXIST || n > kLastSuffix) break;
        target = base + "-" + std::to_string(n);
    }
    const int err = errno;
    fd::report(error, fd::writeCode(err), target, err, "Could not move to");
    return std::nullopt;
}

// Returns true when the path is free to use: nothing is there, a regular file is there, or the
// obstacle was moved. setAside is filled only in the last case.
bool FileManager::makeRoomForOwnFileAtPath(std::string_view path, std::optional<std::string>* setAside,
                                           Error* error) const {
    const std::string p(path);
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return true;
    // A local error is used because the log needs the reason even when the caller passed no error
    // pointer.
    Error why;
    auto aside = setAsideItemAtPath(p, &why);
    if (!aside) {
        ns::logWarning("%s is not a regular file and could not be moved: %s\n", p.c_str(),
                       why.localizedDescription().c_str());
        if (error) *error = why;
        return false;
    }
    ns::logWarning("%s was not a regular file; moved it to %s for a new file\n", p.c_str(), aside->c_str());
    if (setAside) *setAside = std::move(aside);
    return true;
}

// Returns a descriptor that the caller must close, or -1. A file created here is readable and
// writable by its owner only.
int FileManager::openOwnFileAtPath(std::string_view path, int flags, Error* error) const {
    namespace fd = filemanager_detail;
    const std::string p(path);
    // O_NOFOLLOW makes a link in the last part of the path fail instead of opening its target, and
    // O_NONBLOCK keeps a pipe from holding up the open.
    const int all = flags | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int f = ::open(p.c_str(), all, 0600);
    struct stat st {};
    if (f >= 0 && ::fstat(f, &st) == 0 && S_ISREG(st.st_mode)) return f;
    // A descriptor that did open but is no regular file, such as a device, has no errno of its
    // own, so EINVAL is used.
    int err = f >= 0 ? EINVAL : errno;
    if (f >= 0) ::close(f);
    // A regular file that does not open is the caller's to look at, not to move.
    if (::lstat(p.c_str(), &st) != 0 || S_ISREG(st.st_mode)) {
        fd::report(error, fd::writeCode(err), p, err, "Could not open");
        return -1;
    }
    if (!makeRoomForOwnFileAtPath(p, nullptr, error)) return -1;
    // O_EXCL accepts only a file that this call creates. If something else took the freed name in
    // the meantime, the open fails instead of using it.
    f = ::open(p.c_str(), all | O_EXCL, 0600);
    if (f < 0) {
        err = errno;
        fd::report(error, fd::writeCode(err), p, err, "Could not open");
    }
    return f;
}

bool FileManager::moveItemAtPath(std::string_view from, std::string_view to, Error* error) const {
    namespace fd = filemanager_detail;
    std::string src(from), dst(to);
    struct stat st {};
    if (::lstat(src.c_str(), &st) != 0) return fd::report(error, fd::readCode(errno), src, errno, "Could not move");
    // renameat2 refuses to replace, so a file appearing meanwhile is not lost.
    if (::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0) return true;
    int err = errno;
    if (err == EEXIST) return fd::report(error, kFileWriteFileExistsError, dst, err, "Could not move to");
    // EXDEV means that the two paths lie on different file systems, and EINVAL can mean that the
    // file system does not know RENAME_NOREPLACE. Only these two go on to copy and remove.
    if (err != EXDEV && err != EINVAL) return fd::report(error, fd::writeCode(err), dst, err, "Could not move to");
    if (!copyItemAtPath(src, dst, error)) return false;
    // The source goes only after a complete copy. If removing it fails, the result is false
    // although the copy is in place.
    return removeItemAtPath(src, error);
}

bool FileManager::createDirectoryAtPath(std::string_view path, bool withIntermediateDirectories, Error* error) const {
    namespace fd = filemanager_detail;
    std::string p(path);
    if (withIntermediateDirectories) {
        std::error_code ec;
        std::filesystem::create_directories(p, ec);
        bool isDir = false;
        // The state on disk decides, not the return value of create_directories(), which is also
        // false when the folder already existed. Without intermediate folders, an existing folder
        // is an error.
        if (fileExistsAtPath(p, &isDir) && isDir) return true;
        int err = ec ? ec.value() : EEXIST;
        return fd::report(error, fd::writeCode(err), p, err, "Could not create the folder");
    }
    if (::mkdir(p.c_str(), 0755) != 0)
        return fd::report(error, fd::writeCode(errno), p, errno, "Could not create the folder");
    return true;
}

std::optional<std::vector<std::string>> FileManager::contentsOfDirectoryAtPath(std::string_view path,
                                                                               Error* error) const {
    namespace fd = filemanager_detail;
    std::string p(path);
    DIR* dir = ::opendir(p.c_str());
    if (!dir) {
        fd::report(error, fd::readCode(errno), p, errno, "Could not list");
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        std::string_view n = e->d_name;
        if (n != "." && n != "..") names.emplace_back(n);
    }
    ::closedir(dir);
    // readdir() gives names in no fixed order. Sorting by bytes makes the result repeatable;
    // HandoffExchange::latest() settles equal times by it.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<FileAttributes> FileManager::attributesOfItemAtPath(std::string_view path, Error* error) const {
    namespace fd = filemanager_detail;
    std::string p(path);
    struct stat st {};
    // Links are followed, so size, date and kind are those of the target.
    if (::stat(p.c_str(), &st) != 0) {
        fd::report(error, fd::readCode(errno), p, errno, "No attributes for");
        return std::nullopt;
    }
    FileAttributes a;
    a.size = static_cast<std::uint64_t>(st.st_size);
    // Seconds and nanoseconds are joined into one number: 10 s and 500000000 ns give 10.5.
    a.modificationDate = Date::dateWithTimeIntervalSince1970(static_cast<double>(st.st_mtim.tv_sec) +
                                                             static_cast<double>(st.st_mtim.tv_nsec) / 1e9);
    a.isDirectory = S_ISDIR(st.st_mode);
    a.isRegularFile = S_ISREG(st.st_mode);
    return a;
}

std::optional<Data> FileManager::readData(std::string_view path, Error* error) const {
    return filemanager_detail::readFile(std::string(path), error);
}

std::optional<std::string> FileManager::readString(std::string_view path, Error* error) const {
    auto data = readData(path, error);
    if (!data) return std::nullopt;
    return stringFromData(*data);
}

bool FileManager::writeData(const Data& data, std::string_view path, bool atomically, Error* error) const {
    return filemanager_detail::writeFile(data, std::string(path), atomically, error);
}

bool FileManager::writeString(std::string_view text, std::string_view path, bool atomically, Error* error) const {
    return writeData(dataFromString(text), path, atomically, error);
}

}  // namespace ns
