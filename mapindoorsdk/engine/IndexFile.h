#pragma once
// The map folder's index file: LE32 inflated length n, LE32 compressed length
// m, then m bytes of zlib data inflating to the JSON text. Both lengths are
// bounded (n up to 16 MiB, m within the file) and the stream must inflate to
// exactly n bytes.

#include <cstddef>
#include <cstdint>
#include <string>

namespace indoor {

inline constexpr std::size_t kMaxIndexText = 16u << 20;

// The text up to its first zero byte; false for a missing or malformed file.
bool readIndexFile(const std::string& path, std::string& text);
bool decodeIndex(const std::uint8_t* data, std::size_t size, std::string& text);

}  // namespace indoor
