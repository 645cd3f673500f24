// The geometry blobs of the map database's feature tables.
#include <vector>

#include "FuzzTargets.h"
#include "mapindoorsdk/engine/LayerFeature.h"

namespace zel_fuzz {

int shape(const std::uint8_t* data, std::size_t size) {
    std::vector<indoor::ShapePoint> points;
    if (indoor::readShape(data, size, points) && points.size() * 16 + 8 > size) __builtin_trap();
    return 0;
}

}  // namespace zel_fuzz

ZEL_FUZZ_ENTRY(zel_fuzz::shape)
