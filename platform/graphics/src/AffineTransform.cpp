/*
 * Builds, composes, inverts and applies 2D affine transforms for row vectors, so the first
 * argument of concat acts first. The translated, scaled and rotated forms put their new step in
 * front of the existing transform.
 */
#include "cg/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace cg {

AffineTransform AffineTransform::makeRotation(double angle) {
    double s = std::sin(angle), c = std::cos(angle);
    return {c, s, -s, c, 0, 0};
}

AffineTransform concat(const AffineTransform& t1, const AffineTransform& t2) {
    return {t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d,           t1.c * t2.a + t1.d * t2.c,
            t1.c * t2.b + t1.d * t2.d, t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

// On a transform that scales by 2, translated(10, 0) gives tx = 20, because the shift is scaled
// too.
AffineTransform AffineTransform::translated(double dx, double dy) const {
    return concat(makeTranslation(dx, dy), *this);
}
AffineTransform AffineTransform::scaled(double sx, double sy) const { return concat(makeScale(sx, sy), *this); }
AffineTransform AffineTransform::rotated(double angle) const { return concat(makeRotation(angle), *this); }

AffineTransform AffineTransform::inverted() const {
    double det = a * d - b * c;
    // A singular or non-finite matrix comes back unchanged, with no sign of failure to the caller.
    if (det == 0 || !std::isfinite(det)) return *this;
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(tx * ia + ty * ic), -(tx * ib + ty * id)};
}

Rect AffineTransform::apply(const Rect& r) const {
    if (r.isNull()) return r;
    // After a rotation any corner can be the extreme one, so the upright bounding box needs all
    // four.
    Point p[4] = {apply(Point{r.minX(), r.minY()}), apply(Point{r.maxX(), r.minY()}), apply(Point{r.minX(), r.maxY()}),
                  apply(Point{r.maxX(), r.maxY()})};
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace cg
