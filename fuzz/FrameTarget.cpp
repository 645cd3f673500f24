// The cross-process stream: length-prefixed binary property lists, in
// pieces as a socket delivers them, and the reply each frame carries.
#include <algorithm>

#include "FuzzTargets.h"
#include "IpcSocket.h"

namespace zel_fuzz {

int frames(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the size of the pieces.
    const std::size_t piece = 1 + data[0] % 64;
    ns::ipc_detail::FrameBuffer buffer;
    for (std::size_t at = 1; at < size; at += piece) {
        buffer.append(data + at, std::min(piece, size - at));
        for (;;) {
            bool bad = false;
            auto frame = buffer.take(&bad);
            if (bad) return 0;  // the connection would be dropped
            if (!frame) break;
            ns::Error error;
            (void)ns::ipc_detail::replyOfFrame(*frame, &error);
        }
    }
    return 0;
}

}  // namespace zel_fuzz

ZEL_FUZZ_ENTRY(zel_fuzz::frames)
