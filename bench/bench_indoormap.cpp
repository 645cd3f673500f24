// The indoor map: a frame of PEK T3's departures floor at home (640 x 1008,
// 4x multisampled, resolved and read back into the view's layer; rooms,
// corridors, names and icons, compass and logo) against a raw GL loop that
// draws the same vertex arrays (rooms, outlines, bands, names and icons)
// with the same programs into the same framebuffers; an unchanged frame; the
// end of a drag, a zoom step and a floor change, each to its frame; and the
// reopen of the terminal to its first frame.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "ScratchHome.h"
#include "ca/DisplayLink.h"
#include "eagl/Context.h"
#include "mapindoorsdk/api/SWMapView.h"
#include "mapindoorsdk/engine/Camera.h"
#include "mapindoorsdk/engine/Commands.h"
#include "mapindoorsdk/engine/LayerBase.h"
#include "mapindoorsdk/engine/Layers.h"
#include "mapindoorsdk/engine/Map.h"
#include "mapindoorsdk/engine/PointCollection.h"
#include "mapindoorsdk/engine/PolygonCollection.h"
#include "ui/UIKitClasses.h"

namespace bench_indoormap_detail {

// The macro supplies the root at compile time. Both the scene's first load and the reopen
// benchmark take this path, so they open the same terminal.
const std::string kTerminal = std::string(ZEL_MAPDATA_ROOT) + "/bj/indoor/PEK_T3";

// One loaded terminal that the benchmarks share. Members are built in declaration order and before
// the constructor body, so the scratch home is in place before the classes are registered and the
// view is created.
struct Scene {
    bench::ScratchHome home;
    std::shared_ptr<SWMapView> view;
    // The callback is empty because nothing runs through this link; it only serves as the argument
    // that drawView takes when a benchmark calls it directly.
    std::shared_ptr<ca::DisplayLink> link = ca::DisplayLink::displayLinkWithCallback([](ca::DisplayLink&) {});
    Scene() {
        mapIndoorRegisterClasses();
        view = SWMapView::createWithFrame({0, 0, 320, 504});
        view->sMapSetDataFullPath(kTerminal);
        // Later code reads the current map and its layers unchecked, so without an engine there is
        // nothing to measure and the program ends here.
        if (!view->InitMapEngine()) std::abort();
        view->drawView(link.get());
        // With the view's own link paused, frames come from the direct drawView calls alone;
        // otherwise it could add frames to the times and to the framesDrawn counts.
        view->m_displayLink->setPaused(true);
    }
    // Marking first is what makes this a drawn frame: drawView skips an unchanged picture, as
    // BM_UnchangedFrame checks, and the timing would then be of the skip.
    void frame() {
        indoor::markRenderDirty();
        view->drawView(link.get());
    }
    // The frame an action asks for, and any the engine asks for after it
    // (the display link would draw them at once).
    void actionFrames() {
        frame();
        // These calls do not mark anything, so they draw only if the engine still wants a frame.
        // An action that settles at once counts 1 frame, one that needs a second pass counts 2,
        // and 4 is the most this can show.
        for (int i = 0; i < 3; ++i) view->drawView(link.get());
    }
};



// Built on the first call, which each benchmark makes ahead of its timed loop, so loading stays
// out of the figures. It is never deleted, and the floor, position and zoom one benchmark leaves
// are what the next one starts from.
Scene& scene() {
    static Scene* s = new Scene();
    return *s;
}

// Frames drawn per action: more than one is a frame the action did not need
// or a picture that settles late.
void countFrames(benchmark::State& state, long before) {
    // kAvgIterations divides the difference by the iteration count: 30 frames over 20 iterations
    // reads 1.5.
    state.counters["frames"] =
        benchmark::Counter(double(scene().view->framesDrawn() - before), benchmark::Counter::kAvgIterations);
}

void BM_TerminalFrame(benchmark::State& state) {
    auto& s = scene();
    for (auto _ : state) s.frame();
}

// The label and icon batches of the shown floor.
struct PointBatch {
    // Both pointers are borrowed from the map's layers, so a batch is usable only while those
    // layers keep their arrays.
    indoor::PointCollection* c;
    const indoor::UIntArray* indices;
};

// Needs a loaded map. Icons and texts of one collection share its vertex arrays and differ only in
// the index list, hence two batches with the same collection.
std::vector<PointBatch> pointBatchesOfShownFloor() {
    std::vector<PointBatch> out;
    indoor::Map* map = indoor::appCurrentMap();
    const int f = indoor::appGetCurFloorNum(0);
    auto& layers = map->layerGroups->items[0]->subgroups->items[std::size_t(f)]->layers->items;
    // Walked from the last layer to the first, as in batchesOfShownFloor, so both lists keep the
    // same layer order.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if (!(*it)->IsShown() || !(*it)->collection) continue;
        if (auto* points = dynamic_cast<indoor::PointCollection*>((*it)->collection.get())) {
            out.push_back({points, points->iconIndices.get()});
            out.push_back({points, points->textIndices.get()});
        } else if (auto* lines = dynamic_cast<indoor::LineStringCollection*>((*it)->collection.get());
                   lines && lines->labels) {
            // Line layers carry their names in a collection of their own, from which only the text
            // indices are taken.
            out.push_back({lines->labels.get(), lines->labels->textIndices.get()});
        }
    }
    return out;
}

