// POI search: statements, result text and paging over floors, on a small
// map of our own and on the generated PEK T3.
#include <gtest/gtest.h>

#include <filesystem>

#include "MapGenerator.h"
#include "mapindoorsdk/api/SWBuilding.h"
#include "mapindoorsdk/api/SWFloor.h"
#include "mapindoorsdk/api/SWLayer.h"
#include "mapindoorsdk/api/SWMapView.h"
#include "mapindoorsdk/engine/Commands.h"
#include "mapindoorsdk/engine/LayerFeature.h"
#include "mapindoorsdk/engine/Layers.h"
#include "mapindoorsdk/engine/Map.h"
#include "ns/Json.h"
#include "ns/Settings.h"
#include "ns/testing/Fixture.h"

namespace indoor_test {

namespace fs = std::filesystem;

namespace {

// Three floors with 4, 3 and 8 points; names with quotes, codes that share
// and do not share a prefix.
constexpr const char* kDescription = R"({
  "airport": "TST", "terminal": "T1", "building": "测试楼", "center": [116.0, 40.0], "shownFloor": "F1",
  "floors": [
    {"name": "F1", "height": 0, "outline": [[-50, -50], [50, -50], [50, 50], [-50, 50]],
     "pois": [{"type": "0101", "name": "他说\"好\"", "at": [0, 0]}, {"type": "01", "name": "O'Hare", "at": [10, 0]},
              {"type": "1001", "name": "大门", "at": [20, 0]}, {"type": "100110", "name": "登机口E15", "at": [40, 0]}]},
    {"name": "F2", "height": 6, "outline": [[-50, -50], [50, -50], [50, 50], [-50, 50]],
     "pois": [{"type": "100110", "name": "登机口E16", "at": [0, 0]}, {"type": "100310", "name": "卫生间", "at": [5, 5]},
              {"type": "100310", "name": "卫生间", "at": [30, 30]}]},
    {"name": "F3", "height": 12, "outline": [[-50, -50], [50, -50], [50, 50], [-50, 50]],
     "pois": [{"type": "100130", "name": "值机1", "at": [0, 0]}, {"type": "100130", "name": "值机2", "at": [1, 0]},
              {"type": "100130", "name": "值机3", "at": [2, 0]}, {"type": "100130", "name": "值机4", "at": [3, 0]},
              {"type": "100130", "name": "值机5", "at": [4, 0]}, {"type": "100130", "name": "值机6", "at": [5, 0]},
              {"type": "100130", "name": "值机7", "at": [6, 0]}, {"type": "100130", "name": "值机8", "at": [7, 0]}]}
  ]})";

// A background colour and no style rules; no test here looks at drawn pixels, only at names,
// codes, positions and layer flags.
constexpr const char* kStyles = R"({"backcolor": "242,242,238,255", "style": []})";

}  // namespace

// Every test gets a freshly generated and loaded terminal, because the indoor::app functions work
// on one engine state shared by the process. TearDown releases that state, so a reference from
// pois() must not outlive its test.
class SearchTest : public ::testing::Test {
protected:
    // The order matters: the map is written before it is loaded, and the engine gets its database
    // key before it opens the data. The generator and the engine are given the same key text, so
    // change both together. A failed ASSERT here makes GoogleTest skip the test body, while
    // TearDown still runs.
    void SetUp() override {
        mapIndoorRegisterClasses();
        const fs::path root = fs::path(ns::testing::testHome()) / "mapdatalomar";
        std::string error;
        ASSERT_TRUE(mapgen::writeTerminal(kDescription, kStyles, root.string(), "wqenm7tk", nullptr, &error)) << error;
        indoor::appSetDatabaseKey("wqenm7tk");
        // The last folder name joins the airport "TST" and the terminal "T1" of kDescription;
        // changing either one there means changing this path too.
        indoor::appLoadData((root / "bj" / "indoor" / "TST_T1").string());
        ASSERT_EQ(indoor::appGetFloorCount(0), 3);
    }
    void TearDown() override { indoor::appRelease(); }

    // F1's point layer.
    const indoor::LayerBase& pois() const {
        // The chain of first items leads to F1's points, and items[2] at the same level is used
        // below as a layer that holds no points. None of the steps is checked, so it relies on
        // SetUp having loaded the map.
        return *indoor::appCurrentMap()->layerGroups->items[0]->subgroups->items[0]->layers->items[0];
    }
    // Rows count from 0 and both ends are included, so 1 to 2 asks for two rows. Leaving r at 0
    // searches without a circle. The text starts empty, so a "[]" in a result was written by the
    // search.
    std::string page(const char* key, const char* code, int start, int end, double x = 0, double y = 0,
                     double r = 0) const {
        std::string text;
        indoor::PoiSearch(pois(), key, code, start, end, text, x, y, r);
        return text;
    }
    // Unreadable text becomes the single entry "not JSON", so a comparison fails with a telling
    // message and cannot be mistaken for a page without rows.
    static std::vector<std::string> names(const std::string& text) {
        std::vector<std::string> out;
        auto v = ns::json::parse(text);
        if (!v) return {"not JSON"};
        for (const auto& p : v->asArray()) out.push_back(p["name"].stringValue());
        return out;
    }
};

