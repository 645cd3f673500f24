#include "mapindoorsdk/engine/EngineSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

namespace indoor {

double engineMillis() {
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return double(duration_cast<microseconds>(steady_clock::now() - start).count()) / 1000.0;
}

std::recursive_mutex& engineLock() {
    static std::recursive_mutex m;
    return m;
}

namespace image_file_detail {
std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
}  // namespace image_file_detail

bool inflateExactly(const std::uint8_t* data, std::size_t size, std::size_t expected, std::vector<std::uint8_t>& out) {
    if (expected == 0 || size > 0xffffffffu || expected > 0xffffffffu) return false;
    out.assign(expected, 0);
    uLongf length = uLongf(expected);
    if (uncompress(out.data(), &length, data, uLong(size)) != Z_OK || length != expected) {
        out.clear();
        return false;
    }
    return true;
}

bool decodeImage(ImageRecord& record, const std::uint8_t* data, std::size_t size) {
    using image_file_detail::le32;
    record = ImageRecord{};
    if (size < 16) return false;
    const std::uint32_t w = le32(data), h = le32(data + 4), bpp = le32(data + 8), compressed = le32(data + 12);
    if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide || (bpp != 3 && bpp != 4)) return false;
    if (std::uint64_t(compressed) > std::uint64_t(size) - 16) return false;
    const std::uint64_t expected = std::uint64_t(w) * h * bpp;
    std::vector<std::uint8_t> pixels;
    if (!inflateExactly(data + 16, compressed, std::size_t(expected), pixels)) return false;
    record.width = w;
    record.height = h;
    record.bytesPerPixel = bpp;
    record.pixels = std::move(pixels);
    return true;
}

bool readFileBytes(const std::string& path, std::vector<std::uint8_t>& out, std::size_t limit) {
    out.clear();
    // Opened without blocking and read only when a regular file: a pipe or a
    // device in the map folder would hold the reader for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::uint64_t(st.st_size) <= limit;
    if (ok) {
        out.resize(std::size_t(st.st_size));
        std::size_t got = 0;
        while (got < out.size()) {
            const ssize_t r = ::read(fd, out.data() + got, out.size() - got);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            got += std::size_t(r);
        }
        ok = got == out.size();
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

bool readImage(ImageRecord& record, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    // The largest image file: 4096 x 4096 x 4 pixels, and zlib's worst case beside.
    if (!readFileBytes(path, bytes, std::size_t(kMaxImageSide) * kMaxImageSide * 4 + (1u << 20))) {
        record = ImageRecord{};
        return false;
    }
    return decodeImage(record, bytes.data(), bytes.size());
}

}  // namespace indoor