// The engine's batches of the shown floor, drawn by plain GL calls.
struct Batch {
    indoor::LineStringCollection* c;
    const indoor::Vec3fArray* vertices;
    const indoor::Vec4fArray* colours;
    // Null means the vertices are plain triangles; otherwise the indices pick pairs of vertices
    // for GL_LINES.
    const indoor::UIntArray* indices;  // hairlines
    bool shadow;
};

// Gathers the batches in drawing order, which matters because they are blended over one another. A
// polygon layer with a shadow gives six batches (three for the shadow, then fill, hairlines and
// bodies), one without gives three, and a plain line layer gives two.
std::vector<Batch> batchesOfShownFloor() {
    std::vector<Batch> out;
    indoor::Map* map = indoor::appCurrentMap();
    auto& building = *map->layerGroups->items[0];
    const int f = indoor::appGetCurFloorNum(0);
    auto& layers = building.subgroups->items[std::size_t(f)]->layers->items;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        // A layer with no collection passes a null pointer here; dynamic_cast returns null for it
        // and the next line skips the layer.
        auto* lines = dynamic_cast<indoor::LineStringCollection*>((*it)->collection.get());
        if (!lines || !(*it)->IsShown()) continue;
        if (auto* poly = dynamic_cast<indoor::PolygonCollection*>(lines)) {
            if (poly->shadowEnabled) {
                // The shadow uses the very arrays of the shape itself; only the flag differs, and
                // it reaches the program as a uniform. All three go in before the shape so that
                // the shape covers them.
                out.push_back({lines, poly->fillVertices.get(), poly->fillColors.get(), nullptr, true});
                out.push_back({lines, lines->positions.get(), lines->colors.get(), lines->lineIndices.get(), true});
                out.push_back({lines, lines->bodyVertices.get(), lines->bodyColors.get(), nullptr, true});
            }
            out.push_back({lines, poly->fillVertices.get(), poly->fillColors.get(), nullptr, false});
        }
        out.push_back({lines, lines->positions.get(), lines->colors.get(), lines->lineIndices.get(), false});
        out.push_back({lines, lines->bodyVertices.get(), lines->bodyColors.get(), nullptr, false});
    }
    return out;
}

