#pragma once
// CATransform3D: a 4x4 matrix applied to row vectors, p' = p M, so
// concat(a, b) applies a first, then b. m34 = -1/d gives perspective from a
// viewer at distance d.

#include "cg/AffineTransform.h"

namespace ca {

struct Vector3 {
    double x = 0, y = 0, z = 0;
    bool operator==(const Vector3&) const = default;
};

struct Transform3D {
    double m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    double m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    double m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    double m41 = 0, m42 = 0, m43 = 0, m44 = 1;

    static constexpr Transform3D identity() { return {}; }
    static Transform3D makeTranslation(double tx, double ty, double tz);
    static Transform3D makeScale(double sx, double sy, double sz);
    // About the axis (x, y, z); a zero axis gives the identity. About z this
    // turns as cg::AffineTransform::makeRotation does.
    static Transform3D makeRotation(double angle, double x, double y, double z);
    static Transform3D makeAffineTransform(const cg::AffineTransform& t);

    bool isIdentity() const { return *this == Transform3D{}; }
    // These prepend, as Core Animation does: translate(t, ...) moves first, then applies t.
    Transform3D translated(double tx, double ty, double tz) const;
    Transform3D scaled(double sx, double sy, double sz) const;
    Transform3D rotated(double angle, double x, double y, double z) const;
    // The inverse; this transform unchanged when it cannot be inverted.
    Transform3D inverted() const;

    // True when the matrix only acts in the plane (no z, no perspective).
    bool isAffine() const;
    // The plane part; meaningful when isAffine().
    cg::AffineTransform affineTransform() const;

    // Applies to (x, y, z, 1) and divides by w (projection).
    Vector3 apply(const Vector3& p) const;
    // A point in the z = 0 plane, projected back into it.
    cg::Point apply(cg::Point p) const;

    bool operator==(const Transform3D&) const = default;
};

inline constexpr Transform3D Transform3DIdentity{};

// a first, then b.
Transform3D concat(const Transform3D& a, const Transform3D& b);

inline Transform3D Transform3DMakeTranslation(double tx, double ty, double tz) {
    return Transform3D::makeTranslation(tx, ty, tz);
}
inline Transform3D Transform3DMakeScale(double sx, double sy, double sz) { return Transform3D::makeScale(sx, sy, sz); }
inline Transform3D Transform3DMakeRotation(double angle, double x, double y, double z) {
    return Transform3D::makeRotation(angle, x, y, z);
}
inline Transform3D Transform3DTranslate(const Transform3D& t, double tx, double ty, double tz) {
    return t.translated(tx, ty, tz);
}
inline Transform3D Transform3DScale(const Transform3D& t, double sx, double sy, double sz) {
    return t.scaled(sx, sy, sz);
}
inline Transform3D Transform3DRotate(const Transform3D& t, double angle, double x, double y, double z) {
    return t.rotated(angle, x, y, z);
}
inline Transform3D Transform3DConcat(const Transform3D& a, const Transform3D& b) { return concat(a, b); }
inline Transform3D Transform3DInvert(const Transform3D& t) { return t.inverted(); }
inline bool Transform3DIsIdentity(const Transform3D& t) { return t.isIdentity(); }
inline bool Transform3DIsAffine(const Transform3D& t) { return t.isAffine(); }
inline Transform3D Transform3DMakeAffineTransform(const cg::AffineTransform& t) {
    return Transform3D::makeAffineTransform(t);
}
inline cg::AffineTransform Transform3DGetAffineTransform(const Transform3D& t) { return t.affineTransform(); }

}  // namespace ca
