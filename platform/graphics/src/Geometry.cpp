/*
 * Rectangle arithmetic in which the null rectangle is a special value, tested before any
 * coordinates are used. It is neutral in a union, makes an intersection null, and passes through
 * the other transformations unchanged. Results are built from the min and max edges, so rectangles
 * with negative sizes are normalized on the way.
 */
#include "cg/Geometry.h"

#include <algorithm>

namespace cg {

Rect Rect::standardized() const {
    if (isNull()) return *this;
    return Rect(minX(), minY(), width(), height());
}

Rect Rect::insetBy(double dx, double dy) const {
    if (isNull()) return *this;
    Rect r = standardized();
    r.origin.x += dx;
    r.origin.y += dy;
    // Width 10 with dx 3 leaves 4, dx 5 leaves an empty but valid rectangle, and dx 6 gives -2 and
    // so null.
    r.size.width -= 2 * dx;
    r.size.height -= 2 * dy;
    if (r.size.width < 0 || r.size.height < 0) return null();
    return r;
}

Rect Rect::offsetBy(double dx, double dy) const {
    if (isNull()) return *this;
    Rect r = standardized();
    r.origin.x += dx;
    r.origin.y += dy;
    return r;
}

Rect Rect::unionWith(const Rect& o) const {
    if (isNull()) return o.standardized();
    if (o.isNull()) return standardized();
    double x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
    double x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect Rect::intersection(const Rect& o) const {
    if (isNull() || o.isNull()) return null();
    double x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
    double x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
    if (x1 < x0 || y1 < y0) return null();
    // Rectangles that only touch give null, unless one of them is itself
    // degenerate and lies on the other.
    if ((x1 == x0 && width() > 0 && o.width() > 0) || (y1 == y0 && height() > 0 && o.height() > 0)) return null();
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect Rect::integral() const {
    if (isNull()) return *this;
    // Without this case, an empty rectangle at x = 0.5 would round out to width 1.
    if (isEmpty()) return Rect(std::floor(minX()), std::floor(minY()), 0, 0);
    double x0 = std::floor(minX()), y0 = std::floor(minY());
    return Rect(x0, y0, std::ceil(maxX()) - x0, std::ceil(maxY()) - y0);
}

bool Rect::contains(Point p) const {
    if (isNull()) return false;
    // The max edges are excluded, so a point on the border of two adjoining rectangles belongs to
    // just one.
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

bool Rect::contains(const Rect& r) const {
    if (isNull()) return false;
    if (r.isNull()) return true;
    // Edges are inclusive here, unlike for points, so a rectangle contains itself.
    return r.minX() >= minX() && r.maxX() <= maxX() && r.minY() >= minY() && r.maxY() <= maxY();
}

bool Rect::equalTo(const Rect& r) const {
    if (isNull() || r.isNull()) return isNull() && r.isNull();
    return standardized() == r.standardized();
}

}  // namespace cg
