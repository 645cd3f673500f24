#include "mapindoorsdk/engine/Vectors.h"

#include <algorithm>

namespace indoor {

bool isNotEmpty(const Envelope& b) {
    return b.minX != 0 || b.maxX != 0 || b.minY != 0 || b.maxY != 0 || b.minZ != 0 || b.maxZ != 0;
}

void extend(Envelope& b, double x, double y) {
    if (!isNotEmpty(b)) {
        b = {x, x, y, y, -0.01, 0.01};
        return;
    }
    b.minX = std::min(b.minX, x);
    b.maxX = std::max(b.maxX, x);
    b.minY = std::min(b.minY, y);
    b.maxY = std::max(b.maxY, y);
}

void unite(Envelope& b, const Envelope& o) {
    if (!isNotEmpty(b)) {
        b = o;
        return;
    }
    b.minX = std::min(b.minX, o.minX);
    b.maxX = std::max(b.maxX, o.maxX);
    b.minY = std::min(b.minY, o.minY);
    b.maxY = std::max(b.maxY, o.maxY);
    b.minZ = std::min(b.minZ, o.minZ);
    b.maxZ = std::max(b.maxZ, o.maxZ);
}

}  // namespace indoor
