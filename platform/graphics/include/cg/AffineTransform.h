#pragma once
// CGAffineTransform: x' = a x + c y + tx, y' = b x + d y + ty.
// concat(t1, t2) applies t1 first, then t2, as CGAffineTransformConcat.

#include "cg/Geometry.h"

namespace cg {

struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform makeTranslation(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
    static constexpr AffineTransform makeScale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // A positive angle turns from the x axis towards the y axis (clockwise on a top-left screen).
    static AffineTransform makeRotation(double angle);

    bool isIdentity() const { return *this == AffineTransform{}; }
    // These prepend, as Core Graphics does: translate(t, ...) moves first, then applies t.
    AffineTransform translated(double dx, double dy) const;
    AffineTransform scaled(double sx, double sy) const;
    AffineTransform rotated(double angle) const;
    // The inverse; this transform unchanged when it cannot be inverted.
    AffineTransform inverted() const;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // No translation, no absolute values (CGSizeApplyAffineTransform).
    Size apply(Size s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }
    // The bounding box of the transformed corners.
    Rect apply(const Rect& r) const;

    bool operator==(const AffineTransform&) const = default;
};

inline constexpr AffineTransform AffineTransformIdentity{};

// t1 first, then t2.
AffineTransform concat(const AffineTransform& t1, const AffineTransform& t2);

inline AffineTransform AffineTransformMakeTranslation(double tx, double ty) {
    return AffineTransform::makeTranslation(tx, ty);
}
inline AffineTransform AffineTransformMakeScale(double sx, double sy) { return AffineTransform::makeScale(sx, sy); }
inline AffineTransform AffineTransformMakeRotation(double angle) { return AffineTransform::makeRotation(angle); }
inline AffineTransform AffineTransformTranslate(const AffineTransform& t, double dx, double dy) {
    return t.translated(dx, dy);
}
inline AffineTransform AffineTransformScale(const AffineTransform& t, double sx, double sy) { return t.scaled(sx, sy); }
inline AffineTransform AffineTransformRotate(const AffineTransform& t, double angle) { return t.rotated(angle); }
inline AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2) {
    return concat(t1, t2);
}
inline AffineTransform AffineTransformInvert(const AffineTransform& t) { return t.inverted(); }
inline bool AffineTransformIsIdentity(const AffineTransform& t) { return t.isIdentity(); }
inline Point PointApplyAffineTransform(Point p, const AffineTransform& t) { return t.apply(p); }
inline Size SizeApplyAffineTransform(Size s, const AffineTransform& t) { return t.apply(s); }
inline Rect RectApplyAffineTransform(const Rect& r, const AffineTransform& t) { return t.apply(r); }

}  // namespace cg
