// Kept out of the unity batches: GLU's header brings desktop GL's.
#include "mapindoorsdk/engine/Triangulator.h"

#include <GL/glu.h>

#include <cmath>
#include <deque>

namespace indoor {

namespace triangulator_detail {

struct State {
    std::deque<TriPoint> extra;  // points the combine callback makes
    std::vector<TriPoint> out;
    bool failed = false;
};

void GLAPIENTRY onBegin(GLenum, void*) {}
void GLAPIENTRY onEdgeFlag(GLboolean, void*) {}
void GLAPIENTRY onVertex(void* vertex, void* data) {
    static_cast<State*>(data)->out.push_back(*static_cast<const TriPoint*>(vertex));
}
void GLAPIENTRY onEnd(void*) {}
void GLAPIENTRY onCombine(GLdouble coords[3], void* [4], GLfloat[4], void** outData, void* data) {
    auto* s = static_cast<State*>(data);
    s->extra.push_back({coords[0], coords[1]});
    *outData = &s->extra.back();
}
void GLAPIENTRY onError(GLenum, void* data) { static_cast<State*>(data)->failed = true; }

}  // namespace triangulator_detail

std::vector<TriPoint> triangulate(const std::vector<TriPoint>& ring) {
    using namespace triangulator_detail;
    if (ring.size() < 3) return {};
    // The tessellator takes coordinates within its bound only: a NaN (a
    // latitude past a pole, a broken blob) or one beyond it makes it crash.
    for (const auto& p : ring)
        if (!(std::fabs(p.x) <= GLU_TESS_MAX_COORD && std::fabs(p.y) <= GLU_TESS_MAX_COORD)) return {};
    GLUtesselator* tess = gluNewTess();
    if (!tess) return {};
    State state;
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(onBegin));
    // An edge-flag callback makes the tessellator give plain triangles.
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(onEdgeFlag));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(onVertex));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(onEnd));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(onCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(onError));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    gluTessNormal(tess, 0, 0, 1);
    std::vector<GLdouble> coords(ring.size() * 3);
    gluTessBeginPolygon(tess, &state);
    gluTessBeginContour(tess);
    for (std::size_t i = 0; i < ring.size(); ++i) {
        coords[3 * i] = ring[i].x;
        coords[3 * i + 1] = ring[i].y;
        coords[3 * i + 2] = 0;
        gluTessVertex(tess, &coords[3 * i], const_cast<TriPoint*>(&ring[i]));
    }
    gluTessEndContour(tess);
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    if (state.failed || state.out.size() % 3 != 0) return {};
    return std::move(state.out);
}

}  // namespace indoor
