// The engine's compressed image files (icon caches and tiles): the bytes as a
// file, and a well-formed file made of them (their pixels compressed, then
// perhaps cut, flipped or lied about), so that the reader's every outcome is
// reached; an icon read goes into the atlas the labels draw from.
#include <zlib.h>

#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "mapindoorsdk/engine/Dictionary.h"
#include "mapindoorsdk/engine/EngineSupport.h"

namespace zel_fuzz {
namespace image_detail {

void read(const std::uint8_t* data, std::size_t size) {
    indoor::ImageRecord record;
    if (!indoor::decodeImage(record, data, size)) return;
    if (record.pixels.size() != std::size_t(record.width) * record.height * record.bytesPerPixel) __builtin_trap();
    if (record.bytesPerPixel != 4) return;
    // A fresh atlas once this one is full.
    static unsigned icons = 0;
    auto* atlas = indoor::Dictionary::getDictionary();
    if (!atlas->addImage("icon" + std::to_string(icons++), record.pixels.data(), int(record.width),
                         int(record.height))) {
        indoor::Dictionary::release();
        icons = 0;
    }
}

void putLE32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

}  // namespace image_detail

int imageFile(const std::uint8_t* data, std::size_t size) {
    using namespace image_detail;
    read(data, size);
    if (size < 5) return 0;
    // Sides, bytes per pixel and what is done to the file, then the pixels.
    const std::uint32_t w = 1 + data[0] % 48, h = 1 + data[1] % 48, bpp = data[2] & 1 ? 4 : 3;
    const unsigned change = (data[2] >> 1) % 4, at = data[3];
    std::vector<std::uint8_t> pixels(std::size_t(w) * h * bpp);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = data[4 + i % (size - 4)];
    std::vector<std::uint8_t> packed(compressBound(uLong(pixels.size())));
    uLongf packedSize = uLongf(packed.size());
    if (compress2(packed.data(), &packedSize, pixels.data(), uLong(pixels.size()), int(data[4] % 10)) != Z_OK) return 0;
    packed.resize(packedSize);
    std::uint32_t claimed = std::uint32_t(packed.size());
    if (change == 1) packed.resize(at % packed.size());          // cut short
    if (change == 2) packed[at % packed.size()] ^= data[4];      // a byte changed
    if (change == 3) claimed += at % 2 ? 1 : std::uint32_t(-1);  // a length that lies
    std::vector<std::uint8_t> file;
    for (std::uint32_t v : {w, h, bpp, claimed}) putLE32(file, v);
    file.insert(file.end(), packed.begin(), packed.end());
    read(file.data(), file.size());
    return 0;
}

}  // namespace zel_fuzz

ZEL_FUZZ_ENTRY(zel_fuzz::imageFile)
