// What the line and polygon collections build from their records, and how
// the layer tree orders drawing and floors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "mapindoorsdk/engine/Commands.h"
#include "mapindoorsdk/engine/LayerFeature.h"
#include "mapindoorsdk/engine/Layers.h"
#include "mapindoorsdk/engine/Map.h"
#include "mapindoorsdk/engine/PolygonCollection.h"
#include "mapindoorsdk/engine/Triangulator.h"

namespace indoor_collections_test {

using indoor::LineString;
using indoor::Polygon;

// A map with a camera framed on a kilometre; sizes are read back in its pixels.
struct Fixture {
    indoor::Map map{Json::Value(), Json::Value(), Json::Value()};
    Fixture() {
        map.camera = std::make_unique<indoor::Camera>();
        map.camera->setup(640, 1008);
        map.camera->fitBounds(-500, 0, 500, 0);
    }
    float res() const { return map.camera->getResolution(); }
};

template <class T>
T* shape(std::vector<indoor::Vec3d> pts, float width, float lineAlpha = 1) {
    auto* s = new T();
    for (const auto& p : pts) s->addPoint(p);
    s->color = {0.5f, 0.5f, 0.5f, 1};
    s->lineColor = {0.2f, 0.2f, 0.2f, lineAlpha};
    s->lineWidth = width;
    return s;
}

TEST(Triangulator, OneRingGivesNMinusTwoTrianglesAndBadRingsNoCrash) {
    struct Case {
        const char* what;
        std::vector<indoor::TriPoint> ring;
        int triangles;  // -1: any count (a ring that crosses itself)
    };
    const Case cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 2},
        {"L-shaped room", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 4},
        {"bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, -1},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}}, 0},
        {"two points", {{0, 0}, {1, 0}}, 0},
        // What a broken geometry blob projects to: no fill rather than a crash.
        {"not a number", {{0, 0}, {1, 0}, {std::nan(""), 1}, {0, 1}}, 0},
        {"mostly not a number", {{0, NAN}, {NAN, NAN}, {NAN, NAN}, {NAN, NAN}, {NAN, NAN}, {NAN, NAN}}, 0},
        {"infinite", {{0, 0}, {INFINITY, 0}, {1, 1}}, 0},
        {"beyond the bound", {{0, 0}, {1e151, 0}, {1, 1}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto out = indoor::triangulate(c.ring);
        EXPECT_EQ(out.size() % 3, 0u);
        if (c.triangles >= 0) {
            EXPECT_EQ(int(out.size() / 3), c.triangles);
        }
    }
}

TEST(PolygonCollection, FillsOutlinesAndRebuildsInPlace) {
    Fixture f;
    indoor::PolygonCollection c(&f.map);
    c.add(shape<Polygon>({{0, 0, 0}, {10, 0, 0}, {10, 10, 5}, {0, 10, 7}}, 1));
    ASSERT_EQ(c.fillVertices->size(), 6u);
    EXPECT_EQ((*c.fillEnds)[0], 6);
    for (const auto& v : *c.fillVertices) EXPECT_EQ(v.z, 5);  // the first height that is not 0
    EXPECT_EQ(c.positions->size(), 4u);                       // its hairline outline
    EXPECT_EQ(c.lineIndices->size(), 8u);
    EXPECT_EQ((*c.lineIndices)[7], 0u);

    // No outline (line alpha 0): in items, nothing in the outline batches.
    c.add(shape<Polygon>({{20, 0, 0}, {30, 0, 0}, {30, 10, 0}, {20, 10, 0}}, 1, 0));
    EXPECT_EQ(c.size(), 2);
    EXPECT_EQ(c.positions->size(), 4u);
    c.add(shape<Polygon>({{40, 0, 0}, {50, 0, 0}, {50, 10, 0}, {40, 10, 0}}, 1));
    auto* line = shape<LineString>({{0, 0, 0}, {1, 1, 0}}, 1);
    c.add(line);  // a plain line: not taken
    EXPECT_EQ(c.size(), 3);
    delete line;
    EXPECT_EQ((*c.fillEnds)[2], 18);

    // Re-coloured: only its own colours change.
    const auto vertices = std::vector<indoor::Vec3f>(c.fillVertices->begin(), c.fillVertices->end());
    c.items[1]->color = {1, 0, 0, 1};
    c.rebuildItem(1);
    EXPECT_EQ((*c.fillColors)[6], (indoor::Vec4f{1, 0, 0, 1}));
    EXPECT_EQ((*c.fillColors)[5], (indoor::Vec4f{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ((*c.fillColors)[12], (indoor::Vec4f{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(std::equal(vertices.begin(), vertices.end(), c.fillVertices->begin()));

    // Rebuilt with an L shape (four triangles): the later ranges move up by six.
    auto* first = static_cast<Polygon*>(c.items[0]);
    first->points = {{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {10, 10, 0}, {10, 20, 0}, {0, 20, 0}};
    first->modified = true;
    c.rebuildItem(0);
    EXPECT_EQ((*c.fillEnds)[0], 12);
    EXPECT_EQ((*c.fillEnds)[2], 24);
    EXPECT_EQ((*c.fillColors)[12], (indoor::Vec4f{1, 0, 0, 1}));
    EXPECT_EQ(c.positions->size(), 6u + 4u);  // its outline grew by two vertices
    EXPECT_EQ((*c.lineIndices).size(), 12u + 8u);
    EXPECT_EQ((*c.lineIndices)[12], 6u);  // the third polygon's outline moved with it
    EXPECT_FALSE(first->modified);
    c.rebuildAll();
    EXPECT_EQ((*c.fillColors)[12], (indoor::Vec4f{1, 0, 0, 1}));
}

TEST(LineStringCollection, HairlinesBandsJoinsAndCaps) {
    Fixture f;
    indoor::LineStringCollection c(&f.map);
    c.add(shape<LineString>({{0, 0, 0}, {10, 0, 0}}, 1));
    EXPECT_EQ(c.positions->size(), 2u);
    EXPECT_EQ(c.lineIndices->size(), 2u);

    struct Case {
        const char* what;
        std::vector<indoor::Vec3d> pts;
        int triangles;
    };
    const double L = 100 * f.res();
    const Case cases[] = {
        {"straight: two caps of 16 and a quad", {{0, 0, 0}, {L, 0, 0}}, 34},
        {"right angle: 7 fan triangles more", {{0, 0, 0}, {L, 0, 0}, {L, L, 0}}, 34 + 2 + 7},
        {"45 degrees: 3 more", {{0, 0, 0}, {L, 0, 0}, {2 * L, L, 0}}, 34 + 2 + 3},
        {"collinear: no arc in the middle", {{0, 0, 0}, {L, 0, 0}, {2 * L, 0, 0}}, 34 + 2},
        {"three equal points: nothing", {{5, 5, 0}, {5, 5, 0}, {5, 5, 0}}, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        indoor::LineStringCollection band(&f.map);
        band.add(shape<LineString>(k.pts, 3, 0));
        EXPECT_EQ(int(band.bodyVertices->size() / 3), k.triangles);
        EXPECT_EQ(band.positions->size(), 0u);  // line alpha 0: no edges
    }
    // Six pixels wide at the zoom it was built; rebuilt wider after a zoom out.
    indoor::LineStringCollection band(&f.map);
    band.add(shape<LineString>({{0, 0, 0}, {L, 0, 0}}, 3));
    auto width = [&] {
        float lo = 1e9f, hi = -1e9f;
        for (const auto& v : *band.bodyVertices) {
            lo = std::min(lo, v.y);
            hi = std::max(hi, v.y);
        }
        return (hi - lo) / f.res();
    };
    EXPECT_NEAR(width(), 6, 0.01);
    EXPECT_GT(band.positions->size(), 0u);  // edged: line colour opaque
    const auto count = band.bodyVertices->size();
    f.map.camera->zoomBy(2);
    band.rebuildAll();
    EXPECT_EQ(band.bodyVertices->size(), count);
    EXPECT_NEAR(width(), 6, 0.01);
}

// The tree of a building: layers in their order, the building's box the
// union of its floors', one floor shown at a time.
TEST(Layers, BuildingsFloorsAndEnvelopes) {
    Fixture f;
    Json::Value floors(Json::arrayValue);
    for (int i = 0; i < 4; ++i) {
        Json::Value floor(Json::objectValue);
        floor["name"] = "F" + std::to_string(i + 1);
        floor["visible"] = i == 0;
        Json::Value layers(Json::arrayValue);
        for (const char* name : {"A", "SPACE_FACE_X", "C"}) {
            Json::Value e(Json::objectValue);
            e["type"] = 3;
            e["name"] = name;
            e["layername"] = name;
            e["xmin"] = 116.0 + i * 0.01;
            e["xmax"] = 116.005 + i * 0.01;
            e["ymin"] = 40.0;
            e["ymax"] = 40.005;
            layers.append(e);
        }
        floor["layers"] = layers;
        floors.append(floor);
    }
    Json::Value building(Json::objectValue);
    building["name"] = "T";
    building["visible"] = true;
    building["layergroup"] = floors;
    Json::Value groups(Json::arrayValue);
    groups.append(building);
    indoor::LayerGroups tree(&f.map, groups);
    tree.Build();
    auto& b = *tree.items[0];
    ASSERT_EQ(b.subgroups->items.size(), 4u);
    const auto& floor0 = *b.subgroups->items[0]->layers;
    EXPECT_EQ(floor0.items[0]->name, "A");
    // The building's box is the union of its floors'.
    EXPECT_DOUBLE_EQ(b.envelope.minX, b.subgroups->items[0]->envelope.minX);
    EXPECT_DOUBLE_EQ(b.envelope.maxX, b.subgroups->items[3]->envelope.maxX);
    for (int i = 0; i < 4; ++i) b.subgroups->items[std::size_t(i)]->SetVisible(i == 2);
    EXPECT_FALSE(b.subgroups->items[0]->visible);
    EXPECT_TRUE(b.subgroups->items[2]->visible);
}

}  // namespace indoor_collections_test
