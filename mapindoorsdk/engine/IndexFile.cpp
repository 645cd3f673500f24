#include "mapindoorsdk/engine/IndexFile.h"

#include <cstring>
#include <vector>

#include "mapindoorsdk/engine/EngineSupport.h"

namespace indoor {

bool decodeIndex(const std::uint8_t* data, std::size_t size, std::string& text) {
    text.clear();
    if (size < 8) return false;
    auto le32 = [](const std::uint8_t* p) {
        return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
               (std::uint32_t(p[3]) << 24);
    };
    const std::uint32_t n = le32(data), m = le32(data + 4);
    if (n == 0 || n > kMaxIndexText || std::uint64_t(m) > std::uint64_t(size) - 8) return false;
    std::vector<std::uint8_t> inflated;
    if (!inflateExactly(data + 8, m, n, inflated)) return false;
    const void* zero = std::memchr(inflated.data(), 0, inflated.size());
    const std::size_t length =
        zero ? std::size_t(static_cast<const std::uint8_t*>(zero) - inflated.data()) : inflated.size();
    text.assign(reinterpret_cast<const char*>(inflated.data()), length);
    return true;
}

bool readIndexFile(const std::string& path, std::string& text) {
    std::vector<std::uint8_t> bytes;
    // The compressed text cannot be much larger than the text itself.
    if (!readFileBytes(path, bytes, kMaxIndexText + (1u << 20) + 8)) return false;
    return decodeIndex(bytes.data(), bytes.size(), text);
}

}  // namespace indoor
