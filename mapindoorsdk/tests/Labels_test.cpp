// Point labels and icons, route arrowheads, buildings, the tile layer's
// paths and window, the overlay: what they build, without drawing.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "mapindoorsdk/engine/BuildingCollection.h"
#include "mapindoorsdk/engine/Commands.h"
#include "mapindoorsdk/engine/LayerOverObject.h"
#include "mapindoorsdk/engine/LayerTMS.h"
#include "mapindoorsdk/engine/Map.h"
#include "mapindoorsdk/engine/PointCollection.h"
#include "mapindoorsdk/engine/Projection.h"
#include "mapindoorsdk/engine/Tile.h"
#include "ns/testing/Fixture.h"

namespace indoor_labels_test {

namespace fs = std::filesystem;
using indoor::ImageLabel;

void writeImage(const fs::path& path, int w, int h) {
    std::vector<std::uint8_t> px(std::size_t(w) * h * 4, 200);
    uLongf size = compressBound(uLong(px.size()));
    std::vector<std::uint8_t> packed(size);
    compress(packed.data(), &size, px.data(), uLong(px.size()));
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    for (std::uint32_t v : {std::uint32_t(w), std::uint32_t(h), 4u, std::uint32_t(size)})
        out.write(reinterpret_cast<const char*>(&v), 4);
    out.write(reinterpret_cast<const char*>(packed.data()), std::streamsize(size));
}

// A map folder whose data root holds two icons; glyphs of 30 x 30 pixels.
class LabelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        indoor::appRelease();
        root = fs::path(ns::testing::testHome()) / "mapdatalomar";
        writeImage(root / "cache" / "poi" / "pin20.cache", 20, 20);
        writeImage(root / "cache" / "poi" / "pin40.cache", 40, 40);
        fs::create_directories(root / "bj" / "indoor" / "X_T1");
        indoor::appLoadData((root / "bj" / "indoor" / "X_T1").string());
        indoor::appSetTextSizeCallback([](char32_t) { return 18.0f; });
        indoor::appSetTextImageCallback(
            [](char32_t, int w, int h) { return std::vector<std::uint8_t>(std::size_t(w) * h * 4, 255); });
        map.camera = std::make_unique<indoor::Camera>();
        map.camera->setup(640, 1008);
        map.camera->fitBounds(-500, 0, 500, 0);
    }
    void TearDown() override {
        indoor::appSetTextImageCallback(nullptr);
        indoor::appSetTextSizeCallback(nullptr);
        indoor::appRelease();
    }
    float res() const { return map.camera->getResolution(); }

    static ImageLabel* label(std::uint32_t id, float x, float y, std::string text, int halign, int valign) {
        auto* l = new ImageLabel();
        l->id = id;
        l->position = {x, y, 0};
        l->text = std::move(text);
        l->fontSize = 30;
        l->halign = halign;
        l->valign = valign;
        l->imageVisible = true;  // as feature layers make their name labels
        return l;
    }
    // The vertical extent, in pixels above the anchor, of an item's first quad.
    std::pair<float, float> firstQuadHeights(const indoor::PointCollection& c, std::size_t firstVertex, float anchorY) {
        const auto& p = *c.positions;
        return {(p[firstVertex + 2].y - anchorY) / res(), (p[firstVertex].y - anchorY) / res()};
    }

    fs::path root;
    indoor::Map map{Json::Value(), Json::Value(), Json::Value()};
};