void BM_RawFrameSameArrays(benchmark::State& state) {
    auto& s = scene();
    s.frame();
    // Collected once, after an engine frame and outside the timing. The loop below makes only GL
    // calls and a present, with no engine frame that could rebuild the arrays under these
    // pointers.
    const auto batches = batchesOfShownFloor();
    const auto pointBatches = pointBatchesOfShownFloor();
    const indoor::Camera& cam = *indoor::appCurrentMap()->camera;
    auto& v = *s.view;
    float back[4];
    indoor::appGetBackColor(back);
    auto layer = std::dynamic_pointer_cast<ca::EAGLLayer>(v.layer());
    for (auto _ : state) {
        glBindFramebuffer(GL_FRAMEBUFFER, v.msaaFramebuffer);
        glClearColor(back[0], back[1], back[2], back[3]);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        for (const auto& b : batches) {
            if (b.vertices->empty()) continue;
            auto* c = b.c;
            glUseProgram(c->program->program);
            glUniformMatrix4fv(c->prjMatrixLocation, 1, GL_FALSE, cam.projection->m);
            glUniformMatrix4fv(c->modelMatrixLocation, 1, GL_FALSE, cam.view->m);
            glUniform3f(c->centerLocation, cam.center->x, cam.center->y, cam.center->z);
            glUniform1i(c->shadowLocations[0], b.shadow ? 1 : 0);
            // Shadow offsets are scaled by the camera's resolution before they are sent: an offset
            // of 2 at resolution 0.5 goes out as 1.
            const float res = cam.getResolution();
            glUniform1f(c->shadowLocations[1], c->shadowX * res);
            glUniform1f(c->shadowLocations[2], c->shadowY * res);
            glUniform4f(c->shadowLocations[3], 0, 0, 0, 1);
            glEnableVertexAttribArray(GLuint(c->positionLocation));
            glEnableVertexAttribArray(GLuint(c->colorLocation));
            // The pointers are to client memory, which GL accepts only while no buffer is bound to
            // GL_ARRAY_BUFFER. The stride of 0 means tightly packed, with one colour for each
            // vertex.
            glVertexAttribPointer(GLuint(c->positionLocation), 3, GL_FLOAT, GL_FALSE, 0, b.vertices->data());
            glVertexAttribPointer(GLuint(c->colorLocation), 4, GL_FLOAT, GL_FALSE, 0, b.colours->data());
            if (b.indices)
                glDrawElements(GL_LINES, GLsizei(b.indices->size()), GL_UNSIGNED_INT, b.indices->data());
            else
                glDrawArrays(GL_TRIANGLES, 0, GLsizei(b.vertices->size()));
        }
        // Names and icons come after all the shapes so that they lie on top.
        for (const auto& b : pointBatches) {
            auto* c = b.c;
            if (b.indices->empty()) continue;
            glUseProgram(c->program->program);
            glUniformMatrix4fv(c->prjMatrixLocation, 1, GL_FALSE, cam.projection->m);
            glUniformMatrix4fv(c->modelMatrixLocation, 1, GL_FALSE, cam.view->m);
            glUniform3f(c->centerLocation, cam.center->x, cam.center->y, cam.center->z);
            glEnableVertexAttribArray(GLuint(c->positionLocation));
            glEnableVertexAttribArray(GLuint(c->texCoordLocation));
            glEnableVertexAttribArray(GLuint(c->colorLocation));
            glVertexAttribPointer(GLuint(c->positionLocation), 3, GL_FLOAT, GL_FALSE, 0, c->positions->data());
            glVertexAttribPointer(GLuint(c->texCoordLocation), 3, GL_FLOAT, GL_FALSE, 0, c->texCoords->data());
            glVertexAttribPointer(GLuint(c->colorLocation), 4, GL_FLOAT, GL_FALSE, 0, c->colors->data());
            // The samplers are given unit numbers, not texture names: the atlas sits on unit 0 and
            // the large image on unit 1. Unit 0 is made active again at the end so that later
            // binds land there.
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, c->atlasTexture);
            glUniform1i(c->textLabelLocation, 0);
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, c->largeTexture);
            glUniform1i(c->largeImageLabelLocation, 1);
            glActiveTexture(GL_TEXTURE0);
            glDrawElements(GL_TRIANGLES, GLsizei(b.indices->size()), GL_UNSIGNED_INT, b.indices->data());
            // The shape batches of the next iteration set no texture coordinates; left enabled,
            // this array would still be read during their draws.
            glDisableVertexAttribArray(GLuint(c->texCoordLocation));
        }
        glDisable(GL_BLEND);
        // Resolves the multisampled picture into the single-sampled framebuffer. GL requires equal
        // source and target rectangles for such a blit, so it cannot scale.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, v.msaaFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, v.defaultFramebuffer);
        glBlitFramebuffer(0, 0, v.backingWidth, v.backingHeight, 0, 0, v.backingWidth, v.backingHeight,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // Presenting acts on the bound renderbuffer. It belongs in the loop because the engine's
        // frame pays for the same hand-over to the layer.
        glBindRenderbuffer(GL_RENDERBUFFER, v.colorRenderbuffer);
        eagl::Context::currentContext()->presentRenderbuffer(GL_RENDERBUFFER);
    }
}

