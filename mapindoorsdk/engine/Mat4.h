#pragma once
// 4 x 4 float matrices, column-major as GL takes them (element (r, c) at
// 4c + r), quaternions, and the routines the camera builds its matrices with.

#include "mapindoorsdk/engine/Vectors.h"

namespace indoor {

struct Mat4 {
    float m[16] = {};
    float& at(int r, int c) { return m[4 * c + r]; }
    float at(int r, int c) const { return m[4 * c + r]; }
};

struct Quat {
    double x = 0, y = 0, z = 0, w = 1;
};

void SetIdentity(Mat4& m);
Quat QuatFromAxisAngle(double ax, double ay, double az, double angle);
// The upper-left 3 x 3 part; the fourth row and column stay as they are.
void SetRotationFromQuat(Mat4& m, const Quat& q);
void SetRotation(Mat4& m, float ax, float ay, float az, double angle);
void SetFrustum(Mat4& m, double left, double right, double bottom, double top, double nearZ, double farZ);
void SetPerspective(Mat4& m, double fovDegrees, double aspect, double nearZ, double farZ);
void SetLookAt(Mat4& m, double ex, double ey, double ez, double cx, double cy, double cz, double ux, double uy,
               double uz);

// m x (v, 1) without the projective divide.
Vec3f transformPoint(const Mat4& m, const Vec3f& v);
// m x (v, 0).
Vec3f transformVector(const Mat4& m, const Vec3f& v);
Mat4 multiply(const Mat4& a, const Mat4& b);

}  // namespace indoor
