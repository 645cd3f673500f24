#include "mapindoorsdk/engine/LineStringCollection.h"

#include <GLES3/gl3.h>

#include <cmath>
#include <cstdio>

#include "mapindoorsdk/engine/Camera.h"
#include "mapindoorsdk/engine/Map.h"
#include "ns/Log.h"

namespace indoor {

namespace line_detail {

const char* kVertexShader = R"(
uniform mat4 mPrjMatrix;
uniform mat4 mModelMatrix;
uniform vec3 vCenterPosition;
uniform int uMyIsShadowFrag;
uniform vec4 uMyShadowColor;
uniform float uShadowX;
uniform float uShadowY;
attribute vec4 vVertex;
attribute vec4 vVertexColor;
varying vec4 vColor;
varying float vIsShadow;
void main() {
    vIsShadow = float(uMyIsShadowFrag);
    vec4 p;
    if (vIsShadow > 0.5 && vIsShadow < 1.5) {
        vColor = uMyShadowColor;
        p = vVertex - vec4(vCenterPosition.x, vCenterPosition.y, 0.0, 0.0) + vec4(uShadowX, -uShadowY, 0.0, 0.0);
    } else {
        vColor = vVertexColor;
        p = vVertex - vec4(vCenterPosition, 0.0);
    }
    gl_Position = mPrjMatrix * mModelMatrix * p;
}
)";

const char* kFragmentShader = R"(
precision mediump float;
varying vec4 vColor;
varying float vIsShadow;
void main() {
    gl_FragColor = vColor;
}
)";

