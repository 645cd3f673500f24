// The map view on a real terminal: frames drawn by GL and read back into the
// view's layer, probed pixel by pixel.
#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>

#include "IndoorTestSupport.h"
#include "mapindoorsdk/api/SWBuilding.h"
#include "mapindoorsdk/api/SWFloor.h"
#include "mapindoorsdk/engine/LineStringCollection.h"
#include "mapindoorsdk/api/sMapProjection.h"
#include "mapindoorsdk/api/SWPoiSearchResult.h"
#include "mapindoorsdk/api/SWGeometry.h"
#include "mapindoorsdk/engine/DataBaseHelper.h"
#include "mapindoorsdk/engine/Dictionary.h"
#include "mapindoorsdk/engine/LayerBase.h"
#include "mapindoorsdk/engine/Layers.h"
#include "mapindoorsdk/engine/Map.h"
#include "mapindoorsdk/engine/PointCollection.h"
#include "mapindoorsdk/engine/Projection.h"
#include "ns/Settings.h"
#include "ns/testing/Fixture.h"

namespace indoor_test {

namespace {

// The local box of a room of a layer, read from the loaded map's database.
struct Box {
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    double cx() const { return (minX + maxX) / 2; }
    double cy() const { return (minY + maxY) / 2; }
};

Box roomBox(const std::string& table, const std::string& name) {
    auto* db = indoor::GetDataBaseHelper();
    Box box;
    const std::string sql = "SELECT MINX,MAXX,MINY,MAXY FROM " + table + " WHERE NAME='" + name + "'";
    EXPECT_TRUE(db->GetTable(sql.c_str())) << sql;
    EXPECT_GE(db->GetRowCount(), 1) << name;
    if (db->GetRowCount() < 1) return box;
    const auto lo = indoor::lonLatToLocal(std::atof(db->GetValue(0, 0)), std::atof(db->GetValue(0, 2)));
    const auto hi = indoor::lonLatToLocal(std::atof(db->GetValue(0, 1)), std::atof(db->GetValue(0, 3)));
    return {lo.x, hi.x, lo.y, hi.y};
}

// Names and icons drawn over rooms would cover the fills the probes read:
// the room layers are loaded again with styles that give no names, the
// point layers with no styles at all.
void withoutRoomNames() {
    auto& floors = indoor::appCurrentMap()->layerGroups->items[0]->subgroups->items;
    for (std::size_t f = 0; f < floors.size(); ++f) {
        auto& layers = floors[f]->layers->items;
        for (std::size_t l = 0; l < layers.size(); ++l) {
            if (layers[l]->name.find("IX_POI_INFO") != std::string::npos)
                indoor::appSetFloorLayerStyle(0, int(f), int(l), R"({"style": []})");
            if (layers[l]->name.find("SPACE_FACE") == std::string::npos) continue;
            Json::Value style = layers[l]->config.GetStyle();
            for (auto& entry : style) entry.removeMember("textfield");
            Json::Value text(Json::objectValue);
            text["style"] = style;
            indoor::appSetFloorLayerStyle(0, int(f), int(l), Json::FastWriter().write(text).c_str());
        }
    }
}

const Rgba kBack{242, 242, 238};
const Rgba kGate{205, 226, 250};
const Rgba kDutyFree{255, 232, 206};
const Rgba kService{208, 238, 238};
const Rgba kHall{250, 250, 246};
const Rgba kShadow{0, 0, 0};

}  // namespace

// PEK T3 at home on F2: the back colour in a corner, a gate lounge's fill
// at its centre, a shop's fill; the first frame tells the delegate once.
TEST_F(MapViewTest, DrawsTheDepartureFloorOfPekT3) {
    ASSERT_TRUE(open(terminalFolder("PEK_T3")));
    EXPECT_EQ(delegate->initDidFinish, 1);
    withoutRoomNames();
    frame();
    auto image = pixels();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 640u);
    EXPECT_EQ(image->height(), 1008u);
    EXPECT_EQ(view->frame(), (cg::Rect{0, 0, 320, 504}));
    EXPECT_EQ(view->sMapGetBuildingCount(), 1);
    EXPECT_EQ(view->sMapGetFloorCount(0), 3);
    EXPECT_EQ(view->sMapGetFloorName(0, view->sMapGetCurFloorNum(0)), "F2");

