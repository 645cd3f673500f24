// The geometry blobs of the map database's feature tables, and what a
// polygon's points go through once read: the projection to map metres, the
// outline with its envelope and the inside test that places its label, and
// the triangles of its fill.
#include <vector>

#include "FuzzTargets.h"
#include "mapindoorsdk/engine/LayerFeature.h"
#include "mapindoorsdk/engine/Objects.h"
#include "mapindoorsdk/engine/Projection.h"
#include "mapindoorsdk/engine/Triangulator.h"

namespace zel_fuzz {

int shape(const std::uint8_t* data, std::size_t size) {
    std::vector<indoor::ShapePoint> points;
    if (!indoor::readShape(data, size, points)) return 0;
    if (points.size() * 16 + 8 > size) __builtin_trap();
    indoor::Polygon outline;
    std::vector<indoor::TriPoint> ring;
    for (const auto& p : points) {
        const indoor::Point2d local = indoor::lonLatToLocal(p.x, p.y);
        outline.addPoint({local.x, local.y, 0});
        ring.push_back({local.x, local.y});
    }
    const indoor::Envelope& box = outline.envelope;
    (void)outline.contains((box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2);
    if (indoor::triangulate(ring).size() % 3 != 0) __builtin_trap();
    return 0;
}

}  // namespace zel_fuzz

ZEL_FUZZ_ENTRY(zel_fuzz::shape)