TEST_F(LabelsTest, IconsStandOnTheirAnchorAndTextsFollowTheirAlignment) {
    indoor::PointCollection c(&map);
    // A pin 20 pixels tall stands 6 pixels above its anchor, one 40 tall on it.
    for (auto [name, size, lift] : {std::tuple{"pin20", 20.0f, 6.0f}, std::tuple{"pin40", 40.0f, 0.0f}}) {
        SCOPED_TRACE(name);
        auto* pin = label(1, 100, 200, "", 0, 2);
        pin->kind = 5;
        pin->imageName = name;
        pin->imageVisible = true;
        pin->size = pin->width = pin->height = size;
        const std::size_t first = c.positions->size();
        c.add(pin);
        c.rebuildItem(c.size() - 1);
        const auto [bottom, top] = firstQuadHeights(c, first, 200);
        EXPECT_NEAR(bottom, lift, 0.01);
        EXPECT_NEAR(top, lift + size, 0.01);
    }
    // An icon that is nowhere keeps an empty range; the next item still has its own.
    auto* lost = label(2, 0, 0, "", 0, 2);
    lost->imageName = "missing";
    lost->imageVisible = true;
    c.add(lost);
    EXPECT_EQ((*c.vertexEnds)[2], (*c.vertexEnds)[1]);
    c.add(label(3, 300, 300, "AB", 2, 2));
    EXPECT_EQ((*c.vertexEnds)[3] - (*c.vertexEnds)[2], 8);
    // A centred two-line label: lines centred on the anchor, one above the other.
    auto* two = label(4, 0, 0, "ABC\nDEF", 2, 2);
    two->newlineChar = '\n';
    c.add(two);
    EXPECT_EQ(two->glyphCount, 7);
    EXPECT_EQ(two->newlineIndex, 3);
    const std::size_t v = std::size_t((*c.vertexEnds)[3]);
    const auto& p = *c.positions;
    EXPECT_NEAR(p[v].y, 30 * res(), 1e-3);            // line 0's top
    EXPECT_NEAR(p[v + 12 + 2].y, -30 * res(), 1e-3);  // line 1's bottom
    EXPECT_NEAR(p[v].x, -p[v + 8 + 1].x, 1e-3);       // line 0 centred
    // Another kind than image labels is not stored.
    auto* plain = new indoor::Label();
    c.add(plain);
    EXPECT_EQ(c.size(), 5);
    delete plain;
}

// A name beside its icon, in a smaller font than the atlas's: each
// character is drawn in its cell's proportions at the name's line height
// (a Latin cell 20 x 30, a Chinese one 30 x 30), and the next follows by
// the character's own advance (18 and 25 atlas pixels) at that height.
TEST_F(LabelsTest, CharactersAdvanceByTheirOwnWidth) {
    indoor::appSetTextSizeCallback([](char32_t c) { return c < 129 ? 18.0f : 25.0f; });
    indoor::PointCollection c(&map);
    auto* name = label(1, 0, 0, "AB登口", 0, 2);
    name->imageName = "pin20";
    name->size = name->width = name->height = 20;
    name->fontSize = 22;
    c.add(name);
    c.rebuildItem(0);
    const auto& p = *c.positions;
    const std::size_t first = 4;  // after the icon
    const float width[] = {22.0f * 20 / 30, 22.0f * 20 / 30, 22, 22};
    const float advance[] = {22.0f * 18 / 30, 22.0f * 18 / 30, 22.0f * 25 / 30};
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const std::size_t v = first + 4 * k;
        EXPECT_NEAR((p[v + 1].x - p[v].x) / res(), width[k], 1e-3);
        EXPECT_NEAR((p[v].y - p[v + 2].y) / res(), 22, 1e-3);
        if (k > 0) {
            EXPECT_NEAR((p[v].x - p[v - 4].x) / res(), advance[k - 1], 1e-3);
        }
    }
}