Vec3f sub(const Vec3f& a, const Vec3f& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3f add(const Vec3f& a, const Vec3f& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3f mul(const Vec3f& a, float k) { return {a.x * k, a.y * k, a.z * k}; }
float length(const Vec3f& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
Vec3f unit(const Vec3f& a) {
    const float l = length(a);
    return l > 0 ? mul(a, 1 / l) : a;
}
Vec3f cross(const Vec3f& a, const Vec3f& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec3f rotate(const Vec3f& v, const Vec3f& axis, double angle) {
    Mat4 m;
    SetRotation(m, axis.x, axis.y, axis.z, angle);
    return transformVector(m, v);
}

struct Join {
    bool ok = false;
    Vec3f m;
    bool u = false;
    std::vector<Vec3f> arc;
};

// The corner of a band at P between A and C: the inner mitre point M, the
// turn side and the arc on the outer side (a half circle at an end).
Join buildJoin(const Vec3f& p, const Vec3f& a, const Vec3f& c, float w) {
    Join j;
    if (p == a && p == c) return j;
    const bool inner = !(p == a) && !(p == c);
    Vec3f axis{0, 0, 1};
    int steps = 0;
    double step = 0;
    Vec3f direction;
    if (inner) {
        const Vec3f e = sub(a, p), t = sub(c, p);
        float theta;
        const bool straight = (e.x == 0 && t.x == 0) || (e.x != 0 && t.x != 0 && e.y / e.x == t.y / t.x);
        if (straight) {
            theta = float(M_PI);
        } else {
            axis = cross(e, t);
            double cosTheta = double(e.x * t.x + e.y * t.y + e.z * t.z) / (double(length(e)) * double(length(t)));
            cosTheta = cosTheta < -1 ? -1 : (cosTheta > 1 ? 1 : cosTheta);
            const double th = std::acos(cosTheta);
            if (th == 0) return j;
            theta = float(th);
            steps = int(16.0 * (M_PI - double(theta)) / M_PI);
            step = steps > 0 ? (M_PI - double(theta)) / steps : 0;
        }
        const Vec3f bisector = unit(rotate(e, axis, double(theta) / 2));
        j.m = add(p, mul(bisector, float(double(w) / std::sin(double(theta) / 2))));
        j.u = axis.z >= 0;
        direction = unit(t);
    } else {
        j.m = p;
        j.u = true;
        steps = 16;
        step = float(M_PI / 16);
        direction = p == a ? unit(sub(c, p)) : unit(sub(p, a));
    }
    Vec3f offset = mul(unit(rotate(direction, axis, M_PI / 2)), w);
    j.arc.push_back(add(p, offset));
    if (!inner && p == c) axis = {0, 0, -1};
    for (int k = 0; k < steps; ++k) {
        offset = mul(unit(rotate(unit(offset), axis, step)), w);
        j.arc.push_back(add(p, offset));
    }
    j.ok = true;
    return j;
}

Vec3f pointOf(const Vec3d& d) { return {float(d.x), float(d.y), float(d.z)}; }

// Where the segment b -> c meets the circle of radius r about o, ordered from
// b towards c, as parameters along the segment (0 at b, 1 at c).
std::vector<double> circleCrossings(const Vec3d& o, double r, const Vec3d& b, const Vec3d& c) {
    const double dx = c.x - b.x, dy = c.y - b.y;
    const double fx = b.x - o.x, fy = b.y - o.y;
    const double A = dx * dx + dy * dy, B = 2 * (fx * dx + fy * dy), C = fx * fx + fy * fy - r * r;
    const double disc = B * B - 4 * A * C;
    if (A == 0 || disc < 0) return {};
    const double root = std::sqrt(disc);
    return {(-B - root) / (2 * A), (-B + root) / (2 * A)};
}

}  // namespace line_detail

using namespace line_detail;

LineStringCollection::LineStringCollection(Map* m)
    : LayerCollection(m),
      wallVertices(std::make_unique<Vec3fArray>()),
      wallColors(std::make_unique<Vec4fArray>()),
      lineIndices(std::make_unique<UIntArray>()),
      bodyVertices(std::make_unique<Vec3fArray>()),
      bodyColors(std::make_unique<Vec4fArray>()),
      bodyEnds(std::make_unique<IntArray>()),
      arrowVertices(std::make_unique<Vec3fArray>()),
      arrowColors(std::make_unique<Vec4fArray>()),
      lineIndexEnds(std::make_unique<IntArray>()) {}

LineStringCollection::~LineStringCollection() = default;

void LineStringCollection::initialise(Map* m) {
    program->Build(kVertexShader, kFragmentShader);
    if (program->IsValid()) {
        ns::logDebug("create end success");
        prjMatrixLocation = program->GetUniformLocation("mPrjMatrix");
        modelMatrixLocation = program->GetUniformLocation("mModelMatrix");
        centerLocation = program->GetUniformLocation("vCenterPosition");
        shadowLocations[3] = program->GetUniformLocation("uMyShadowColor");
        shadowLocations[0] = program->GetUniformLocation("uMyIsShadowFrag");
        shadowLocations[1] = program->GetUniformLocation("uShadowX");
        shadowLocations[2] = program->GetUniformLocation("uShadowY");
        positionLocation = program->GetAttribLocation("vVertex");
        colorLocation = program->GetAttribLocation("vVertexColor");
    }
    LayerCollection::initialise(m);
}

void LineStringCollection::buildGeometry(const LineString& line, Geometry& g) const {
    g = Geometry{};
    const int kind = line.getType();
    if (kind != 2 && kind != 3) return;
    const auto& pts = line.points;
    const std::size_t n = pts.size();
    if (n == 0) return;
    const bool polygon = kind == 3;
    if (line.lineWidth <= 1) {
        for (std::size_t i = 0; i < n; ++i) {
            g.hairPositions.push_back(pointOf(pts[i]));
            g.hairColors.push_back(line.lineColor);
            if (kind == 2 && i == n - 1) continue;
            g.pairs.push_back(std::uint32_t(i));
            g.pairs.push_back(polygon && i == n - 1 ? 0u : std::uint32_t(i + 1));
        }
        return;
    }
    const Camera* cam = camera();
    const float w = line.lineWidth * (cam ? cam->getResolution() : 0);
    const bool ring = getType() == 3 || getType() == 6;
    const bool edges = line.lineColor.w > 0 && getType() == 2;
    const Vec4f fill = line.color;
    auto hair = [&](const Vec3f& p) {
        g.hairPositions.push_back(p);
        g.hairColors.push_back(line.lineColor);
        return std::uint32_t(g.hairPositions.size() - 1);
    };
    auto triangle = [&](const Vec3f& a, const Vec3f& b, const Vec3f& c) {
        g.body.insert(g.body.end(), {a, b, c});
        g.bodyColors.insert(g.bodyColors.end(), {fill, fill, fill});
    };
    bool started = false;
    Vec3f ringB, ringC, endD, endE;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3f p = pointOf(pts[i]);
        Vec3f a, c;
        if (ring) {
            a = pointOf(pts[i == 0 ? n - 1 : i - 1]);
            c = pointOf(pts[i == n - 1 ? 0 : i + 1]);
        } else {
            a = i == 0 ? p : pointOf(pts[i - 1]);
            c = i == n - 1 ? p : pointOf(pts[i + 1]);
        }
        const Join j = buildJoin(p, a, c, w);
        if (!j.ok) continue;
        Vec3f x, y, out1, out2;
        if (j.m == p) {
            x = j.arc.back();
            y = j.arc.front();
            out1 = j.arc.back();
            out2 = j.arc.front();
        } else if (j.u) {
            x = j.m;
            y = j.arc.back();
            out1 = j.m;
            out2 = j.arc.front();
        } else {
            x = j.arc.back();
            y = j.m;
            out1 = j.arc.front();
            out2 = j.m;
        }
        if (!started) {
            started = true;
            ringB = x;
            ringC = y;
        } else {
            triangle(endD, endE, x);
            triangle(x, y, endE);
            if (edges) {
                const auto d = hair(endD), xi = hair(x), e = hair(endE), yi = hair(y);
                g.pairs.insert(g.pairs.end(), {d, xi, e, yi});
            }
        }
        endD = out1;
        endE = out2;
        if (j.arc.size() >= 2) {
            std::uint32_t previous = 0;
            for (std::size_t k = 0; k + 1 < j.arc.size(); ++k) triangle(j.m, j.arc[k], j.arc[k + 1]);
            if (edges)
                for (std::size_t k = 0; k < j.arc.size(); ++k) {
                    const auto idx = hair(j.arc[k]);
                    if (k > 0) g.pairs.insert(g.pairs.end(), {previous, idx});
                    previous = idx;
                }
        }
    }
    if (ring && started) {
        triangle(ringB, ringC, endD);
        triangle(endD, endE, ringC);
    }
}

void LineStringCollection::buildArrows(const LineString& line) {
    arrowVertices->clear();
    arrowColors->clear();
    const Camera* cam = camera();
    const double L = 30.0 * (cam ? cam->getResolution() : 0);
    const auto& pts = line.points;
    if (pts.size() < 2 || L <= 0) return;
    // Keep the corners: inner points where the heading turns by 0.04 radians or more.
    std::vector<Vec3d> kept{pts.front()};
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
        const Vec3d& a = kept.back();
        const Vec3d& b = pts[i];
        const Vec3d& c = pts[i + 1];
        const double in = std::atan2(b.y - a.y, b.x - a.x), out = std::atan2(c.y - b.y, c.x - b.x);
        if (std::fabs(in - out) >= 0.04) kept.push_back(b);
    }
    kept.push_back(pts.back());
    auto arrow = [&](const Vec3d& p, const Vec3d& q) {
        const double len = std::hypot(q.x - p.x, q.y - p.y);
        if (len <= 0) return;
        const Vec3f m{float((p.x + q.x) / 2), float((p.y + q.y) / 2), 0};
        const double heading = std::atan2(q.y - p.y, q.x - p.x);
        const Vec3f tip{float(q.x), float(q.y), float(q.z)};
        for (double side : {3 * M_PI / 4, -3 * M_PI / 4}) {
            const Vec3f barb{float(m.x + 0.4 * len * std::cos(heading + side)),
                             float(m.y + 0.4 * len * std::sin(heading + side)), 0};
            arrowVertices->append(m);
            arrowVertices->append(tip);
            arrowVertices->append(barb);
            for (int k = 0; k < 3; ++k) arrowColors->append(line.color);
        }
    };
    Vec3d current = kept.front();
    for (std::size_t k = 1; k < kept.size(); ++k) {
        const Vec3d& B = kept[k];
        const double dist = std::hypot(B.x - current.x, B.y - current.y);
        const int n = int(dist / L);
        const Vec3d r{dist > 0 ? (B.x - current.x) / dist : 0, dist > 0 ? (B.y - current.y) / dist : 0, 0};
        std::vector<Vec3d> pieces{current};
        for (int step = 1; step <= n; ++step) {
            const Vec3d p{current.x + L * step * r.x, current.y + L * step * r.y, current.z};
            if (step == n && n >= 2 && std::fabs(p.x - B.x) < 1e-6 && std::fabs(p.y - B.y) < 1e-6) {
                pieces.push_back(B);
                break;
            }
            pieces.push_back(p);
        }
        for (std::size_t i = 0; i + 1 < pieces.size(); ++i) arrow(pieces[i], pieces[i + 1]);
        const Vec3d end = pieces.back();
        const bool atB = std::fabs(end.x - B.x) < 1e-6 && std::fabs(end.y - B.y) < 1e-6;
        if (k + 1 >= kept.size() || atB) {
            current = atB ? B : end;
            continue;
        }
        // Bridge the corner: an arrowhead from the piece end to where the next leg is L away.
        const Vec3d& C = kept[k + 1];
        const auto cuts = circleCrossings(end, L, B, C);
        const double legLength = std::hypot(C.x - B.x, C.y - B.y);
        bool bridged = false;
        for (double t : cuts) {
            if (pieces.size() == 1 && t != cuts.front()) break;  // only the nearer crossing
            const double tolerance = pieces.size() > 1 ? 1e-5 : 0.5 / std::max(legLength, 1e-12);
            if (t < -tolerance || t > 1 + tolerance) continue;
            const Vec3d hit{B.x + t * (C.x - B.x), B.y + t * (C.y - B.y), B.z};
            if (pieces.size() > 1 && (hit.x < std::min(B.x, C.x) - 1e-6 || hit.x > std::max(B.x, C.x) + 1e-6 ||
                                      hit.y < std::min(B.y, C.y) - 1e-6 || hit.y > std::max(B.y, C.y) + 1e-6))
                continue;
            arrow(end, hit);
            current = hit;
            bridged = true;
            break;
        }
        if (!bridged) current = end;
    }
}

void LineStringCollection::appendGeometry(const Geometry& g) {
    const auto base = std::uint32_t(positions->size());
    for (std::size_t i = 0; i < g.hairPositions.size(); ++i) {
        positions->append(g.hairPositions[i]);
        colors->append(g.hairColors[i]);
    }
    for (auto idx : g.pairs) lineIndices->append(base + idx);
    for (std::size_t i = 0; i < g.body.size(); ++i) {
        bodyVertices->append(g.body[i]);
        bodyColors->append(g.bodyColors[i]);
    }
    vertexEnds->append(int(positions->size()));
    bodyEnds->append(int(bodyVertices->size()));
    lineIndexEnds->append(int(lineIndices->size()));
}

void LineStringCollection::spliceGeometry(int index, const Geometry& g) {
    const auto i = std::size_t(index);
    if (i >= vertexEnds->size()) return;
    const std::size_t vStart = i ? std::size_t((*vertexEnds)[i - 1]) : 0, vEnd = std::size_t((*vertexEnds)[i]);
    const std::size_t bStart = i ? std::size_t((*bodyEnds)[i - 1]) : 0, bEnd = std::size_t((*bodyEnds)[i]);
    const std::size_t lStart = i ? std::size_t((*lineIndexEnds)[i - 1]) : 0, lEnd = std::size_t((*lineIndexEnds)[i]);
    std::vector<std::uint32_t> pairs(g.pairs);
    for (auto& p : pairs) p += std::uint32_t(vStart);
    positions->replace(vStart, vEnd, g.hairPositions.data(), g.hairPositions.size());
    colors->replace(vStart, vEnd, g.hairColors.data(), g.hairColors.size());
    lineIndices->replace(lStart, lEnd, pairs.data(), pairs.size());
    bodyVertices->replace(bStart, bEnd, g.body.data(), g.body.size());
    bodyColors->replace(bStart, bEnd, g.bodyColors.data(), g.bodyColors.size());
    const int dv = int(g.hairPositions.size()) - int(vEnd - vStart);
    const int db = int(g.body.size()) - int(bEnd - bStart);
    const int dl = int(pairs.size()) - int(lEnd - lStart);
    if (dv != 0)
        for (std::size_t k = lStart + pairs.size(); k < lineIndices->size(); ++k)
            (*lineIndices)[k] = std::uint32_t(int((*lineIndices)[k]) + dv);
    for (std::size_t k = i; k < vertexEnds->size(); ++k) {
        (*vertexEnds)[k] += dv;
        (*bodyEnds)[k] += db;
        (*lineIndexEnds)[k] += dl;
    }
}

void LineStringCollection::addLabel(LineString& line) {
    if (!line.label) return;
    if (!labels) labels = std::make_unique<PointCollection>(map);
    labels->add(line.label);
}

void LineStringCollection::add(Object* item) {
    if (!item) return;
    const int kind = item->getType();
    if (kind != 2 && kind != 3 && kind != 4) return;
    push(item);
    auto& line = static_cast<LineString&>(*item);
    addLabel(line);
    if (kind == 4) return;
    Geometry g;
    // A route is drawn as arrowheads only; its ranges stay empty.
    if (line.lineStyle == 1)
        buildArrows(line);
    else
        buildGeometry(line, g);
    appendGeometry(g);
}

void LineStringCollection::rebuildItem(int index) {
    if (index < 0 || index >= size()) return;
    Object* o = items[std::size_t(index)];
    if (o->getType() != 2 && o->getType() != 3) return;
    auto& line = static_cast<LineString&>(*o);
    if (line.lineWidth < 1 && line.lineStyle != 1) return;
    line.modified = false;
    if (line.lineStyle == 1) {
        buildArrows(line);
        return;
    }
    Geometry g;
    buildGeometry(line, g);
    spliceGeometry(index, g);
}

void LineStringCollection::rebuildAll() {
    for (int i = 0; i < size(); ++i) rebuildItem(i);
}

void LineStringCollection::clear() {
    LayerCollection::clear();
    bodyVertices->clear();
    bodyColors->clear();
    bodyEnds->clear();
    lineIndices->clear();
    lineIndexEnds->clear();
    arrowVertices->clear();
    arrowColors->clear();
    // The labels belong to the features just forgotten.
    if (labels) labels->deleteAll();
}

bool LineStringCollection::useProgram(float sx, float sy) {
    const Camera* cam = camera();
    if (!program->IsValid() || !cam || !cam->projection || !cam->view || !cam->center) return false;
    program->Use();
    glUniformMatrix4fv(prjMatrixLocation, 1, GL_FALSE, cam->projection->m);
    glUniformMatrix4fv(modelMatrixLocation, 1, GL_FALSE, cam->view->m);
    glUniform3f(centerLocation, cam->center->x, cam->center->y, cam->center->z);
    glUniform1i(shadowLocations[0], shadowPass);
    glUniform1f(shadowLocations[1], sx);
    glUniform1f(shadowLocations[2], sy);
    glUniform4f(shadowLocations[3], shadowColor.x, shadowColor.y, shadowColor.z, shadowColor.w);
    glEnableVertexAttribArray(GLuint(positionLocation));
    glEnableVertexAttribArray(GLuint(colorLocation));
    return true;
}

void LineStringCollection::draw() {
    if (positions->empty() && bodyVertices->empty() && arrowVertices->empty()) return;
    const Camera* cam = camera();
    const float res = cam ? cam->getResolution() : 0;
    if (!useProgram(shadowX * res, shadowY * res)) return;
    if (!positions->empty() && !lineIndices->empty()) {
        glVertexAttribPointer(GLuint(positionLocation), 3, GL_FLOAT, GL_FALSE, 0, positions->data());
        glVertexAttribPointer(GLuint(colorLocation), 4, GL_FLOAT, GL_FALSE, 0, colors->data());
        glDrawElements(GL_LINES, GLsizei(lineIndices->size()), GL_UNSIGNED_INT, lineIndices->data());
    }
    if (!bodyVertices->empty()) {
        glVertexAttribPointer(GLuint(positionLocation), 3, GL_FLOAT, GL_FALSE, 0, bodyVertices->data());
        glVertexAttribPointer(GLuint(colorLocation), 4, GL_FLOAT, GL_FALSE, 0, bodyColors->data());
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(bodyVertices->size()));
    }
    if (!arrowVertices->empty() && useProgram(shadowX, shadowY)) {
        glVertexAttribPointer(GLuint(positionLocation), 3, GL_FLOAT, GL_FALSE, 0, arrowVertices->data());
        glVertexAttribPointer(GLuint(colorLocation), 4, GL_FLOAT, GL_FALSE, 0, arrowColors->data());
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(arrowVertices->size()));
    }
    disableArrays();
}

void LineStringCollection::disableArrays() {
    // No client array stays enabled for another program's draw to read.
    glDisableVertexAttribArray(GLuint(positionLocation));
    glDisableVertexAttribArray(GLuint(colorLocation));
}

PointCollection* LineStringCollection::drawLabels() {
    if (labels && shadowPass == 0) {
        if (!labels->isInitialised()) labels->initialise(map);
        labels->draw();
    }
    return labels.get();
}

}  // namespace indoor
