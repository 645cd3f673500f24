// A camera picture through the code reader: grey pixels of any size, any
// region of them, every code type.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "FuzzTargets.h"
#include "av/CodeReader.h"
#include "ns/String.h"

namespace zel_fuzz {

int codePicture(const std::uint8_t* data, std::size_t size) {
    // Width, then the region in 255ths (x, y, width, height), then grey rows.
    if (size < 6) return 0;
    const std::size_t width = 1 + data[0] % 160;
    const cg::Rect region{data[1] / 255.0, data[2] / 255.0, data[3] / 127.0, data[4] / 127.0};
    const std::size_t pixels = size - 5, height = std::max<std::size_t>(1, pixels / width);
    std::vector<std::uint8_t> rgba(width * height * 4, 255);
    for (std::size_t i = 0; i < std::min(pixels, width * height); ++i) std::memset(&rgba[i * 4], data[5 + i], 3);
    const auto image = cg::Image::createWithRGBA(width, height, rgba.data(), width * 4);
    if (!image) return 0;
    for (const auto& code : av::readCodes(*image, {}, region)) {
        // A QR code's text is UTF-8 whatever its bytes were.
        if (code.type.empty() || (code.type == av::kMetadataObjectTypeQRCode && !ns::isValidUTF8(code.text)))
            __builtin_trap();
        for (const auto& p : code.corners)
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) __builtin_trap();
    }
    return 0;
}

}  // namespace zel_fuzz

ZEL_FUZZ_ENTRY(zel_fuzz::codePicture)