// Of two centred labels whose boxes are near, the one rebuilt first shows;
// up close (0.04 m a pixel or less) both do.
TEST_F(LabelsTest, LabelsThatWouldCollideShowOne) {
    indoor::PointCollection c(&map);
    auto* a = label(10, 0, 0, "AB", 2, 2);
    auto* b = label(11, 5, 0, "CD", 2, 2);
    for (auto* l : {a, b}) l->areaBox = {-50, 50, -50, 50, 0, 0};
    c.add(a);
    c.add(b);
    c.rebuildAll();
    auto alpha = [&](int item) { return (*c.colors)[std::size_t(item == 0 ? 0 : (*c.vertexEnds)[0])].w; };
    EXPECT_EQ(alpha(0), 1);
    EXPECT_EQ(alpha(1), 0);
    while (res() > 0.04f) map.camera->zoomBy(0.5f);
    c.rebuildAll();
    EXPECT_EQ(alpha(0), 1);
    EXPECT_EQ(alpha(1), 1);
    // A label whose text sticks far out of its area is hidden at every scale.
    auto* big = label(12, 400, 400, "WIDE", 2, 2);
    big->areaBox = {399, 401, 399, 401, 0, 0};
    while (res() < 0.9f) map.camera->zoomBy(2);
    c.add(big);
    c.rebuildAll();
    EXPECT_EQ((*c.colors)[std::size_t((*c.vertexEnds)[1])].w, 0);
}

// Names beside their icons take the room their icon and text cover: of two
// that meet, the earlier shows whole and the later not at all, whatever
// layer they come from and however their ids repeat. Marks come first: a
// point's name gives way to a mark, and a mark's name to every other pin.
TEST_F(LabelsTest, NamesBesideIconsAndMarksDoNotOverlap) {
    auto point = [&](std::uint32_t id, float x, float y, std::string text) {
        auto* l = label(id, x, y, std::move(text), 0, 2);
        l->imageName = "pin20";
        l->size = l->width = l->height = 20;
        return l;
    };
    auto mark = [&](std::uint32_t id, float x, float y, std::string text) {
        auto* m = point(id, x, y, std::move(text));
        m->kind = 5;
        m->imageName = "pin40";
        m->size = m->width = m->height = 40;
        return m;
    };
    // The alpha of an item's icon and of its first character.
    auto alphas = [](const indoor::PointCollection& c, int item) {
        const std::size_t v = item > 0 ? std::size_t((*c.vertexEnds)[std::size_t(item) - 1]) : 0;
        return std::pair{(*c.colors)[v].w, (*c.colors)[v + 4].w};
    };
    using Shown = std::pair<float, float>;

    indoor::PointCollection rooms(&map), points(&map);
    rooms.add(point(1, 0, 0, "ABCD"));     // another layer, the same id as a point
    points.add(point(1, 30, 0, "EFGH"));   // runs into ABCD
    points.add(point(2, 0, 300, "IJKL"));  // far from both
    points.add(point(3, 0, -24, "MNOP"));  // just below ABCD: its icon meets ABCD's
    rooms.rebuildAll();
    points.rebuildAll();
    EXPECT_EQ(alphas(rooms, 0), (Shown{1, 1}));
    EXPECT_EQ(alphas(points, 0), (Shown{0, 0}));
    EXPECT_EQ(alphas(points, 1), (Shown{1, 1}));
    EXPECT_EQ(alphas(points, 2), (Shown{0, 0}));
    // A name its layer thinned out takes no room.
    rooms.items[0]->setVisible(false);
    rooms.refreshItem(0);
    points.rebuildAll();
    EXPECT_EQ(alphas(points, 0), (Shown{1, 1}));

    // Marks: both pins show; the first one's name would run into the second
    // pin and gives way; the point under the second mark hides.
    indoor::PointCollection marks(&map);
    marks.priority = true;
    marks.add(mark(40, 0, 300, "WC"));
    marks.add(mark(41, 30, 300, "WC"));
    marks.rebuildAll();
    points.rebuildAll();
    EXPECT_EQ(alphas(marks, 0), (Shown{1, 0}));
    EXPECT_EQ(alphas(marks, 1), (Shown{1, 1}));
    EXPECT_EQ(alphas(points, 1), (Shown{0, 0}));
    // Marks gone, the point's name is back.
    marks.deleteAll();
    points.rebuildAll();
    EXPECT_EQ(alphas(points, 1), (Shown{1, 1}));
}

