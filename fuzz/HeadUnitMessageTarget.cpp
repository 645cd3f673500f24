// Multi-frame messages of the head-unit link: frames described by the input
// joined by the assembler, and any message cut into frames by the sender's
// rule joined back whole.
#include "FuzzTargets.h"
#include "sdl/Protocol.h"

namespace zel_fuzz {

int headUnitMessages(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t* p = data + 1;
    const std::size_t n = size - 1;
    if (data[0] & 1) {
        // The rest is a message: what the sender cuts, the reader joins.
        const ns::Data message(p, p + n);
        sdl::MessageAssembler assembler;
        std::optional<sdl::Frame> whole;
        for (auto& frame : sdl::framesForMessage(sdl::ServiceType::RPC, data[0] >> 1, 7, message)) {
            bool bad = false;
            if (whole) __builtin_trap();  // a message before its last frame
            whole = assembler.add(std::move(frame), &bad);
            if (bad) __builtin_trap();
        }
        if (!whole || whole->payload != message) __builtin_trap();
        return 0;
    }
    // The rest is frames: a byte of type and session (low 2 bits the type),
    // a byte of frame info, a byte of payload length, then the payload.
    sdl::MessageAssembler assembler;
    for (std::size_t at = 0; at + 3 <= n;) {
        sdl::Frame frame;
        frame.header.frameType = static_cast<sdl::FrameType>(p[at] & 3);
        frame.header.sessionID = p[at] >> 2;
        frame.header.frameInfo = p[at + 1];
        const std::size_t length = std::min<std::size_t>(p[at + 2], n - at - 3);
        frame.payload.assign(p + at + 3, p + at + 3 + length);
        frame.header.dataSize = static_cast<std::uint32_t>(length);
        at += 3 + length;
        bool bad = false;
        auto whole = assembler.add(std::move(frame), &bad);
        if (bad) return 0;  // the link would be dropped
        if (whole && whole->header.dataSize != whole->payload.size()) __builtin_trap();
    }
    return 0;
}

}  // namespace zel_fuzz

ZEL_FUZZ_ENTRY(zel_fuzz::headUnitMessages)
