#include "mapindoorsdk/engine/Camera.h"

#include <GLES3/gl3.h>

#include <cmath>

namespace indoor {

namespace camera_detail {

Vec3f sub(const Vec3f& a, const Vec3f& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3f add(const Vec3f& a, const Vec3f& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3f scale(const Vec3f& a, float k) { return {a.x * k, a.y * k, a.z * k}; }
Vec3f cross(const Vec3f& a, const Vec3f& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(const Vec3f& a, const Vec3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float length(const Vec3f& a) { return std::sqrt(dot(a, a)); }
bool hasNaN(const Vec3f& a) { return std::isnan(a.x) || std::isnan(a.y) || std::isnan(a.z); }

Vec3f rotate(const Vec3f& v, const Vec3f& axis, double angle) {
    Mat4 m;
    SetRotation(m, axis.x, axis.y, axis.z, angle);
    return transformVector(m, v);
}

double tanHalfFov(float fov) { return std::tan(double(fov) / 2 * M_PI / 180); }

constexpr float kUpLength = 20037508.0f;

}  // namespace camera_detail

using namespace camera_detail;

double angleBetween(const Vec3f& a, const Vec3f& b) {
    const double la = std::sqrt(double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z);
    const double lb = std::sqrt(double(b.x) * b.x + double(b.y) * b.y + double(b.z) * b.z);
    if (la == 0 || lb == 0) return 0;
    double c = (double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z) / (la * lb);
    c = c < -1 ? -1 : (c > 1 ? 1 : c);
    return std::acos(c);
}

void Camera::setup(int w, int h) {
    if (!eye) eye = std::make_unique<Vec3f>(Vec3f{0, 0, float(kHalfExtent / tanHalfFov(fieldOfView))});
    if (!center) center = std::make_unique<Vec3f>();
    if (!up) up = std::make_unique<Vec3f>(Vec3f{0, kUpLength, 0});
    if (!view) {
        view = std::make_unique<Mat4>();
        SetIdentity(*view);
    }
    if (!projection) {
        projection = std::make_unique<Mat4>();
        SetIdentity(*projection);
    }
    width = w;
    height = h;
    aspect = h ? float(w) / float(h) : 0;
}

void Camera::resize(int w, int h) {
    width = w;
    height = h;
    aspect = h ? float(w) / float(h) : 0;
    if (!projection) projection = std::make_unique<Mat4>();
    rebuildProjection();
    glViewport(0, 0, w, h);
}

void Camera::rebuildProjection() {
    if (projection) SetPerspective(*projection, fieldOfView, aspect, nearDistance, farDistance);
}

void Camera::rebuildView() {
    if (!view || !eye || !center || !up) return;
    const Vec3f d = sub(*eye, *center);
    SetLookAt(*view, d.x, d.y, d.z, 0, 0, 0, up->x, up->y, up->z);
}

float Camera::getResolution() const {
    if (!eye || !center || height == 0) return 0;
    return float(length(sub(*eye, *center)) / tanHalfFov(fieldOfView) / (2.0 * height));
}

float Camera::getResolutionForLevel(int level) const {
    if (height == 0) return 0;
    return float((kHalfExtent / std::pow(2.0, level)) / tanHalfFov(fieldOfView) / (2.0 * height));
}

float Camera::getDistance() const { return eye && center ? length(sub(*eye, *center)) : 0; }

float Camera::getRotation() const {
    if (!up) return 0;
    const double a = angleBetween({0, 1, 0}, {up->x, up->y, 0});
    return float(up->x > 0 ? 2 * M_PI - a : a);
}

Vec2f Camera::screenToOffset(int x, int y) const {
    float dx = float(x) - float(width) / 2, dy = float(height) / 2 - float(y), dz = 0;
    if (pitch > 0 && eye && center && up) {
        const Vec3f axis = cross(sub(*eye, *center), *up);
        Vec3f v = rotate({dx, dy, 0}, axis, pitch);
        const float len = length(v);
        if (len > 0) {
            const float target = std::sqrt(dx * dx + dy * dy) / std::cos(pitch);
            v = scale(v, target / len);
        }
        dx = v.x;
        dy = v.y;
        dz = v.z;
    }
    const float heading = getRotation();
    if (heading != 0) {
        const Vec3f v = rotate({dx, dy, dz}, {0, 0, 1}, heading);
        dx = v.x;
        dy = v.y;
    }
    const float res = getResolution();
    return {dx * res, dy * res};
}

void Camera::offsetToScreen(double dx, double dy, int* x, int* y) const {
    const double res = getResolution();
    if (res > 0) {
        dx /= res;
        dy /= res;
    }
    const float heading = getRotation();
    if (heading != 0) {
        Mat4 m;
        SetRotation(m, 0, 0, 1, heading);
        // The transpose turns back.
        const double rx = m.at(0, 0) * dx + m.at(1, 0) * dy;
        const double ry = m.at(0, 1) * dx + m.at(1, 1) * dy;
        dx = rx;
        dy = ry;
    }
    *x = int(dx + width / 2.0);
    *y = int(height / 2.0 - dy);
}

void Camera::zoomBy(float k) {
    if (k < 0.1f || k > 10 || k == 1 || !eye || !center) return;
    const double d = getDistance();
    if (k > 1 && d >= kMaxDistance) return;
    if (k < 1 && d <= kMinDistance) return;
    nearDistance *= k;
    farDistance *= k;
    rebuildProjection();
    const Vec3f delta = scale(sub(*eye, *center), k);
    if (hasNaN(delta)) return;
    *eye = add(*center, delta);
    rebuildView();
    changed = true;
}

void Camera::zoomToDistance(float d) {
    const float current = getDistance();
    if (current > 0) zoomBy(d / current);
}

void Camera::moveBy(const Vec3f& v) {
    if (hasNaN(v) || !eye || !center) return;
    *eye = add(*eye, v);
    *center = add(*center, v);
    rebuildView();
    changed = true;
}

void Camera::moveTo(float x, float y) {
    if (!center) return;
    moveBy({x - center->x, y - center->y, 0});
}

bool Camera::turnAndTilt(float a, float b) {
    if (!eye || !center || !up) return false;
    bool result = true;
    Vec3f offset = sub(*eye, *center);
    Vec3f newUp = *up;
    const Vec3f vertical{0, 0, offset.z};
    if (b != 0) {
        const Vec3f axis = cross(newUp, offset);
        const double angle = double(b * 0.015f);
        const Vec3f turned = rotate(offset, axis, angle);
        const Vec3f turnedUp = rotate(newUp, axis, angle);
        const double tilt = angleBetween(vertical, turned);
        if (dot(axis, cross(vertical, turned)) >= 0 && tilt <= maxPitch) {
            pitch = float(tilt);
            offset = turned;
            newUp = turnedUp;
        } else {
            result = false;
        }
    }
    if (a != 0) {
        const double angle = double(a * 0.015f);
        newUp = rotate(newUp, vertical, angle);
        offset = rotate(offset, vertical, angle);
    }
    if (hasNaN(newUp) || hasNaN(offset)) return false;
    *up = newUp;
    *eye = add(*center, offset);
    rebuildView();
    changed = true;
    return result;
}

void Camera::rotateBy(float angle) {
    if (angle == 0 || !eye || !center || !up) return;
    *up = rotate(*up, {0, 0, 1}, angle);
    *eye = add(*center, rotate(sub(*eye, *center), {0, 0, 1}, angle));
    rebuildView();
    changed = true;
}

void Camera::setPitch(float p) {
    if (!eye || !center || !up) return;
    const float target = p > maxPitch ? maxPitch : (p < 0 ? 0 : p);
    const Vec3f offset = sub(*eye, *center);
    const Vec3f axis = cross(*up, offset);
    const Vec3f turned = rotate(offset, axis, double(target) - double(pitch));
    const Vec3f turnedUp = rotate(*up, axis, double(target) - double(pitch));
    if (hasNaN(turned) || hasNaN(turnedUp)) return;
    pitch = float(angleBetween({0, 0, turned.z}, turned));
    *up = turnedUp;
    *eye = add(*center, turned);
    rebuildView();
    changed = true;
}

void Camera::fitBounds(double minX, double minY, double maxX, double maxY) {
    if (!eye) eye = std::make_unique<Vec3f>();
    if (!center) center = std::make_unique<Vec3f>();
    if (!up) up = std::make_unique<Vec3f>();
    if (!view) view = std::make_unique<Mat4>();
    if (!projection) projection = std::make_unique<Mat4>();
    const double s = std::sqrt((maxX - minX) * (maxX - minX) + (maxY - minY) * (maxY - minY));
    *center = {float((minX + maxX) / 2), float((minY + maxY) / 2), 0};
    *eye = {center->x, center->y, float(s)};
    *up = {0, kUpLength, 0};
    pitch = 0;
    const double t = tanHalfFov(fieldOfView);
    nearDistance = float(s / t / 6);
    farDistance = float(s / t * 6);
    rebuildProjection();
    rebuildView();
    changed = true;
}

int Camera::zoomLevel() const {
    const float d = getDistance();
    if (d <= 0) return 18;
    const float l = std::ceil(std::log2(float(kHalfExtent / tanHalfFov(fieldOfView)) / d));
    if (l > 18) return 18;
    if (l <= 0) return 1;
    return int(l);
}

}  // namespace indoor
