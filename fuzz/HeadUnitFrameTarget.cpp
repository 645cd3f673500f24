// The head-unit link's byte stream cut into frames, in pieces as the
// transport delivers them; every frame read writes back as the bytes it came
// from.
#include <algorithm>

#include "FuzzTargets.h"
#include "sdl/Protocol.h"

namespace zel_fuzz {

int headUnitFrames(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the size of the pieces.
    const std::size_t piece = 1 + data[0] % 64;
    sdl::FrameReader reader;
    ns::Data stream;  // the bytes not yet read as frames
    std::size_t consumed = 0;
    for (std::size_t at = 1; at < size; at += piece) {
        const std::size_t n = std::min(piece, size - at);
        reader.append(data + at, n);
        stream.insert(stream.end(), data + at, data + at + n);
        for (;;) {
            bool bad = false;
            auto frame = reader.nextFrame(&bad);
            if (bad) return 0;  // the link would be dropped
            if (!frame) break;
            if (frame->payload.size() > sdl::kMaxFramePayload) __builtin_trap();
            const ns::Data again = sdl::encodeFrame(*frame);
            if (consumed + again.size() > stream.size() ||
                !std::equal(again.begin(), again.end(), stream.begin() + std::ptrdiff_t(consumed)))
                __builtin_trap();
            consumed += again.size();
        }
    }
    return 0;
}

}  // namespace zel_fuzz

ZEL_FUZZ_ENTRY(zel_fuzz::headUnitFrames)