    shot("pek-t3-f2");
    EXPECT_EQ(at(0, 0), kBack);
    EXPECT_EQ(at(639, 0), kBack);
    const Box gate = roomBox("SPACE_FACE_F2", "登机口C19");
    EXPECT_EQ(atLocal(gate.cx(), gate.cy()), kGate);
    const Box shop = roomBox("SPACE_FACE_F2", "免税店");
    EXPECT_EQ(atLocal(shop.cx(), shop.cy()), kDutyFree);

    frame();
    EXPECT_EQ(delegate->initDidFinish, 1);

    auto building = view->sMapGetBuildingByNum(0);
    ASSERT_TRUE(building);
    EXPECT_EQ(view->sMapGetBuildingByNum(0), building);
    EXPECT_EQ(view->sMapGetCurBuilding(), building);
    EXPECT_EQ(view->sMapGetBuildingByNum(-1), nullptr);
    EXPECT_EQ(view->sMapGetBuildingByNum(1), nullptr);
    EXPECT_EQ(building->GetTotalFloorCount(), 3);
}

// The view's glyph callbacks fill the atlas: each character a black glyph
// with a white outline, Chinese and Latin alike.
TEST_F(MapViewTest, RendersLabelGlyphsIntoTheAtlas) {
    ASSERT_TRUE(open(terminalFolder("PEK_T3")));
    auto* atlas = indoor::Dictionary::getDictionary();
    const auto entries = atlas->layoutText("登机口C19");
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].right - entries[0].left, 30);
    EXPECT_LT(entries[3].right - entries[3].left, 30);  // a Latin letter is narrower
    for (const auto& e : entries) {
        int black = 0, white = 0;
        for (int y = int(e.top); y < int(e.bottom); ++y)
            for (int x = int(e.left); x < int(e.right); ++x) {
                const auto* p = &atlas->atlasBitmap()[(std::size_t(y) * 1024 + std::size_t(x)) * 4];
                if (p[3] == 255 && p[0] < 40) ++black;
                if (p[3] == 255 && p[0] > 215) ++white;
            }
        EXPECT_GT(black, 10) << indoor::toUtf8(e.name);
        EXPECT_GT(white, 10) << indoor::toUtf8(e.name);
    }
}

// Rooms cast their shadow 2 pixels right and 2 below their edges, the same
// number of pixels at two zooms; their top and left edges cast none.
TEST_F(MapViewTest, RoomShadowsKeepTheirPixelOffsetAcrossZooms) {
    ASSERT_TRUE(open(terminalFolder("PEK_T3")));
    withoutRoomNames();
    frame();
    // A lounge with open floor to its right and below.
    const Box gate = roomBox("SPACE_FACE_F2", "国航\n贵宾室");
    for (double distance : {0.0, 400.0}) {
        SCOPED_TRACE(distance);
        if (distance > 0) {
            view->sMapSetZoomDistance(distance);
            const auto world = indoor::localToMercator(gate.cx(), gate.cy());
            indoor::appSetCenter(world.x, world.y);
            frame();
            shot("pek-t3-f2-zoomed");
        }
        const cg::Point right = pixelOf(gate.maxX, gate.cy());
        const cg::Point bottom = pixelOf(gate.cx(), gate.minY);
        const cg::Point left = pixelOf(gate.minX, gate.cy());
        // Beyond the right and the bottom edge (and its hairline) lies the
        // shadow, a black band of two pixels wherever the edge falls in its
        // pixel; five pixels on lies the floor again. The left edge casts none.
        auto darkest = [&](int x0, int y0, int ddx, int ddy) {
            int v = 255;
            for (int k = 1; k <= 3; ++k) v = std::min(v, at(x0 + k * ddx, y0 + k * ddy).r);
            return v;
        };
        EXPECT_LT(darkest(int(right.x), int(right.y), 1, 0), 40);
        EXPECT_LT(darkest(int(bottom.x), int(bottom.y), 0, 1), 40);
        EXPECT_EQ(at(int(right.x) + 5, int(right.y)), kHall);
        EXPECT_EQ(at(int(bottom.x), int(bottom.y) + 5), kHall);
        EXPECT_GT(darkest(int(left.x) - 4, int(left.y), 1, 0), 150);
    }
}

