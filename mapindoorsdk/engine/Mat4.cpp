#include "mapindoorsdk/engine/Mat4.h"

#include <cfloat>
#include <cmath>

namespace indoor {

void SetIdentity(Mat4& m) {
    for (float& v : m.m) v = 0;
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1;
}

Quat QuatFromAxisAngle(double ax, double ay, double az, double angle) {
    const double len = std::sqrt(ax * ax + ay * ay + az * az);
    if (len < 1e-7) return {0, 0, 0, 1};
    const double s = std::sin(angle / 2) / len;
    return {ax * s, ay * s, az * s, std::cos(angle / 2)};
}

void SetRotationFromQuat(Mat4& m, const Quat& q) {
    const double n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (n <= DBL_MIN) {
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r) m.at(r, c) = 0;
        return;
    }
    const double s = n == 1.0 ? 2.0 : 2.0 / n;
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    m.at(0, 0) = float(1 - s * (y * y + z * z));
    m.at(1, 0) = float(s * (x * y + w * z));
    m.at(2, 0) = float(s * (x * z - w * y));
    m.at(0, 1) = float(s * (x * y - w * z));
    m.at(1, 1) = float(1 - s * (x * x + z * z));
    m.at(2, 1) = float(s * (y * z + w * x));
    m.at(0, 2) = float(s * (x * z + w * y));
    m.at(1, 2) = float(s * (y * z - w * x));
    m.at(2, 2) = float(1 - s * (x * x + y * y));
}

void SetRotation(Mat4& m, float ax, float ay, float az, double angle) {
    SetIdentity(m);
    SetRotationFromQuat(m, QuatFromAxisAngle(ax, ay, az, angle));
}

void SetFrustum(Mat4& m, double l, double r, double b, double t, double n, double f) {
    for (float& v : m.m) v = 0;
    m.at(0, 0) = float(2 * n / (r - l));
    m.at(1, 1) = float(2 * n / (t - b));
    m.at(0, 2) = float((r + l) / (r - l));
    m.at(1, 2) = float((t + b) / (t - b));
    m.at(3, 2) = -1;
    if (std::fabs(f) > DBL_MAX) {
        m.at(2, 2) = -1;
        m.at(2, 3) = float(-2 * n);
    } else {
        m.at(2, 2) = float(-(f + n) / (f - n));
        m.at(2, 3) = float(-2 * f * n / (f - n));
    }
}

void SetPerspective(Mat4& m, double fov, double aspect, double n, double f) {
    const double t = std::tan(fov / 2 * M_PI / 180);
    SetFrustum(m, -t * aspect * n, t * aspect * n, -t * n, t * n, n, f);
}

namespace mat4_detail {
void normaliseIfPositive(double v[3]) {
    const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len > 0)
        for (int i = 0; i < 3; ++i) v[i] /= len;
}
void cross(const double a[3], const double b[3], double out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}
}  // namespace mat4_detail

void SetLookAt(Mat4& m, double ex, double ey, double ez, double cx, double cy, double cz, double ux, double uy,
               double uz) {
    using namespace mat4_detail;
    double f[3] = {cx - ex, cy - ey, cz - ez};
    normaliseIfPositive(f);
    const double up[3] = {ux, uy, uz};
    double s[3], u[3];
    cross(f, up, s);
    normaliseIfPositive(s);
    cross(s, f, u);
    normaliseIfPositive(u);
    const double rows[3][3] = {{s[0], s[1], s[2]}, {u[0], u[1], u[2]}, {-f[0], -f[1], -f[2]}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) m.at(r, c) = float(rows[r][c]);
        m.at(r, 3) = float(-(rows[r][0] * ex + rows[r][1] * ey + rows[r][2] * ez));
        m.at(3, r) = 0;
    }
    m.at(3, 3) = 1;
}

Vec3f transformPoint(const Mat4& m, const Vec3f& v) {
    return {m.at(0, 0) * v.x + m.at(0, 1) * v.y + m.at(0, 2) * v.z + m.at(0, 3),
            m.at(1, 0) * v.x + m.at(1, 1) * v.y + m.at(1, 2) * v.z + m.at(1, 3),
            m.at(2, 0) * v.x + m.at(2, 1) * v.y + m.at(2, 2) * v.z + m.at(2, 3)};
}

Vec3f transformVector(const Mat4& m, const Vec3f& v) {
    return {m.at(0, 0) * v.x + m.at(0, 1) * v.y + m.at(0, 2) * v.z,
            m.at(1, 0) * v.x + m.at(1, 1) * v.y + m.at(1, 2) * v.z,
            m.at(2, 0) * v.x + m.at(2, 1) * v.y + m.at(2, 2) * v.z};
}

Mat4 multiply(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, col);
            r.at(row, col) = s;
        }
    return r;
}

}  // namespace indoor