// A label whose text grows is laid out again in its own range: the next
// label keeps its quads, moved up behind it.
TEST_F(LabelsTest, ALongerTextGrowsItsRangeInPlace) {
    indoor::PointCollection c(&map);
    auto* first = label(20, 0, 0, "AB", 2, 2);
    auto* second = label(21, 100, 0, "CD", 2, 2);
    for (auto* l : {first, second}) l->areaBox = {-500, 500, -500, 500, 0, 0};
    c.add(first);
    c.add(second);
    const auto secondCoords = std::vector<indoor::Vec3f>(c.texCoords->begin() + 8, c.texCoords->end());
    first->setText("ABCD");
    first->textChanged = true;
    c.rebuildItem(0);
    EXPECT_EQ((*c.vertexEnds)[0], 16);
    EXPECT_EQ((*c.vertexEnds)[1], 24);
    EXPECT_TRUE(std::equal(secondCoords.begin(), secondCoords.end(), c.texCoords->begin() + 16));
    EXPECT_EQ(c.textIndices->size(), 6u * 6);
    // The second label's quads still stand at its own anchor.
    c.rebuildItem(1);
    EXPECT_NEAR(((*c.positions)[16].x + (*c.positions)[16 + 4 + 1].x) / 2, 100, 1e-3);
    first->setText("A");
    first->textChanged = true;
    c.rebuildItem(0);
    EXPECT_EQ((*c.vertexEnds)[1], 12);
}

TEST_F(LabelsTest, RouteArrowheadsThirtyPixelsApart) {
    indoor::LineStringCollection c(&map);
    auto route = [&](std::vector<indoor::Vec3d> pts) {
        auto* l = new indoor::LineString();
        for (auto& p : pts) l->addPoint(p);
        l->lineStyle = 1;
        l->lineWidth = 5;
        l->color = {1, 0, 0, 1};
        return l;
    };
    const double px = res();
    c.add(route({{0, 0, 0}, {50 * px, 0, 0}, {100 * px, 0, 0}}));
    ASSERT_EQ(c.arrowVertices->size(), 3u * 6);  // three darts of two triangles
    // Each dart's tip is 30 pixels after the previous one's.
    EXPECT_NEAR((*c.arrowVertices)[7].x - (*c.arrowVertices)[1].x, 30 * px, 1e-3);
    EXPECT_TRUE(c.bodyVertices->empty());
    EXPECT_TRUE(c.positions->empty());
    // A straight route of two points is drawn too.
    c.add(route({{0, 0, 0}, {70 * px, 0, 0}}));
    EXPECT_EQ(c.arrowVertices->size(), 2u * 6);
    // Around a corner the darts continue on the next leg.
    c.add(route({{0, 0, 0}, {100 * px, 0, 0}, {100 * px, 100 * px, 0}}));
    EXPECT_GE(c.arrowVertices->size() / 6, 6u);
    EXPECT_GT((*c.arrowVertices)[c.arrowVertices->size() - 5].y, 50 * px);
}