namespace {

// The point collection of a floor's layer whose name holds the text.
indoor::PointCollection* pointsOf(int floor, const std::string& layerName) {
    auto& layers = indoor::appCurrentMap()->layerGroups->items[0]->subgroups->items[std::size_t(floor)]->layers->items;
    for (auto& layer : layers)
        if (layer->name.find(layerName) != std::string::npos && layer->collection &&
            layer->collection->isKind("PointCollection"))
            return static_cast<indoor::PointCollection*>(layer->collection.get());
    return nullptr;
}

// The width in pixels of the icon of the point named so on F2.
double iconPixels(const std::string& name) {
    auto* points = pointsOf(1, "IX_POI_INFO");
    if (!points) return -1;
    for (int i = 0; i < points->size(); ++i) {
        const auto& item = static_cast<const indoor::ImageLabel&>(*points->items[std::size_t(i)]);
        if (item.text != name) continue;
        const std::size_t v = i > 0 ? std::size_t((*points->vertexEnds)[std::size_t(i) - 1]) : 0;
        const auto& p = *points->positions;
        const double dx = p[v + 1].x - p[v].x, dy = p[v + 1].y - p[v].y;
        return std::hypot(dx, dy) / indoor::appCurrentMap()->camera->getResolution();
    }
    return -1;
}

// The pixel a point in local metres is drawn at, through the camera's
// matrices as the drawing programs apply them.
cg::Point drawnAt(const indoor::Vec3f& p) {
    const auto& cam = *indoor::appCurrentMap()->camera;
    const float v[4] = {p.x - cam.center->x, p.y - cam.center->y, p.z - cam.center->z, 1};
    float e[4], c[4];
    for (int r = 0; r < 4; ++r)
        e[r] = cam.view->at(r, 0) * v[0] + cam.view->at(r, 1) * v[1] + cam.view->at(r, 2) * v[2] + cam.view->at(r, 3);
    for (int r = 0; r < 4; ++r)
        c[r] = cam.projection->at(r, 0) * e[0] + cam.projection->at(r, 1) * e[1] + cam.projection->at(r, 2) * e[2] +
               cam.projection->at(r, 3) * e[3];
    return {(c[0] / c[3] + 1) / 2 * cam.width, (1 - c[1] / c[3]) / 2 * cam.height};
}

// The pixel boxes of every name drawn on the shown floor, the marks'
// included, and of the icons of named points; each with its item.
struct Drawn {
    std::string what;
    Box box;
    const void* item;
};
std::vector<Drawn> shownNames() {
    std::vector<Drawn> out;
    auto boxOf = [](const indoor::PointCollection& c, std::size_t from, std::size_t to) {
        Box b{1e30, -1e30, 1e30, -1e30};
        for (std::size_t v = from; v < to; ++v) {
            const cg::Point p = drawnAt((*c.positions)[v]);
            b = {std::min(b.minX, p.x), std::max(b.maxX, p.x), std::min(b.minY, p.y), std::max(b.maxY, p.y)};
        }
        return b;
    };
    auto collect = [&](const indoor::PointCollection* c) {
        if (!c) return;
        for (int i = 0; i < c->size(); ++i) {
            const auto& item = static_cast<const indoor::ImageLabel&>(*c->items[std::size_t(i)]);
            const std::size_t from = i > 0 ? std::size_t((*c->vertexEnds)[std::size_t(i) - 1]) : 0;
            const std::size_t to = std::size_t((*c->vertexEnds)[std::size_t(i)]);
            const std::size_t icons = item.imageVisible && !item.imageName.empty() ? 4 : 0;
            if (item.text.empty() || from >= to) continue;
            if (from + icons < to && (*c->colors)[from + icons].w >= 0.5f)
                out.push_back({item.text, boxOf(*c, from + icons, to), &item});
            // A lounge's large icon stands for its name, drawn alone.
            if (icons && (*c->colors)[from].w >= 0.5f)
                out.push_back({"icon of " + item.text, boxOf(*c, from, from + 4), &item});
        }
    };
    auto* map = indoor::appCurrentMap();
    const int floor = indoor::appGetCurFloorNum(0);
    for (auto& layer : map->layerGroups->items[0]->subgroups->items[std::size_t(floor)]->layers->items) {
        if (!layer->collection) continue;
        if (layer->collection->isKind("PointCollection"))
            collect(static_cast<const indoor::PointCollection*>(layer->collection.get()));
        else if (auto* lines = dynamic_cast<const indoor::LineStringCollection*>(layer->collection.get()))
            collect(lines->labels.get());
    }
    collect(static_cast<const indoor::PointCollection*>(map->overlay->collection.get()));
    return out;
}

// Two shown names, or a name and another item's icon, that overlap as
// drawn, or nothing.
std::string overlapping() {
    const auto names = shownNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            const Box &a = names[i].box, &b = names[j].box;
            if (names[i].item == names[j].item ||
                (names[i].what.starts_with("icon") && names[j].what.starts_with("icon")))
                continue;
            if (a.minX < b.maxX && b.minX < a.maxX && a.minY < b.maxY && b.minY < a.maxY)
                return names[i].what + " / " + names[j].what;
        }
    return "";
}

