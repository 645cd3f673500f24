// PEK T3 drawn with everything on: room names and POI icons, corridors and a
// route, the terminal's blocks, the compass and logo, the ground tiles.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "IndoorTestSupport.h"
#include "mapindoorsdk/engine/Camera.h"
#include "mapindoorsdk/engine/DataBaseHelper.h"
#include "mapindoorsdk/engine/LayerTMS.h"
#include "mapindoorsdk/engine/Layers.h"
#include "mapindoorsdk/engine/Map.h"
#include "mapindoorsdk/engine/PointCollection.h"
#include "mapindoorsdk/engine/Projection.h"
#include "ns/testing/Fixture.h"

namespace indoor_test {

namespace {

bool isRed(const Rgba& c) { return c.r > 200 && c.g < 90 && c.b < 90; }
bool isBlack(const Rgba& c) { return c.r < 60 && c.g < 60 && c.b < 60; }

// The pixel of a local point at a height, through the camera's matrices (tilt included).
cg::Point project(double x, double y, double z) {
    const auto& cam = *indoor::appCurrentMap()->camera;
    const indoor::Vec3f p{float(x - cam.center->x), float(y - cam.center->y), float(z - cam.center->z)};
    const indoor::Mat4 m = indoor::multiply(*cam.projection, *cam.view);
    const float cx = m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3);
    const float cy = m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3);
    const float cw = m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3);
    return {(cx / cw + 1) / 2 * cam.width, (1 - cy / cw) / 2 * cam.height};
}

}  // namespace

// Close to gate C19 its point's name shows beside its icon: black glyphs
// with a white outline right of the anchor. From afar the gates' points
// thin out: of fourteen in a row some give way.
TEST_F(MapViewTest, GateNamesShowBesideTheirIcons) {
    ASSERT_TRUE(open(terminalFolder("PEK_T3")));
    shot("pek-t3-f2-names");
    auto& f2 = *indoor::appCurrentMap()->layerGroups->items[0]->subgroups->items[1]->layers;
    auto* pois = f2.items[0]->collection.get();
    ASSERT_TRUE(pois && pois->isKind("PointCollection"));
    auto gatePoi = [&](const std::string& name) -> const indoor::ImageLabel* {
        for (auto* o : pois->items)
            if (static_cast<indoor::ImageLabel*>(o)->text == name) return static_cast<indoor::ImageLabel*>(o);
        return nullptr;
    };
    int shown = 0;
    for (int n = 11; n <= 24; ++n) shown += gatePoi("登机口C" + std::to_string(n))->visible;
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 14);

    const auto* c19 = gatePoi("登机口C19");
    ASSERT_TRUE(c19);
    view->sMapSetZoomDistance(300);
    const auto world = indoor::localToMercator(c19->position.x, c19->position.y);
    indoor::appSetCenter(world.x, world.y);
    view->sMapCommandExecute(2);
    frame();
    shot("pek-t3-f2-c19");
    EXPECT_TRUE(c19->visible);
    const cg::Point anchor = pixelOf(c19->position.x, c19->position.y);
    int black = 0, white = 0;
    for (int dy = -10; dy <= 10; ++dy)
        for (int dx = 14; dx <= 150; ++dx) {
            const Rgba c = at(int(anchor.x) + dx, int(anchor.y) + dy);
            black += isBlack(c);
            white += c.r > 240 && c.g > 240 && c.b > 240;
        }
    EXPECT_GT(black, 60);
    EXPECT_GT(white, 60);
    // The icon is centred on the anchor.
    int icon = 0;
    for (int dy = -10; dy <= 10; ++dy)
        for (int dx = -10; dx <= 10; ++dx) icon += at(int(anchor.x) + dx, int(anchor.y) + dy) == Rgba{31, 78, 140};
    EXPECT_GT(icon, 50);

    // Tilted, the names still face the viewer (a picture to look at).
    view->sMapGoHome();
    view->sMapSetPitchAngle(0.7);
    frame();
    shot("pek-t3-f2-tilted");
}

