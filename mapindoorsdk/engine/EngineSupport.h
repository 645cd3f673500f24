#pragma once
// The engine clock, the engine lock and the reader of the engine's
// compressed image files (icon caches and tiles).

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace indoor {

// Milliseconds since the clock's first use.
double engineMillis();

// The one process-wide lock the map holds while it draws a frame, refreshes
// its layers or applies a camera move.
std::recursive_mutex& engineLock();
using EngineLockGuard = std::lock_guard<std::recursive_mutex>;

// An image file: LE32 width, height, bytes per pixel and compressed length,
// then zlib data of width x height x bytes per pixel bytes, rows top down.
struct ImageRecord {
    std::uint32_t width = 0, height = 0, bytesPerPixel = 0;
    std::vector<std::uint8_t> pixels;
    bool loaded() const { return !pixels.empty(); }
};

// The largest side the engine takes from a file.
inline constexpr std::uint32_t kMaxImageSide = 4096;

// False, leaving the record empty, for a missing file or one whose header
// does not hold: sides 1 ... 4096, 3 or 4 bytes a pixel, the compressed
// bytes within the file and inflating to exactly the pixel count.
bool readImage(ImageRecord& record, const std::string& path);
bool decodeImage(ImageRecord& record, const std::uint8_t* data, std::size_t size);
// The file's bytes, for callers that read whole small files (false when missing or over limit).
bool readFileBytes(const std::string& path, std::vector<std::uint8_t>& out, std::size_t limit);

// zlib's uncompress into exactly expected bytes; false otherwise.
bool inflateExactly(const std::uint8_t* data, std::size_t size, std::size_t expected, std::vector<std::uint8_t>& out);

}  // namespace indoor