TEST_F(LabelsTest, BuildingsStandWallsAndRoofs) {
    indoor::BuildingCollection c(&map);
    auto* b = new indoor::Building();
    for (auto p : {indoor::Vec3d{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}) b->addPoint(p);
    b->buildingHeight = 10;
    b->name = "T3C";
    b->color = {0.9f, 0.9f, 0.9f, 1};
    b->lineColor = {0.5f, 0.5f, 0.5f, 1};
    c.add(b);
    EXPECT_EQ(c.wallVertices->size(), 24u);
    EXPECT_EQ((*c.wallEnds)[0], 24);
    ASSERT_EQ(c.fillVertices->size(), 6u);
    EXPECT_EQ((*c.fillVertices)[0].z, 10);
    EXPECT_EQ((*c.wallVertices)[2].z, 10);  // the top of the first wall
    auto* notBuilding = new indoor::Polygon();
    c.add(notBuilding);
    EXPECT_EQ(c.size(), 1);
    delete notBuilding;

    c.rebuildAll();  // no prefix, not highlighted, not red: nothing changes
    EXPECT_EQ((*c.fillVertices)[0].z, 10);
    c.highlightPrefix = "T3";
    c.rebuildAll();  // laid flat among standing buildings
    EXPECT_EQ((*c.fillVertices)[0].z, 0);
    EXPECT_EQ((*c.fillColors)[0], (indoor::Vec4f{1, 0, 0, 1}));
    EXPECT_EQ((*c.wallVertices)[2].z, 0);
    c.highlightPrefix.clear();
    c.rebuildAll();  // back up
    EXPECT_EQ((*c.fillVertices)[0].z, 10);
    EXPECT_EQ((*c.fillColors)[0], b->color);
    c.heightScale = 0;
    c.highlightPrefix = "T3";
    c.rebuildAll();  // all flat: it stands at its full height
    EXPECT_EQ((*c.fillVertices)[0].z, -10);
}

TEST(TileFiles, PathsOfEveryLayout) {
    EXPECT_EQ(indoor::tileFilePath("/data/tiles", 2, 5, 26, 12), "/data/tiles/5/26/12.png");
    EXPECT_EQ(indoor::tileFilePath("u?", 1, 5, 26, 12), "u?z=5&x=26&y=12");
    // No folders at level 3 or below; one folder (the bits above 4) at level 5.
    EXPECT_EQ(indoor::tileFilePath("/t", 0, 3, 5, 6), "/t/3/" + std::to_string((3LL << 40) + (6LL << 20) + 5) + ".png");
    EXPECT_EQ(indoor::tileFilePath("/t", 0, 5, 26, 12),
              "/t/5/0100/" + std::to_string((5LL << 40) + (12LL << 20) + 26) + ".png");
    // Two folders at level 9: bits 8-11, then 4-7.
    EXPECT_EQ(indoor::tileFilePath("/t", 0, 9, 300, 20),
              "/t/9/0100/0201/" + std::to_string((9LL << 40) + (20LL << 20) + 300) + ".png");

    indoor::Tile t;
    t.SetFromMercator(1, -1, 1);
    EXPECT_EQ(t.key, (indoor::TileKey{1, 0, 0}));
    t.SetFromLonLat(2, 179.9, -85);
    EXPECT_EQ(t.key, (indoor::TileKey{2, 3, 3}));
    const indoor::GlobeTile g(1, 1, 0);
    EXPECT_DOUBLE_EQ(g.minX, 0);
    EXPECT_DOUBLE_EQ(g.maxY, indoor::kHalfExtent);
}

TEST_F(LabelsTest, OverlayTakesMarksLinesAndPolygonsAndClears) {
    indoor::LayerOverObject overlay(&map);
    overlay.Init();
    EXPECT_EQ(overlay.config.value["name"].asString(), "LayerOverObject");
    auto* mark = label(7, 10, 10, "", 0, 2);
    mark->imageName = "pin40";
    mark->imageVisible = true;
    mark->size = mark->width = mark->height = 40;
    EXPECT_TRUE(overlay.AddObject(mark));
    EXPECT_TRUE(overlay.AddObject(new indoor::Polygon()));
    auto* plain = new indoor::Label();
    EXPECT_FALSE(overlay.AddObject(plain));  // stays the caller's
    delete plain;
    EXPECT_EQ(overlay.objectCount(), 2);
    EXPECT_EQ(overlay.MarkHitTest(10, 10), mark);
    overlay.Clear();
    EXPECT_EQ(overlay.objectCount(), 0);
    EXPECT_EQ(overlay.MarkHitTest(10, 10), nullptr);
    overlay.Clear();
}

}  // namespace indoor_labels_test