// A shown name the view's edge cuts, or nothing.
std::string cutByTheEdge() {
    const auto& cam = *indoor::appCurrentMap()->camera;
    for (const auto& n : shownNames())
        if (!n.what.starts_with("icon") &&
            (n.box.minX < -0.5 || n.box.minY < -0.5 || n.box.maxX > cam.width + 0.5 || n.box.maxY > cam.height + 0.5))
            return n.what;
    return "";
}

// Marks on the shown floor for its points of a kind, as the terminal map
// screen makes them: at their pixels under the camera of now.
void markKind(SWMapView& view, const std::string& key, const std::string& code) {
    auto floor = view.sMapGetCurBuilding()->GetCurFloor();
    const long count = floor ? floor->PoiSearchCount(key, code) : 0;
    auto found = count > 0 ? floor->PoiSearch(key, code, 0, count - 1) : nullptr;
    if (!found) return;
    for (const auto& [name, points] : found->PoiList[0].asDictionary())
        for (const auto& p : points.asArray()) {
            auto mark = SWMark::create();
            mark->ImageName = "mark.png";
            const cg::Point at = sMapProjection::TransformLonlatToScreen(p["x"].doubleValue(), p["y"].doubleValue());
            mark->xPos = at.x;
            mark->yPos = at.y;
            mark->Text = p["name"].stringValue();
            view.sMapAddMark(*mark);
        }
}

}  // namespace

// On every floor of the terminals, close up and from afar, looking down
// and tilted, without marks and with a kind of facility marked, no two
// names drawn overlap, nor a name and another's icon, no name is cut by
// the view's edge, and no name shows twice.
TEST_F(MapViewTest, NoTwoNamesOverlap) {
    for (const char* folder : {"PEK_T3", "SHA_T2", "CAN_T1"}) {
        ASSERT_TRUE(open(terminalFolder(folder)));
        const double home = view->sMapGetZoomDistance();
        for (long f = 0; f < view->sMapGetFloorCount(0); ++f) {
            view->sMapChangeFloor(0, f);
            for (double pitch : {0.0, 0.5, 1.0}) {
                for (double distance : {home, home / 2, home / 4}) {
                    for (const char* kind : {"", "卫生间"}) {
                        SCOPED_TRACE(std::string(folder) + " floor " + std::to_string(f) + " pitch " +
                                     std::to_string(pitch) + " at " + std::to_string(distance) + " marks " + kind);
                        view->sMapClearOverlayer();
                        view->sMapSetPitchAngle(pitch);
                        view->sMapSetZoomDistance(distance);
                        if (*kind) markKind(*view, kind, "100310");
                        frame();
                        EXPECT_EQ(overlapping(), "");
                        EXPECT_EQ(cutByTheEdge(), "");
                    }
                }
            }
            view->sMapClearOverlayer();
            view->sMapSetPitchAngle(0);
            view->sMapSetZoomDistance(home);
        }
    }
    // The gate's mark: its point's name gives way to the mark's.
    ASSERT_TRUE(open(terminalFolder("PEK_T3")));
    auto gate = view->sMapGetCurBuilding()->GetFloorByNum(1)->PoiSearch("登机口C19", "100110", 0, 0);
    ASSERT_TRUE(gate);
    const ns::Value& g = gate->PoiList[0]["F2"][0];
    auto mark = SWMark::create();
    mark->ImageName = "mark.png";
    const cg::Point at = sMapProjection::TransformLonlatToScreen(g["x"].doubleValue(), g["y"].doubleValue());
    mark->xPos = at.x;
    mark->yPos = at.y;
    mark->Text = "登机口C19";
    view->sMapAddMark(*mark);
    frame();
    EXPECT_EQ(overlapping(), "");
    const auto names = shownNames();
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const auto& n) { return n.what == "登机口C19"; }), 1);
}