// The corridor along the hall is a band six pixels wide; a route along it is
// drawn as red darts thirty pixels apart.
TEST_F(MapViewTest, CorridorBandsAndRouteArrows) {
    ASSERT_TRUE(open(terminalFolder("PEK_T3")));
    const cg::Point p = pixelOf(-200, 0);
    int white = 0;
    for (int dy = -12; dy <= 12; ++dy) white += at(int(p.x), int(p.y) + dy) == Rgba{255, 255, 255};
    EXPECT_GE(white, 5);
    EXPECT_LE(white, 7);

    auto* route = new indoor::LineString();
    route->addPoint({-320, 0, 0});
    route->addPoint({-80, 0, 0});
    route->lineStyle = 1;
    route->color = {1, 0, 0, 1};
    route->lineWidth = 5;
    indoor::appOverLayerAddGeometry(route);
    frame();
    shot("pek-t3-f2-route");
    const int y = int(p.y);
    std::vector<int> starts;
    const int x0 = int(pixelOf(-320, 0).x), x1 = int(pixelOf(-80, 0).x);
    bool inside = false;
    for (int x = x0; x <= x1; ++x) {
        const bool red = isRed(at(x, y)) || isRed(at(x, y - 1)) || isRed(at(x, y + 1));
        if (red && !inside) starts.push_back(x);
        inside = red;
    }
    ASSERT_GE(starts.size(), 5u);
    for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 30, 2);
    // A floor change takes the overlay away.
    view->sMapChangeFloor(0, 0);
    view->sMapChangeFloor(0, 1);
    frame();
    int red = 0;
    for (int x = x0; x <= x1; ++x) red += isRed(at(x, y));
    EXPECT_EQ(red, 0);
}

// Zoomed out the terminal is a block: its roof in the roof colour, and,
// tilted, its south wall between the roof's edge and the ground.
TEST_F(MapViewTest, TheTerminalBlocksRoofAndWall) {
    ASSERT_TRUE(open(terminalFolder("PEK_T3")));
    view->sMapSetZoomDistance(5000);
    frame();
    const Rgba roof{236, 232, 224}, wall{188, 182, 170};
    EXPECT_EQ(atLocal(-200, 0), roof);
    view->sMapSetPitchAngle(0.9);
    frame();
    shot("pek-t3-blocks-tilted");
    const cg::Point top = project(-200, -160, 40), foot = project(-200, -160, 0);
    ASSERT_LT(top.y, foot.y);  // looking north, the roof's edge stands above its foot
    EXPECT_EQ(at(int(foot.x), int((top.y + foot.y) / 2)), wall);
    const cg::Point roofMiddle = project(-200, 0, 40);
    EXPECT_EQ(at(int(roofMiddle.x), int(roofMiddle.y)), roof);
}

// The compass sits in the bottom-left corner, its north arrow up; turned a
// quarter west, the arrow points right. Without its picture nothing is drawn
// there.
TEST_F(MapViewTest, CompassTurnsWithTheHeading) {
    ASSERT_TRUE(open(terminalFolder("PEK_T3")));
    const int h = 1008;
    // The compass square: 90 pixels, 5 from the left and the bottom.
    const int left = 5, top = h - 5 - 90;
    // A point of the north arrow, and where it goes turned a quarter clockwise.
    const cg::Point up{left + 45.0, top + 33.0}, right{left + 57.0, top + 45.0};
    EXPECT_TRUE(isRed(at(int(up.x), int(up.y))));
    EXPECT_FALSE(isRed(at(int(right.x), int(right.y))));
    view->sMapSetRotateAngle(M_PI / 2);
    frame();
    shot("pek-t3-turned");
    EXPECT_FALSE(isRed(at(int(up.x), int(up.y))));
    EXPECT_TRUE(isRed(at(int(right.x), int(right.y))));

    // The same terminal where the data root has no pictures.
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(ns::testing::testHome()) / "bare" / "bj" / "indoor" / "PEK_T3";
    fs::create_directories(folder);
    fs::copy(terminalFolder("PEK_T3"), folder, fs::copy_options::recursive);
    view->sMapSetDataFullPath(folder.string());
    ASSERT_TRUE(view->InitMapEngine());
    frame();
    const Rgba withMissing = at(int(up.x), int(up.y));
    view->SetCompassVisible(false);
    frame();
    EXPECT_EQ(withMissing, at(int(up.x), int(up.y)));
    EXPECT_FALSE(isRed(withMissing));
}

// Close in, the ground tiles lie under the terminal: grass and aprons from
// the files under the data root, at most three by three.
TEST_F(MapViewTest, GroundTilesUnderTheTerminal) {
    ASSERT_TRUE(open(terminalFolder("PEK_T3")));
    auto* tiles = dynamic_cast<indoor::LayerTMS*>(indoor::appCurrentMap()->baseLayers->items.back().get());
    ASSERT_TRUE(tiles);
    EXPECT_EQ(tiles->quadCount(), 0);  // at home the camera's level is below the layer's
    // The window follows the view box, which the zoom commands recompute; the
    // layer shows while its extent (the tile at (0, 250)) is on screen.
    view->sMapSetZoomDistance(900);
    const auto world = indoor::localToMercator(0, 250);
    indoor::appSetCenter(world.x, world.y);
    view->sMapCommandExecute(2);
    frame();
    frame();
    shot("pek-t3-tiles");
    EXPECT_GT(tiles->quadCount(), 0);
    EXPECT_LE(tiles->quadCount(), 9);
    // Between the west apron and the pier: grass.
    EXPECT_EQ(atLocal(-62, 400), (Rgba{196, 214, 178}));
}

}  // namespace indoor_test
