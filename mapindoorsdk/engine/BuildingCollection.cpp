#include "mapindoorsdk/engine/BuildingCollection.h"

#include <GLES3/gl3.h>

#include <cstdio>

#include "mapindoorsdk/engine/Camera.h"
#include "ns/Log.h"

namespace indoor {

namespace building_detail {

const char* kVertexShader = R"(
uniform mat4 mPrjMatrix;
uniform mat4 mModelMatrix;
uniform vec3 vCenterPosition;
uniform float vHeightScale;
attribute vec4 vVertex;
attribute vec4 vVertexColor;
varying vec4 vColor;
void main() {
    vColor = vVertexColor;
    vec4 p = vVertex - vec4(vCenterPosition, 0.0);
    if (p.z < 0.0) p.z = -p.z;
    else p.z = p.z * vHeightScale;
    gl_Position = mPrjMatrix * mModelMatrix * p;
}
)";

const char* kFragmentShader = R"(
precision mediump float;
varying vec4 vColor;
void main() {
    gl_FragColor = vColor;
}
)";

}  // namespace building_detail

BuildingCollection::BuildingCollection(Map* m) : PolygonCollection(m), wallEnds(std::make_unique<IntArray>()) {}

BuildingCollection::~BuildingCollection() = default;

void BuildingCollection::initialise(Map* m) {
    program->Build(building_detail::kVertexShader, building_detail::kFragmentShader);
    ns::logDebug("BuildingCollection: ProgramID:%u\n", program->program);
    if (program->IsValid()) {
        prjMatrixLocation = program->GetUniformLocation("mPrjMatrix");
        modelMatrixLocation = program->GetUniformLocation("mModelMatrix");
        positionLocation = program->GetAttribLocation("vVertex");
        colorLocation = program->GetAttribLocation("vVertexColor");
        centerLocation = program->GetUniformLocation("vCenterPosition");
        heightScaleLocation = program->GetUniformLocation("vHeightScale");
    }
    LayerCollection::initialise(m);
}

void BuildingCollection::add(Object* item) {
    if (!item || item->getType() != 4) return;
    auto& b = static_cast<Building&>(*item);
    const Camera* cam = camera();
    const double base = cam && cam->center ? cam->center->z : 0;
    const double top = base + b.buildingHeight;
    const std::size_t n = b.points.size();
    for (std::size_t i = 0; i < n; ++i) {
        Vec3d& A = b.points[i];
        Vec3d& B = b.points[(i + 1) % n];
        A.z = B.z = base;
        const Vec3f a0{float(A.x), float(A.y), float(base)}, b0{float(B.x), float(B.y), float(base)};
        const Vec3f a1{a0.x, a0.y, float(top)}, b1{b0.x, b0.y, float(top)};
        for (const Vec3f& v : {a0, b0, a1, a1, b1, b0}) {
            wallVertices->append(v);
            wallColors->append(b.lineColor);
        }
        A.z = B.z = top;
    }
    wallEnds->append(int(wallVertices->size()));
    PolygonCollection::add(item);
}

void BuildingCollection::rebuildItem(int index) {
    if (index < 0 || std::size_t(index) >= fillEnds->size() || index >= size()) return;
    const std::size_t start = index ? std::size_t((*fillEnds)[std::size_t(index) - 1]) : 0;
    const std::size_t end = std::size_t((*fillEnds)[std::size_t(index)]);
    for (std::size_t k = start; k < end; ++k) (*fillColors)[k] = items[std::size_t(index)]->color;
}

void BuildingCollection::rebuildAll() {
    for (int i = 0; i < size(); ++i) updateHighlight(i);
}

void BuildingCollection::updateHighlight(int index) {
    if (index < 0 || index >= size() || std::size_t(index) >= fillEnds->size() ||
        std::size_t(index) >= wallEnds->size())
        return;
    auto& b = static_cast<Building&>(*items[std::size_t(index)]);
    const float height = float(b.buildingHeight);
    float h;
    if (!highlightPrefix.empty() && b.name.compare(0, highlightPrefix.size(), highlightPrefix) == 0) {
        b.modified = true;
        h = heightScale != 0 ? 0 : -height;
    } else if (b.modified) {
        b.modified = false;
        h = height * heightScale;
    } else if (b.color == Vec4f{1, 0, 0, 1}) {
        h = -height;
    } else {
        return;
    }
    const std::size_t r0 = index ? std::size_t((*fillEnds)[std::size_t(index) - 1]) : 0;
    const std::size_t r1 = std::size_t((*fillEnds)[std::size_t(index)]);
    for (std::size_t k = r0; k < r1; ++k) {
        (*fillVertices)[k].z = h;
        (*fillColors)[k] = h == height ? b.color : Vec4f{1, 0, 0, 1};
    }
    const std::size_t w0 = index ? std::size_t((*wallEnds)[std::size_t(index) - 1]) : 0;
    const std::size_t w1 = std::size_t((*wallEnds)[std::size_t(index)]);
    for (std::size_t q = w0; q + 5 < w1; q += 6)
        for (std::size_t k : {q + 2, q + 3, q + 4}) (*wallVertices)[k].z = h;
}

void BuildingCollection::clear() {
    PolygonCollection::clear();
    wallVertices->clear();
    wallColors->clear();
    wallEnds->clear();
}

void BuildingCollection::draw() {
    const Camera* cam = camera();
    if (!program->IsValid() || !cam || !cam->projection || !cam->view || !cam->center) return;
    if (wallVertices->empty() && fillVertices->empty()) return;
    program->Use();
    glUniformMatrix4fv(prjMatrixLocation, 1, GL_FALSE, cam->projection->m);
    glUniformMatrix4fv(modelMatrixLocation, 1, GL_FALSE, cam->view->m);
    glUniform3f(centerLocation, cam->center->x, cam->center->y, cam->center->z);
    glUniform1f(heightScaleLocation, heightScale);
    glEnableVertexAttribArray(GLuint(positionLocation));
    glEnableVertexAttribArray(GLuint(colorLocation));
    if (wallsShown && !wallVertices->empty()) {
        glVertexAttribPointer(GLuint(positionLocation), 3, GL_FLOAT, GL_FALSE, 0, wallVertices->data());
        glVertexAttribPointer(GLuint(colorLocation), 4, GL_FLOAT, GL_FALSE, 0, wallColors->data());
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(wallVertices->size()));
    }
    if (!fillVertices->empty()) {
        glVertexAttribPointer(GLuint(positionLocation), 3, GL_FLOAT, GL_FALSE, 0, fillVertices->data());
        glVertexAttribPointer(GLuint(colorLocation), 4, GL_FLOAT, GL_FALSE, 0, fillColors->data());
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(fillVertices->size()));
    }
    disableArrays();
}

}  // namespace indoor