// The terminals the sample world flies to have plans of their own, and the
// gates its flights leave from are on them.
TEST_F(MapViewTest, EachTerminalHasItsOwnPlan) {
    struct Case {
        const char* folder;
        std::vector<const char*> gates;
    };
    const Case cases[] = {
        {"PEK_T1", {"18", "B12"}}, {"PEK_T2", {"B22"}},  {"PEK_T3", {"C19"}}, {"SHA_T2", {"B12"}},
        {"CAN_T1", {"A108"}},      {"CKG_T2", {"25"}},   {"HGH_T3", {"305"}}, {"XIY_T3", {"110"}},
        {"KMG_T1", {"16"}},        {"CSX_T1", {"3"}},    {"CSX_T2", {"B20"}},
    };
    std::map<std::vector<long>, std::string> plans;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        ASSERT_TRUE(open(terminalFolder(c.folder)));
        // The departure floor's rooms, as local boxes rounded to metres.
        auto* db = indoor::GetDataBaseHelper();
        ASSERT_TRUE(db->GetTable("SELECT MINX,MAXX,MINY,MAXY FROM SPACE_FACE_F2"));
        std::vector<long> plan;
        for (int r = 0; r < db->GetRowCount(); ++r) {
            const auto lo = indoor::lonLatToLocal(std::atof(db->GetValue(r, 0)), std::atof(db->GetValue(r, 2)));
            const auto hi = indoor::lonLatToLocal(std::atof(db->GetValue(r, 1)), std::atof(db->GetValue(r, 3)));
            for (double v : {lo.x, lo.y, hi.x, hi.y}) plan.push_back(std::lround(v));
        }
        std::sort(plan.begin(), plan.end());
        const auto [it, added] = plans.emplace(plan, c.folder);
        EXPECT_TRUE(added) << "the plan of " << it->second;
        auto building = view->sMapGetCurBuilding();
        ASSERT_TRUE(building);
        for (const char* gate : c.gates)
            EXPECT_EQ(building->PoiSearchCount(std::string("登机口") + gate, "100110"), 1) << gate;
    }
}

// The view's later starts (another map, or the same one again) measure in
// pixels as its first does: names and icons keep their size.
TEST_F(MapViewTest, EveryLoadDrawsLabelsAtTheSameSize) {
    for (const char* folder : {"PEK_T3", "PEK_T3", "SHA_T2", "PEK_T3"}) {
        SCOPED_TRACE(folder);
        ASSERT_TRUE(open(terminalFolder(folder)));
        frame();
        if (std::string(folder) == "PEK_T3") {
            EXPECT_NEAR(iconPixels("登机口C19"), 24, 0.01);
        }
        EXPECT_EQ(indoor::appCurrentMap()->camera->height, 1008);
        EXPECT_EQ(view->frame(), (cg::Rect{0, 0, 320, 504}));
    }
}

