#pragma once
// Fill triangles of one ring (no holes) by the GLU tessellator, odd winding:
// n - 2 triangles for a simple ring, and sound output for rings that cross,
// touch or lie on one line (which may give none). A ring with a coordinate
// that is not a number or beyond GLU_TESS_MAX_COORD (1e150) gives none.

#include <vector>

namespace indoor {

struct TriPoint {
    double x = 0, y = 0;
};

// Three corners per triangle, in the tessellator's order.
std::vector<TriPoint> triangulate(const std::vector<TriPoint>& ring);

}  // namespace indoor
