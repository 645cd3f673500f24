#include "mapindoorsdk/engine/PolygonCollection.h"

#include <GLES3/gl3.h>

#include <cmath>

#include "mapindoorsdk/engine/Camera.h"
#include "mapindoorsdk/engine/Triangulator.h"

namespace indoor {

PolygonCollection::PolygonCollection(Map* m)
    : LineStringCollection(m),
      fillVertices(std::make_unique<Vec3fArray>()),
      fillColors(std::make_unique<Vec4fArray>()),
      fillEnds(std::make_unique<IntArray>()) {}

PolygonCollection::~PolygonCollection() = default;

void PolygonCollection::buildFill(LineString& shape, std::vector<Vec3f>& out) {
    out.clear();
    const auto& pts = shape.points;
    float z = 0;
    for (const auto& p : pts)
        if (p.z != 0) {
            z = float(p.z);
            break;
        }
    // The label reads along the longest edge.
    if (shape.label && pts.size() >= 2) {
        double longest = 0;
        for (std::size_t i = 1; i < pts.size(); ++i) {
            const Vec3d& a = i == pts.size() - 1 ? pts[0] : pts[i - 1];
            const Vec3d& b = pts[i];
            const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
            const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
            if (len > longest) {
                longest = len;
                shape.label->direction = {float(dx / len), float(dy / len), float(dz / len)};
            }
        }
    }
    std::vector<TriPoint> ring;
    ring.reserve(pts.size());
    for (const auto& p : pts) ring.push_back({p.x, p.y});
    for (const auto& t : triangulate(ring)) out.push_back({float(t.x), float(t.y), z});
}

void PolygonCollection::add(Object* item) {
    if (!item || (item->getType() != 3 && item->getType() != 4)) return;
    auto& shape = static_cast<LineString&>(*item);
    std::vector<Vec3f> fill;
    buildFill(shape, fill);
    for (const auto& v : fill) {
        fillVertices->append(v);
        fillColors->append(shape.color);
    }
    if (shape.lineColor.w > 0) {
        LineStringCollection::add(item);
    } else {
        push(item);
        // An empty outline range keeps item indexes and ranges in step.
        if (item->getType() != 4) appendGeometry({});
    }
    fillEnds->append(int(fillVertices->size()));
}

void PolygonCollection::rebuildItem(int index) {
    if (index < 0 || index >= size() || std::size_t(index) >= fillEnds->size()) return;
    Object* o = items[std::size_t(index)];
    auto& shape = static_cast<LineString&>(*o);
    if (labels) {
        const int label = labels->indexOfId(o->id);
        if (label >= 0) labels->rebuildItem(label);
    }
    if (shape.lineColor.w <= 0) shape.modified = false;
    const std::size_t start = index ? std::size_t((*fillEnds)[std::size_t(index) - 1]) : 0;
    const std::size_t end = std::size_t((*fillEnds)[std::size_t(index)]);
    if (shape.modified) {
        std::vector<Vec3f> fill;
        buildFill(shape, fill);
        const std::vector<Vec4f> fillColor(fill.size(), shape.color);
        fillVertices->replace(start, end, fill.data(), fill.size());
        fillColors->replace(start, end, fillColor.data(), fillColor.size());
        const int delta = int(fill.size()) - int(end - start);
        if (shape.lineColor.w > 0) LineStringCollection::rebuildItem(index);
        shape.modified = false;
        for (std::size_t j = std::size_t(index); j < fillEnds->size(); ++j) (*fillEnds)[j] += delta;
        return;
    }
    for (std::size_t k = start; k < end; ++k) (*fillColors)[k] = shape.color;
}

void PolygonCollection::rebuildAll() {
    if (labels) labels->rebuildAll();
}

void PolygonCollection::clear() {
    LineStringCollection::clear();
    fillVertices->clear();
    fillColors->clear();
    fillEnds->clear();
}

void PolygonCollection::drawFill(float sx, float sy) {
    if (!useProgram(sx, sy)) return;
    glVertexAttribPointer(GLuint(positionLocation), 3, GL_FLOAT, GL_FALSE, 0, fillVertices->data());
    glVertexAttribPointer(GLuint(colorLocation), 4, GL_FLOAT, GL_FALSE, 0, fillColors->data());
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(fillVertices->size()));
}

void PolygonCollection::draw() {
    if (fillVertices->empty()) return;
    // The offsets as stored: in the normal pass the shader does not read them.
    drawFill(shadowX, shadowY);
    LineStringCollection::draw();
}

void PolygonCollection::drawExtra() {
    if (!shadowEnabled || fillVertices->empty()) return;
    shadowPass = 1;
    const Camera* cam = camera();
    const float res = cam ? cam->getResolution() : 0;
    drawFill(shadowX * res, shadowY * res);
    LineStringCollection::draw();
    shadowPass = 0;
}

}  // namespace indoor
