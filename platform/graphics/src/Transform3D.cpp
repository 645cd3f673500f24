/*
 * Builds, multiplies, inverts and applies 4x4 matrices for row vectors: the point stands on the
 * left, so translation sits in the fourth row and concat(a, b) applies a first. Products and
 * inverses are worked out on plain arrays that load and store copy from and to the fields. The
 * make functions start from a default Transform3D and set just the entries they need, so they rely
 * on that default being the identity.
 */
#include "ca/Transform3D.h"

#include <cmath>

namespace ca {

namespace transform3d_detail {
using M = double[4][4];
// Needs m11 to m44 to lie row by row without gaps: p[6] goes to m[1][2], which is m23.
inline void load(const Transform3D& t, M m) {
    const double* p = &t.m11;
    for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = p[i];
}
inline Transform3D store(const M m) {
    Transform3D t;
    double* p = &t.m11;
    for (int i = 0; i < 16; ++i) p[i] = m[i / 4][i % 4];
    return t;
}
}  // namespace transform3d_detail

Transform3D concat(const Transform3D& a, const Transform3D& b) {
    using namespace transform3d_detail;
    M x, y, r;
    load(a, x);
    load(b, y);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r[i][j] = x[i][0] * y[0][j] + x[i][1] * y[1][j] + x[i][2] * y[2][j] + x[i][3] * y[3][j];
    return store(r);
}

Transform3D Transform3D::makeTranslation(double tx, double ty, double tz) {
    Transform3D t;
    t.m41 = tx;
    t.m42 = ty;
    t.m43 = tz;
    return t;
}

Transform3D Transform3D::makeScale(double sx, double sy, double sz) {
    Transform3D t;
    t.m11 = sx;
    t.m22 = sy;
    t.m33 = sz;
    return t;
}

Transform3D Transform3D::makeRotation(double angle, double x, double y, double z) {
    double len = std::sqrt(x * x + y * y + z * z);
    // An axis of length zero has no direction to divide by, so the default transform is returned.
    if (len == 0) return {};
    x /= len;
    y /= len;
    z /= len;
    double s = std::sin(angle), c = std::cos(angle), k = 1 - c;
    // The column-vector rotation matrix, transposed for row vectors.
    Transform3D t;
    // A quarter turn about z has s = 1 and c = 0, giving m12 = 1 and m21 = -1, so (1, 0, 0) goes
    // to (0, 1, 0).
    t.m11 = c + x * x * k;
    t.m12 = y * x * k + z * s;
    t.m13 = z * x * k - y * s;
    t.m21 = x * y * k - z * s;
    t.m22 = c + y * y * k;
    t.m23 = z * y * k + x * s;
    t.m31 = x * z * k + y * s;
    t.m32 = y * z * k - x * s;
    t.m33 = c + z * z * k;
    return t;
}

Transform3D Transform3D::makeAffineTransform(const cg::AffineTransform& a) {
    Transform3D t;
    t.m11 = a.a;
    t.m12 = a.b;
    t.m21 = a.c;
    t.m22 = a.d;
    t.m41 = a.tx;
    t.m42 = a.ty;
    return t;
}

// The new step acts before the existing ones: a scale by 2 followed by translated(5, 0, 0) moves
// the origin to x = 10.
Transform3D Transform3D::translated(double tx, double ty, double tz) const {
    return concat(makeTranslation(tx, ty, tz), *this);
}
Transform3D Transform3D::scaled(double sx, double sy, double sz) const { return concat(makeScale(sx, sy, sz), *this); }
Transform3D Transform3D::rotated(double angle, double x, double y, double z) const {
    return concat(makeRotation(angle, x, y, z), *this);
}

Transform3D Transform3D::inverted() const {
    using namespace transform3d_detail;
    M a, inv;
    load(*this, a);
    // Gauss-Jordan with partial pivoting.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) inv[i][j] = i == j ? 1 : 0;
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        // No usable pivot means the matrix counts as singular, and it is returned unchanged.
        if (std::fabs(a[pivot][col]) < 1e-12) return *this;
        if (pivot != col)
            for (int j = 0; j < 4; ++j) {
                std::swap(a[pivot][j], a[col][j]);
                std::swap(inv[pivot][j], inv[col][j]);
            }
        // Copied first, because the loop turns a[col][col] into 1 while later entries still need
        // the old value; f below is copied for the same reason.
        double p = a[col][col];
        for (int j = 0; j < 4; ++j) {
            a[col][j] /= p;
            inv[col][j] /= p;
        }
        for (int r = 0; r < 4; ++r) {
            if (r == col) continue;
            double f = a[r][col];
            if (f == 0) continue;
            for (int j = 0; j < 4; ++j) {
                a[r][j] -= f * a[col][j];
                inv[r][j] -= f * inv[col][j];
            }
        }
    }
    return store(inv);
}

bool Transform3D::isAffine() const {
    return m13 == 0 && m14 == 0 && m23 == 0 && m24 == 0 && m31 == 0 && m32 == 0 && m33 == 1 && m34 == 0 && m43 == 0 &&
           m44 == 1;
}

// Drops the z and perspective entries, so nothing is lost just when isAffine() holds.
cg::AffineTransform Transform3D::affineTransform() const { return {m11, m12, m21, m22, m41, m42}; }

Vector3 Transform3D::apply(const Vector3& p) const {
    double x = p.x * m11 + p.y * m21 + p.z * m31 + m41;
    double y = p.x * m12 + p.y * m22 + p.z * m32 + m42;
    double z = p.x * m13 + p.y * m23 + p.z * m33 + m43;
    double w = p.x * m14 + p.y * m24 + p.z * m34 + m44;
    // The perspective divide: with m34 = 0.5, m44 = 1 and z = 2, w is 2 and the result is halved.
    // For w = 0 the coordinates stay undivided.
    if (w != 0 && w != 1) {
        x /= w;
        y /= w;
        z /= w;
    }
    return {x, y, z};
}

cg::Point Transform3D::apply(cg::Point p) const {
    Vector3 v = apply(Vector3{p.x, p.y, 0});
    return {v.x, v.y};
}

}  // namespace ca
