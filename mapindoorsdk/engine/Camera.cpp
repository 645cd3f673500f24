#include "mapindoorsdk/engine/Camera.h"

#include <GLES3/gl3.h>

#include <algorithm>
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

// The camera's frame in doubles: the eye relative to the centre, the unit
// view direction, right and up axes, as the view matrix has them, and the
// ground plane's height relative to the centre.
bool Camera::frameAxes(Axes& a) const {
    if (!eye || !center || !up || width <= 0 || height <= 0) return false;
    a.e = {double(eye->x) - center->x, double(eye->y) - center->y, double(eye->z) - center->z};
    const double el = std::sqrt(a.e.x * a.e.x + a.e.y * a.e.y + a.e.z * a.e.z);
    if (el <= 0) return false;
    a.f = {-a.e.x / el, -a.e.y / el, -a.e.z / el};
    const D3 u0{up->x, up->y, up->z};
    a.s = {a.f.y * u0.z - a.f.z * u0.y, a.f.z * u0.x - a.f.x * u0.z, a.f.x * u0.y - a.f.y * u0.x};
    const double sl = std::sqrt(a.s.x * a.s.x + a.s.y * a.s.y + a.s.z * a.s.z);
    if (sl <= 0) return false;
    a.s = {a.s.x / sl, a.s.y / sl, a.s.z / sl};
    a.u = {a.s.y * a.f.z - a.s.z * a.f.y, a.s.z * a.f.x - a.s.x * a.f.z, a.s.x * a.f.y - a.s.y * a.f.x};
    a.t = tanHalfFov(fieldOfView);
    a.aspect = double(width) / double(height);
    a.ground = -double(center->z);
    a.distance = el;
    return true;
}

// The ray through the pixel meets the ground; a ray at or above the horizon
// stops far out along its direction, as far as the view box may reach.
Vec2f Camera::screenToOffset(int x, int y) const {
    Axes a;
    if (!frameAxes(a)) return {0, 0};
    const double nx = 2.0 * x / width - 1, ny = 1 - 2.0 * y / height;
    const double kx = nx * a.t * a.aspect, ky = ny * a.t;
    const D3 d{a.f.x + a.s.x * kx + a.u.x * ky, a.f.y + a.s.y * kx + a.u.y * ky, a.f.z + a.s.z * kx + a.u.z * ky};
    const double reach = kFarReach * a.distance;
    double k = d.z < -1e-9 ? (a.ground - a.e.z) / d.z : -1;
    const double flat = std::sqrt(d.x * d.x + d.y * d.y);
    if (k < 0 || k * flat > reach) k = flat > 0 ? reach / flat : 0;
    return {float(a.e.x + k * d.x), float(a.e.y + k * d.y)};
}

void Camera::pixelOf(const Axes& a, double dx, double dy, double dz, double* x, double* y) const {
    const D3 r{dx - a.e.x, dy - a.e.y, dz - a.e.z};
    const double depth = r.x * a.f.x + r.y * a.f.y + r.z * a.f.z;
    const double rx = r.x * a.s.x + r.y * a.s.y + r.z * a.s.z, ry = r.x * a.u.x + r.y * a.u.y + r.z * a.u.z;
    // Behind the eye nothing is drawn: far off the screen, on the point's side.
    constexpr double kOff = 1e5;
    double nx = depth > 1e-9 ? rx / (depth * a.t * a.aspect) : (rx >= 0 ? kOff : -kOff);
    double ny = depth > 1e-9 ? ry / (depth * a.t) : (ry >= 0 ? kOff : -kOff);
    nx = std::clamp(nx, -kOff, kOff);
    ny = std::clamp(ny, -kOff, kOff);
    *x = (nx + 1) / 2 * width;
    *y = (1 - ny) / 2 * height;
}

// The pixel where the ground point is drawn: the view and projection of the
// frame, tilt included, so that screenToOffset takes it back.
void Camera::offsetToScreen(double dx, double dy, int* x, int* y) const {
    Axes a;
    if (!frameAxes(a)) {
        *x = width / 2;
        *y = height / 2;
        return;
    }
    double px = 0, py = 0;
    pixelOf(a, dx, dy, a.ground, &px, &py);
    *x = int(std::floor(px + 0.5));
    *y = int(std::floor(py + 0.5));
}

bool Camera::screenBox(const Vec3f* points, std::size_t count, Envelope& box) const {
    Axes a;
    if (count == 0 || !frameAxes(a)) return false;
    for (std::size_t k = 0; k < count; ++k) {
        double x = 0, y = 0;
        pixelOf(a, double(points[k].x) - center->x, double(points[k].y) - center->y, double(points[k].z) - center->z,
                &x, &y);
        if (k == 0) box = {x, x, y, y, 0, 0};
        box.minX = std::min(box.minX, x);
        box.maxX = std::max(box.maxX, x);
        box.minY = std::min(box.minY, y);
        box.maxY = std::max(box.maxY, y);
    }
    return true;
}

void Camera::zoomBy(float k) {
    if (k < 0.1f || k > 10 || k == 1 || !eye || !center) return;
    const double d = getDistance();
    if (k > 1 && (d >= kMaxDistance || d >= maxZoomOut)) return;
    if (k < 1 && d <= kMinDistance) return;
    if (k > 1 && d * k > maxZoomOut) k = float(maxZoomOut / d);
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

void Camera::frameBounds(double minX, double minY, double maxX, double maxY, float heading) {
    if (width <= 0 || height <= 0) {
        fitBounds(minX, minY, maxX, maxY);
        return;
    }
    // The box's extent along the view's right and up axes once turned.
    const double w = maxX - minX, h = maxY - minY, c = std::fabs(std::cos(heading)), s = std::fabs(std::sin(heading));
    const double across = w * c + h * s, along = w * s + h * c;
    const double t = tanHalfFov(fieldOfView), aspect = double(width) / double(height);
    const double d = std::max(across / aspect, along) / (2 * t * kFrameFill);
    fitBounds(minX, minY, maxX, maxY);
    if (d <= 0) return;
    eye->z = float(d);
    nearDistance = float(d / t / 6);
    farDistance = float(d / t * 6);
    rebuildProjection();
    rotateBy(heading);
    rebuildView();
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
