// The engine's compressed image files (icon caches and tiles).
#include "FuzzTargets.h"
#include "mapindoorsdk/engine/EngineSupport.h"

namespace zel_fuzz {

int imageFile(const std::uint8_t* data, std::size_t size) {
    indoor::ImageRecord record;
    if (indoor::decodeImage(record, data, size) &&
        record.pixels.size() != std::size_t(record.width) * record.height * record.bytesPerPixel)
        __builtin_trap();
    return 0;
}

}  // namespace zel_fuzz

ZEL_FUZZ_ENTRY(zel_fuzz::imageFile)