// A floor change shows the other floor's rooms in their place, and back.
TEST_F(MapViewTest, FloorChangeShowsTheOtherFloorsColours) {
    ASSERT_TRUE(open(terminalFolder("PEK_T3")));
    withoutRoomNames();
    frame();
    const Box shop = roomBox("SPACE_FACE_F2", "免税店");
    EXPECT_EQ(atLocal(shop.cx(), shop.cy()), kDutyFree);
    view->sMapChangeFloor(0, 0);
    frame();
    EXPECT_EQ(view->sMapGetCurFloorNum(0), 0);
    EXPECT_EQ(atLocal(shop.cx(), shop.cy()), kService);  // 到达出口A lies under it on F1
    view->sMapChangeFloor(0, 1);
    frame();
    EXPECT_EQ(atLocal(shop.cx(), shop.cy()), kDutyFree);
}

// The home view shows the whole terminal, and a floor change frames that
// floor's plan: its box inside the view, filling its width or its height
// less the margin, whatever the heading; the zoom-out stops where the
// terminal still spans a good part of the view.
TEST_F(MapViewTest, HomeAndFloorsFrameTheirPlans) {
    // The fraction of the view's width and of its height the box spans, or
    // nothing when a corner falls outside the view.
    auto spans = [&](const indoor::Envelope& e) -> std::optional<std::pair<double, double>> {
        Box drawn{1e30, -1e30, 1e30, -1e30};
        for (double x : {e.minX, e.maxX})
            for (double y : {e.minY, e.maxY}) {
                const cg::Point p = pixelOf(x, y);
                drawn = {std::min(drawn.minX, p.x), std::max(drawn.maxX, p.x), std::min(drawn.minY, p.y),
                         std::max(drawn.maxY, p.y)};
            }
        if (drawn.minX < 0 || drawn.minY < 0 || drawn.maxX > 640 || drawn.maxY > 1008) return std::nullopt;
        return std::pair{(drawn.maxX - drawn.minX) / 640, (drawn.maxY - drawn.minY) / 1008};
    };
    auto frames = [&](const indoor::Envelope& e) {
        const auto s = spans(e);
        return s && std::max(s->first, s->second) > 0.88;
    };
    for (const char* folder : {"PEK_T3", "CAN_T1", "XIY_T3", "HGH_T3", "CSX_T2", "KMG_T1"}) {
        SCOPED_TRACE(folder);
        ASSERT_TRUE(open(terminalFolder(folder)));
        auto* map = indoor::appCurrentMap();
        EXPECT_TRUE(frames(map->homeEnvelope));
        auto& floors = map->layerGroups->items[0]->subgroups->items;
        for (double heading : {0.0, 0.5}) {
            view->sMapSetRotateAngle(heading);
            for (long f : {0L, long(floors.size()) - 1, 1L}) {
                SCOPED_TRACE("floor " + std::to_string(f) + " heading " + std::to_string(heading));
                view->sMapChangeFloor(0, f);
                EXPECT_TRUE(frames(floors[std::size_t(f)]->envelope));
                EXPECT_NEAR(view->sMapGetRotateAngle(), heading, 1e-4);
            }
            view->sMapSetRotateAngle(-heading);
        }
        view->sMapGoHome();
        EXPECT_TRUE(frames(map->homeEnvelope));
        const double home = view->sMapGetZoomDistance();
        for (int i = 0; i < 5; ++i) view->sMapZoomOut();
        ui::testing::pinch(*view, 160, 40);
        EXPECT_NEAR(view->sMapGetZoomDistance(), indoor::Map::kZoomOutReach * home, 1);
        const auto far = spans(map->homeEnvelope);
        ASSERT_TRUE(far);
        EXPECT_GT(std::max(far->first, far->second), 0.29);
    }
}

}  // namespace indoor_test