void BM_UnchangedFrame(benchmark::State& state) {
    auto& s = scene();
    s.frame();
    // Read after the marked frame, so any rise during the loop means drawView drew with nothing
    // changed, and the figure would not be that of a skipped frame.
    const long drawn = s.view->framesDrawn();
    for (auto _ : state) s.view->drawView(s.link.get());
    if (s.view->framesDrawn() != drawn) state.SkipWithError("an unchanged frame was drawn");
}

void BM_FloorChangeToFrame(benchmark::State& state) {
    auto& s = scene();
    const long before = s.view->framesDrawn();
    long f = 0;
    for (auto _ : state) {
        // Goes through floors 1, 2, 0 and round again.
        f = (f + 1) % 3;
        s.view->sMapChangeFloor(0, f);
        s.actionFrames();
    }
    countFrames(state, before);
    // Leaves the scene on floor 1 for whatever runs next; it comes after the count and outside the
    // loop, so it affects neither figure.
    s.view->sMapChangeFloor(0, 1);
}

// A finger lifts after a drag of 40 pixels (back and forth): the layers
// follow the new view, then the frame.
void BM_DragEndToFrame(benchmark::State& state) {
    auto& s = scene();
    const long before = s.view->framesDrawn();
    // The sign flips each time: the first drag goes from 320 to 360, the second from 320 to 280.
    // Every pair cancels out, so the map does not drift away however many iterations run.
    float dx = 40;
    for (auto _ : state) {
        indoor::appMove(320, 500, 320 + dx, 500);
        dx = -dx;
        indoor::appRefresh(1);
        s.actionFrames();
    }
    countFrames(state, before);
}

// One zoom step in or out (as the zoom buttons and a double tap make it,
// without the animation), then the frame.
void BM_ZoomStepToFrame(benchmark::State& state) {
    auto& s = scene();
    const long before = s.view->framesDrawn();
    // In and out alternate, so the zoom stays within one step of where it began instead of running
    // into a limit.
    bool in = true;
    for (auto _ : state) {
        in ? s.view->sMapZoomIn() : s.view->sMapZoomOut();
        in = !in;
        s.actionFrames();
    }
    countFrames(state, before);
}

// The scene has already opened the terminal once, so each iteration is a reopen. No dirty mark is
// set here: the frame has to come from the opening itself.
void BM_OpenTerminalToFirstFrame(benchmark::State& state) {
    auto& s = scene();
    for (auto _ : state) {
        s.view->sMapSetDataFullPath(kTerminal);
        s.view->InitMapEngine();
        s.view->drawView(s.link.get());
    }
}

}  // namespace bench_indoormap_detail

using namespace bench_indoormap_detail;
// Benchmarks run in the order they are registered and share one scene, so a new one that moves the
// map changes the starting view of those after it.
BENCHMARK(BM_TerminalFrame)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_RawFrameSameArrays)->Unit(benchmark::kMillisecond)->MinTime(2);
// Microseconds, since this one times a call that draws nothing.
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragEndToFrame)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_ZoomStepToFrame)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_FloorChangeToFrame)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_OpenTerminalToFirstFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

int main(int argc, char** argv) {
    // Set before any benchmark runs, since the first one creates the scene. A value already in the
    // environment is kept.
    if (!std::getenv("ZELVANE_RESOURCES")) setenv("ZELVANE_RESOURCES", ZEL_RESOURCES_PATH, 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
