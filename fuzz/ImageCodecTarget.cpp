// Picture files as servers and the album hand them over: PNG (also read
// when its pixels are first used), JPEG, GIF and what else the loaders know.
#include <memory>

#include "FuzzTargets.h"
#include "ImageCodec.h"

namespace zel_fuzz {

int imageCodec(const std::uint8_t* data, std::size_t size) {
    namespace codec = ui::codec;
    if (auto decoded = codec::decode(data, size)) {
        if (decoded->frames.empty()) __builtin_trap();
        if (decoded->frames.size() > 1 && decoded->delays.size() != decoded->frames.size()) __builtin_trap();
        std::uint64_t all = 0;
        for (const auto& frame : decoded->frames) {
            if (!frame) __builtin_trap();
            const std::uint64_t w = frame->width(), h = frame->height();
            if (w > codec::kMaxSide || h > codec::kMaxSide || w * h > codec::kMaxPixels) __builtin_trap();
            all += w * h;
        }
        if (all > codec::kMaxAnimationPixels) __builtin_trap();
    }
    // A PNG taken on trust from its header, its pixels read when first drawn.
    if (auto deferred = codec::deferredPNG(std::make_shared<const ns::Data>(data, data + size))) {
        if (deferred->width() > codec::kMaxSide || deferred->height() > codec::kMaxSide) __builtin_trap();
        (void)deferred->copyRGBA();
    }
    return 0;
}

}  // namespace zel_fuzz

ZEL_FUZZ_ENTRY(zel_fuzz::imageCodec)