namespace indoor_test {

// Folders that give no map: the commands then answer as with none loaded.
TEST_F(MapViewTest, BrokenFoldersGiveNoMap) {
    namespace fs = std::filesystem;
    const fs::path home = ns::testing::testHome();
    auto copyTerminal = [&](const std::string& name) {
        const fs::path to = home / "mapdatalomar" / "bj" / "indoor" / name;
        fs::create_directories(to);
        fs::copy(terminalFolder("PEK_T3"), to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return to;
    };
    const auto missingDb = copyTerminal("MISSING_DB");
    fs::remove(missingDb / "PEK_T3.db");
    const auto truncated = copyTerminal("TRUNCATED");
    fs::resize_file(truncated / "index.dat", fs::file_size(truncated / "index.dat") / 2);
    const auto noIndex = copyTerminal("NO_INDEX");
    fs::remove(noIndex / "index.dat");
    struct Case {
        std::string what, folder, key;
    };
    const Case cases[] = {
        {"wrong key", terminalFolder("PEK_T3"), "wrongkey"},
        {"missing database", missingDb.string(), "wqenm7tk"},
        {"truncated index", truncated.string(), "wqenm7tk"},
        {"no index", noIndex.string(), "wqenm7tk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ns::Settings::shared()->setOverride("indoorMap.databaseKey", ns::Value(c.key));
        view->sMapSetDataFullPath(c.folder);
        EXPECT_EQ(view->sMapGetBuildingCount(), 0);
        EXPECT_EQ(view->sMapGetCurBuildingNum(), 0);
        EXPECT_EQ(view->sMapGetBuildingByNum(0), nullptr);
        EXPECT_EQ(view->sMapGetFloorName(0, 0), "");
        EXPECT_EQ(view->sMapGetZoomDistance(), 0);
        view->sMapZoomIn();
        view->sMapCommandExecute(1);
        view->sMapChangeFloor(0, 1);
        EXPECT_EQ(view->sMapGetFloorLayerObject(0, 0, 0, {100, 100}), nullptr);
    }
    EXPECT_FALSE(fs::exists(missingDb / "PEK_T3.db"));
    // The view still draws its back colour.
    ASSERT_TRUE(view->InitMapEngine());
    frame();
    EXPECT_TRUE(pixels());
}

// The view draws only when something changed, and not while in no window.
TEST_F(MapViewTest, DrawsOnlyChangedFrames) {
    ASSERT_TRUE(open(terminalFolder("PEK_T3")));
    const long drawn = view->framesDrawn();
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(view->framesDrawn(), drawn);
    view->sMapSetRotateAngle(0.3);
    frame();
    frame();
    EXPECT_EQ(view->framesDrawn(), drawn + 1);
    view->removeFromSuperview();
    view->sMapZoomOut();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(view->framesDrawn(), drawn + 1);
    window->addSubview(view);
    frame();
    EXPECT_EQ(view->framesDrawn(), drawn + 2);
}

// Zoom steps: at once without animation, five steps 0.03 s apart with it;
// the limits stop zooming in and out.
TEST_F(MapViewTest, ZoomStepsAndLimits) {
    ASSERT_TRUE(open(terminalFolder("PEK_T3")));
    view->m_displayLink->setPaused(true);
    const double home = view->sMapGetZoomDistance();
    view->sMapZoomIn();
    EXPECT_NEAR(view->sMapGetZoomDistance(), home / 2, 1);
    view->setBAnimationEnable(true);
    view->sMapZoomOut();
    EXPECT_NEAR(view->sMapGetZoomDistance(), home / 2 + home / 10, 1);  // the first of five steps
    EXPECT_FALSE(view->bZoomStoped);
    ui::testing::advance(0.03 * 4 + 0.001);
    EXPECT_NEAR(view->sMapGetZoomDistance(), home, 1);
    EXPECT_TRUE(view->bZoomStoped);

    view->setBAnimationEnable(false);
    for (int i = 0; i < 12; ++i) view->sMapZoomIn();
    const double close = view->sMapGetZoomDistance();
    ASSERT_LE(close, 25);
    view->sMapZoomIn();
    EXPECT_EQ(view->sMapGetZoomDistance(), close);
    for (int i = 0; i < 30; ++i) view->sMapZoomOut();
    EXPECT_NEAR(view->sMapGetZoomDistance(), indoor::Map::kZoomOutReach * home, 1);
}

// A drag moves the map under the finger; with animation it glides on (0.01 s
// steps) and ends with one refresh.
TEST_F(MapViewTest, DragMovesAndGlides) {
    ASSERT_TRUE(open(terminalFolder("PEK_T3")));
    view->m_displayLink->setPaused(true);  // no frames needed here
    const double x0 = indoor::appGetCenter();
    ui::testing::drag({200, 250}, {150, 250}, 0.3, 10);
    // 50 points less the pan's start distance, as pixels at the camera's resolution.
    const double res = indoor::appGetZoomDistance() / std::tan(26.5 * M_PI / 180) / (2 * 1008);
    const double moved = (indoor::appGetCenter() - x0) / (2 * res);
    EXPECT_GT(moved, 35);
    EXPECT_LE(moved, 50.5);

    view->setBAnimationEnable(true);
    const double x1 = indoor::appGetCenter();
    ui::testing::drag({200, 250}, {120, 250}, 0.1, 4);
    const double atRelease = indoor::appGetCenter();
    EXPECT_GT(atRelease - x1, 0);
    ui::testing::advance(0.5);
    const double afterGlide = indoor::appGetCenter();
    EXPECT_GT(afterGlide - atRelease, 10 * res);
    ui::testing::advance(2);
    EXPECT_EQ(indoor::appGetCenter(), afterGlide);  // the glide has stopped
}

// A double tap reports its first tap as a single tap, zooms in once and
// reports the double tap, in pixels.
TEST_F(MapViewTest, TapsReachTheDelegateInPixels) {
    ASSERT_TRUE(open(terminalFolder("PEK_T3")));
    view->m_displayLink->setPaused(true);
    const double home = view->sMapGetZoomDistance();
    ui::testing::tapAt({100, 200});
    ui::testing::advance(0.1);
    ASSERT_EQ(delegate->events, (std::vector<std::string>{"click 200,400"}));
    ui::testing::tapAt({100, 200});
    ui::testing::advance(0.5);
    EXPECT_EQ(std::count(delegate->events.begin(), delegate->events.end(), "double 200,400"), 1);
    EXPECT_NEAR(view->sMapGetZoomDistance(), home / 2, 1);
}

// While the engine runs a new frame waits 0.5 s: cleared frames without the
// map meanwhile, then the map at the new size.
TEST_F(MapViewTest, ResizeWaitsHalfASecond) {
    ASSERT_TRUE(open(terminalFolder("PEK_T3")));
    withoutRoomNames();
    frame();
    const Box shop = roomBox("SPACE_FACE_F2", "免税店");
    view->setFrame({0, 0, 320, 400});
    frame();
    EXPECT_EQ(atLocal(shop.cx(), shop.cy()), kBack);
    ui::testing::advance(0.5);
    frame();
    EXPECT_EQ(view->frame(), (cg::Rect{0, 0, 320, 400}));
    ASSERT_TRUE(pixels());
    EXPECT_EQ(pixels()->height(), 800u);
    EXPECT_EQ(atLocal(shop.cx(), shop.cy()), kDutyFree);
}

}  // namespace indoor_test

namespace indoor_test {

// Two fingers: dragged down they tilt the view, up (a negative pitch) or
// sideways they do not; spread, the map comes closer; turned, it turns.
TEST_F(MapViewTest, TwoFingerGesturesTiltZoomAndTurn) {
    ASSERT_TRUE(open(terminalFolder("PEK_T3")));
    view->m_displayLink->setPaused(true);
    // Small steps: the fingers move one event at a time, and a larger gap
    // between them would turn the map.
    ui::testing::twoFingerDrag({160, 200}, {160, 120}, 0.3, 40);
    EXPECT_EQ(view->sMapGetPitchAngle(), 0);
    ui::testing::twoFingerDrag({160, 200}, {260, 230}, 0.3, 50);
    EXPECT_EQ(view->sMapGetPitchAngle(), 0);
    ui::testing::twoFingerDrag({160, 200}, {160, 260}, 0.3, 30);
    EXPECT_GT(view->sMapGetPitchAngle(), 0.1);
    EXPECT_LE(view->sMapGetPitchAngle(), M_PI / 3 + 1e-6);

    const double distance = view->sMapGetZoomDistance();
    ui::testing::pinch(*view, 80, 160);
    EXPECT_LT(view->sMapGetZoomDistance(), distance * 0.75);
    ui::testing::rotate(*view, 0.6);
    EXPECT_GT(view->sMapGetRotateAngle(), 0.3);
}

}  // namespace indoor_test
