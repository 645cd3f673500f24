#include "mapindoorsdk/engine/Objects.h"

#include <cmath>

#include "mapindoorsdk/engine/Camera.h"

namespace indoor {

std::uint64_t Object::colorCode() const {
    auto lane = [](float c) { return std::uint64_t(std::floor(double(c) * 255 + 0.5)) & 0xffff; };
    return lane(color.x) | (lane(color.y) << 16) | (lane(color.z) << 32);
}

void Object::setColorCode(std::uint64_t code) {
    color.x = float(double(code & 0xffff) / 255);
    color.y = float(double((code >> 16) & 0xffff) / 255);
    color.z = float(double((code >> 32) & 0xffff) / 255);
}

void ImageLabel::updateHitBox(const Camera& camera) { updateHitBox(camera.getResolution()); }

void ImageLabel::updateHitBox(float resolution) {
    if (size <= 0) return;
    const long half = long(std::floor(double(resolution) * 2 * size)) / 2;
    envelope = {position.x - double(half),
                position.x + double(half),
                position.y - double(half),
                position.y + double(half),
                0,
                0};
}

bool ImageLabel::fitsArea() const {
    const double w = areaBox.maxX - areaBox.minX, h = areaBox.maxY - areaBox.minY;
    double gx, gy;
    if (w - h >= 1e-6) {
        gx = 1.5 * w;
        gy = 1.5 * w + (w - h) / 2;
    } else if (std::fabs(w - h) < 1e-6) {
        gx = gy = 1.5 * h;
    } else {
        gy = 1.5 * h;
        gx = 1.5 * h + (h - w) / 2;
    }
    return envelope.minX >= areaBox.minX - gx && envelope.maxX <= areaBox.maxX + gx &&
           envelope.minY >= areaBox.minY - gy && envelope.maxY <= areaBox.maxY + gy;
}

void LineString::setLabelText(const std::string& text) {
    if (!label) return;
    label->setText(text);
    label->textChanged = true;
}

void LineString::addPoint(const Vec3d& p) {
    extend(envelope, p.x, p.y);
    points.push_back(p);
}

bool LineString::contains(double x, double y) const {
    const float fx = float(x), fy = float(y);
    if (fx < float(envelope.minX) || fx > float(envelope.maxX) || fy < float(envelope.minY) ||
        fy > float(envelope.maxY))
        return false;
    const std::size_t n = points.size();
    if (n == 0) return false;
    const bool closed = getType() == 3 || getType() == 4;
    const std::size_t edges = closed ? n : (n > 0 ? n - 1 : 0);
    for (std::size_t i = 0; i < edges; ++i) {
        const Vec3d& a = points[i];
        const Vec3d& b = points[(i + 1) % n];
        if (fx >= float(std::fmin(a.x, b.x)) && fx <= float(std::fmax(a.x, b.x)) && fy >= float(std::fmin(a.y, b.y)) &&
            fy <= float(std::fmax(a.y, b.y)))
            return true;
    }
    // Even-odd over every edge, the closing one included.
    int crossings = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const float ax = float(points[i].x), ay = float(points[i].y);
        const float bx = float(points[(i + 1) % n].x), by = float(points[(i + 1) % n].y);
        if ((fy < ay && fy < by) || (fy > ay && fy > by)) continue;
        float cx;
        if (ax == bx) {
            cx = ax;
        } else {
            if (ay == by) continue;
            const float slope = (by - ay) / (bx - ax);
            cx = ax + (fy - ay) / slope;
        }
        if (cx >= std::fmin(ax, bx) && cx <= std::fmax(ax, bx) && cx < fx) ++crossings;
    }
    return crossings % 2 == 1;
}

}  // namespace indoor