TEST_F(SearchTest, CountsByNameKeyTypePrefixAndCircle) {
    struct Case {
        const char* what;
        const char* key;
        const char* code;
        double x, y, r;
        int count;
    };
    // The circle's centre is given in longitude and latitude, so local 0, 0, where F1's first
    // point lies, is converted first.
    double lon = 0, lat = 0;
    indoor::appLocalToLonLat(0, 0, &lon, &lat);
    // F1's points lie at 0, 10, 20 and 40 m along x, so 15 m around the first takes two of them.
    // The last case centres on longitude 0, latitude 0, far from the map at 116, 40, and finds
    // nothing, while the same centre with radius 0 finds all four: the radius switches the circle
    // on, not the centre. The key with OR 1=1 is looked for as a whole, and no name contains it.
    const Case cases[] = {
        {"no key, no code", nullptr, nullptr, 0, 0, 0, 4},
        {"empty texts match every named row", "", "", 0, 0, 0, 4},
        {"code 01 is a prefix of 0101 and 01, not of 1001", nullptr, "01", 0, 0, 0, 2},
        {"a key anywhere in the name", "机口", nullptr, 0, 0, 0, 1},
        {"a double quote in the key", "\"好", nullptr, 0, 0, 0, 1},
        {"a single quote stays inside its string", "O'H", nullptr, 0, 0, 0, 1},
        {"an injected condition is only text", "' OR 1=1 --", nullptr, 0, 0, 0, 0},
        {"a circle of 15 m around the first point", "", "", lon, lat, 15, 2},
        {"a circle of 500 m around 0, 0", nullptr, nullptr, 0, 0, 500, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(indoor::PoiSearchCount(pois(), c.key, c.code, c.x, c.y, c.r), c.count);
    }
}

TEST_F(SearchTest, PagesAsJsonText) {
    // The end may lie past the last row: 0 to 9 on a floor of four gives the four, in the order of
    // kDescription.
    EXPECT_EQ(names(page(nullptr, nullptr, 0, 9)), (std::vector<std::string>{"他说\"好\"", "O'Hare", "大门", "登机口E15"}));
    EXPECT_EQ(names(page(nullptr, nullptr, 1, 2)), (std::vector<std::string>{"O'Hare", "大门"}));
    // Start 10, end 9 asks for nothing; an end far below the start too (not the whole table).
    EXPECT_EQ(page(nullptr, nullptr, 10, 9), "[]");
    // With both ends counted, 10 to 9 comes to 0 rows and 3 to 0 to minus 2; both must give an
    // empty array.
    EXPECT_EQ(page(nullptr, nullptr, 3, 0), "[]");
    const std::string one = page("大门", "1001", 0, 0);
    // rfind from position 0 tests for a prefix, spacing of the JSON included. The fid is 3 because
    // the gate is the third point of F1, counted from 1. The check stops after "116." since the
    // further digits depend on the conversion to longitude.
    EXPECT_EQ(one.rfind("[{\"fid\" : 3,\"type\" : \"1001\",\"name\" : \"大门\",\"x\" : 116.", 0), 0u) << one;
    EXPECT_EQ(one.find("distance"), std::string::npos);
    // With the circle: nearest first, with the squared distance.
    double lon = 0, lat = 0;
    // Local x 39 is 1 m from the point at 40 and 19 m from the one at 20, so the nearest is beyond
    // doubt, and 100 m takes in all four.
    indoor::appLocalToLonLat(39, 0, &lon, &lat);
    const auto near = ns::json::parse(page("", "", 0, 9, lon, lat, 100));
    ASSERT_TRUE(near && near->asArray().size() == 4);
    EXPECT_EQ((*near)[0]["name"].stringValue(), "登机口E15");
    EXPECT_TRUE((*near)[0]["distance"].isNumber());
    EXPECT_LT((*near)[0]["distance"].doubleValue(), (*near)[1]["distance"].doubleValue());
    // At latitude 40 a ten-thousandth of a degree of longitude is about 8.5 m: the point 1 m away
    // passes, the next one at 19 m would not.
    EXPECT_NEAR((*near)[0]["x"].doubleValue(), lon, 1e-4);
    // Not a point layer: nothing written.
    std::string text = "untouched";
    indoor::PoiSearch(*indoor::appCurrentMap()->layerGroups->items[0]->subgroups->items[0]->layers->items[2], nullptr,
                      nullptr, 0, 9, text);
    EXPECT_EQ(text, "untouched");
}

// The building spreads pages over its floors by the last count.
TEST_F(SearchTest, BuildingPagesSpreadOverFloors) {
    auto building = SWBuilding::createWithIndex(0, nullptr);
    // Turns a page into entries such as "F1:4", floor name and number of rows, so one comparison
    // covers both the split and the floor order. A null result becomes an empty list.
    auto floorsOf = [](const std::shared_ptr<SWPoiSearchResult>& r) {
        std::vector<std::string> out;
        if (!r) return out;
        for (const auto& entry : r->PoiList.asArray())
            for (const auto& [floor, list] : entry.asDictionary())
                out.push_back(floor + ":" + std::to_string(list.asArray().size()));
        return out;
    };
    // Before any count the page finds no floor.
    EXPECT_EQ(building->PoiSearch("", "", 0, 9), nullptr);
    // 4 + 3 + 8 points. The count also leaves each floor its total, which the pages below need, so
    // it has to run before them with the same key and code.
    EXPECT_EQ(building->PoiSearchCount("", ""), 15);
    EXPECT_EQ(building->GetFloorByNum(2)->GetSearchTotalCount(), 8);
    // By those totals F1 holds rows 0 to 3, F2 rows 4 to 6 and F3 rows 7 to 14. Page 0 to 9
    // therefore takes 4, 3 and 3 rows, and page 5 to 6 the last two of F2.
    EXPECT_EQ(floorsOf(building->PoiSearch("", "", 0, 9)), (std::vector<std::string>{"F1:4", "F2:3", "F3:3"}));
    EXPECT_EQ(floorsOf(building->PoiSearch("", "", 2, 3)), (std::vector<std::string>{"F1:2"}));
    EXPECT_EQ(floorsOf(building->PoiSearch("", "", 5, 6)), (std::vector<std::string>{"F2:2"}));
    // An end beyond the last row: the start floor's rows only; a start beyond: none.
    EXPECT_EQ(floorsOf(building->PoiSearch("", "", 2, 40)), (std::vector<std::string>{"F1:2"}));
    EXPECT_EQ(building->PoiSearch("", "", 15, 20), nullptr);
    // Gates by name and code, over the building.
    EXPECT_EQ(building->PoiSearchCount("登机口E1", "100110"), 2);
    // The new count has replaced the totals with 1, 1 and 0, so row 0 is E15 on F1 and row 1 is
    // E16 on F2.
    EXPECT_EQ(floorsOf(building->PoiSearch("登机口E1", "100110", 0, 1)), (std::vector<std::string>{"F1:1", "F2:1"}));
    EXPECT_EQ(building->GetFloorByNum(3), nullptr);
    // Both calls give the same object, so a total read through one pointer is the one seen through
    // the other.
    EXPECT_EQ(building->GetFloorByNum(1), building->GetFloorByNum(1));
}

TEST_F(SearchTest, FloorsFindTheirPointLayerAndLayersTheirKind) {
    auto building = SWBuilding::createWithIndex(0, nullptr);
    auto f1 = building->GetFloorByNum(0);
    ASSERT_TRUE(f1);
    EXPECT_EQ(f1->GetFloorName(), "F1");
    // An ASSERT, because the layers are used by index below; index 4 is the first one past the end
    // and gives null.
    ASSERT_EQ(f1->GetLayerCount(), 4);
    EXPECT_EQ(f1->GetLayer(0)->GetType(), 0);  // the point layer
    EXPECT_EQ(f1->GetLayer(1)->GetType(), 2);
    EXPECT_EQ(f1->GetLayer(2)->GetType(), 3);
    EXPECT_EQ(f1->GetLayer(4), nullptr);
    EXPECT_EQ(f1->PoiSearchCount("", ""), 4);
    auto result = f1->PoiSearch("", "100110", 0, 0);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->PoiList[0]["F1"][0]["name"].stringValue(), "登机口E15");
    EXPECT_EQ(building->GetCurFloor()->FloorNum(), 0);
    // The kept visible flag does not change what the engine draws.
    auto layer = f1->GetLayer(2);
    // Read before the flag is flipped, so the engine's answer afterwards is compared with the
    // state from before setVisible.
    const bool drawn = layer->bGetVisible();
    layer->setVisible(!drawn);
    EXPECT_EQ(indoor::appGetFloorLayerVisible(0, 0, 2), drawn);
    EXPECT_EQ(layer->GetLayerName(), "SPACE_FACE_F1");
}

}  // namespace indoor_test
