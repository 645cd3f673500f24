#include "ns/Keychain.h"

#include "PosixIO.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <utility>

#include "ns/FileManager.h"
#include "ns/Log.h"
#include "ns/Sandbox.h"

namespace ns {
namespace keychain_detail {

using posix_io::writeAll;

// File layout: "ZKC1", item count, then per item three length-prefixed byte
// strings (service, account, value), then a CRC-32 of all that precedes it.
// Integers are 32-bit little-endian.
constexpr char kMagic[4] = {'Z', 'K', 'C', '1'};
constexpr std::size_t kMaxFileSize = 64u << 20;

using Key = std::pair<std::string, std::string>;
using Items = std::map<Key, Data>;

std::mutex& storeMutex() {
    static std::mutex m;
    return m;
}

std::string directory() {
    const std::string dir = ns::pathByAppending(ns::libraryDirectory(), "Keychains");
    if (::mkdir(dir.c_str(), 0700) != 0 && errno == EEXIST) {
        struct stat st;
        if (::stat(dir.c_str(), &st) == 0 && (st.st_mode & 077)) ::chmod(dir.c_str(), 0700);
    }
    return dir;
}

void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

struct Reader {
    std::string_view in;
    std::size_t pos = 0;

    bool u32(std::uint32_t& v) {
        if (in.size() - pos < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(in[pos + i])) << (8 * i);
        pos += 4;
        return true;
    }
    bool bytes(std::string_view& out) {
        std::uint32_t n;
        if (!u32(n) || in.size() - pos < n) return false;
        out = in.substr(pos, n);
        pos += n;
        return true;
    }
};

std::uint32_t checksum(std::string_view s) {
    return static_cast<std::uint32_t>(
        ::crc32(0L, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size())));
}

std::string encode(const Items& items) {
    std::string out(kMagic, sizeof kMagic);
    putU32(out, static_cast<std::uint32_t>(items.size()));
    for (const auto& [key, value] : items) {
        putU32(out, static_cast<std::uint32_t>(key.first.size()));
        out += key.first;
        putU32(out, static_cast<std::uint32_t>(key.second.size()));
        out += key.second;
        putU32(out, static_cast<std::uint32_t>(value.size()));
        out.append(value.begin(), value.end());
    }
    putU32(out, checksum(out));
    return out;
}

bool decode(std::string_view file, Items& items) {
    if (file.size() < sizeof kMagic + 8 || file.substr(0, sizeof kMagic) != std::string_view(kMagic, sizeof kMagic))
        return false;
    const std::string_view body = file.substr(0, file.size() - 4);
    Reader tail{file, file.size() - 4};
    std::uint32_t stored;
    if (!tail.u32(stored) || stored != checksum(body)) return false;
    Reader r{body, sizeof kMagic};
    std::uint32_t count;
    if (!r.u32(count)) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string_view service, account, value;
        if (!r.bytes(service) || !r.bytes(account) || !r.bytes(value)) return false;
        items[{std::string(service), std::string(account)}] = Data(value.begin(), value.end());
    }
    return r.pos == body.size();
}

// Holds the store's sidecar lock file for the length of one operation.
class FileLock {
public:
    explicit FileLock(const std::string& path) {
        fd_ = FileManager::defaultManager()->openOwnFileAtPath(path, O_RDWR);
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
};

enum class LoadResult { Ok, Missing, Failed };

// Reads the store; fixes a too-open mode; sets a corrupt file aside.
LoadResult load(const std::string& path, Items& items) {
    if (!FileManager::defaultManager()->makeRoomForOwnFileAtPath(path)) return LoadResult::Failed;
    // Without blocking: a pipe put in the store's place meanwhile must not hang the start.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? LoadResult::Missing : LoadResult::Failed;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return LoadResult::Failed;
    }
    if (st.st_mode & 077) ::fchmod(fd, 0600);
    std::string content;
    bool readOk = static_cast<std::size_t>(st.st_size) <= kMaxFileSize;
    if (readOk) {
        content.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < content.size()) {
            const ssize_t n = ::read(fd, content.data() + got, content.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        readOk = got == content.size();
    }
    ::close(fd);
    if (readOk && decode(content, items)) return LoadResult::Ok;
    items.clear();
    const std::string aside = path + ".corrupt";
    if (::rename(path.c_str(), aside.c_str()) != 0) return LoadResult::Failed;
    ns::logWarning("Keychain: the store did not read back; set aside as %s\n", aside.c_str());
    return LoadResult::Missing;
}

// Temporary file, fsync, rename over the store, fsync the folder.
bool save(const std::string& dir, const std::string& path, const Items& items) {
    std::string tmp = path + ".XXXXXX";
    const int fd = ::mkstemp(tmp.data());  // created 0600
    if (fd < 0) return false;
    const std::string content = encode(items);
    bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, content.data(), content.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// Runs one read or read-modify-write of the store under both locks. The
// change returns whether anything needs writing.
template <class Change>
bool withStore(Change change) {
    std::lock_guard<std::mutex> guard(storeMutex());
    const std::string dir = directory();
    const std::string path = ns::pathByAppending(dir, "keychain.db");
    FileLock lock(path + ".lock");
    Items items;
    if (load(path, items) == LoadResult::Failed) return false;
    if (!change(items)) return true;
    return save(dir, path, items);
}

}  // namespace keychain_detail

std::string Keychain::filePath() { return ns::pathByAppending(keychain_detail::directory(), "keychain.db"); }

bool Keychain::setData(std::string_view service, std::string_view account, const Data& value) {
    return keychain_detail::withStore([&](keychain_detail::Items& items) {
        items[{std::string(service), std::string(account)}] = value;
        return true;
    });
}

bool Keychain::set(std::string_view service, std::string_view account, std::string_view value) {
    return setData(service, account, Data(value.begin(), value.end()));
}

std::optional<Data> Keychain::getData(std::string_view service, std::string_view account) {
    std::optional<Data> found;
    keychain_detail::withStore([&](keychain_detail::Items& items) {
        const auto it = items.find({std::string(service), std::string(account)});
        if (it != items.end()) found = it->second;
        return false;
    });
    return found;
}

std::optional<std::string> Keychain::get(std::string_view service, std::string_view account) {
    auto d = getData(service, account);
    if (!d) return std::nullopt;
    return std::string(d->begin(), d->end());
}

bool Keychain::remove(std::string_view service, std::string_view account) {
    return keychain_detail::withStore([&](keychain_detail::Items& items) {
        return items.erase({std::string(service), std::string(account)}) > 0;
    });
}

bool Keychain::removeAll(std::string_view service) {
    return keychain_detail::withStore([&](keychain_detail::Items& items) {
        bool changed = false;
        for (auto it = items.begin(); it != items.end();) {
            if (it->first.first == service) {
                it = items.erase(it);
                changed = true;
            } else {
                ++it;
            }
        }
        return changed;
    });
}

}  // namespace ns
