#pragma once
// Small POSIX helpers shared by the file-writing parts of the foundation.

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace ns::posix_io {

// Writes all n bytes, retrying short writes and interrupted calls.
inline bool writeAll(int fd, const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

}  // namespace ns::posix_io
