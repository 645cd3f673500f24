// The map folder's files: the index file, the database helper, styles and
// their inheritance, SHAPE blobs, and what a feature layer loads.
#include <gtest/gtest.h>
#include <json/json.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "mapindoorsdk/engine/Commands.h"
#include "mapindoorsdk/engine/DataBaseHelper.h"
#include "mapindoorsdk/engine/IndexFile.h"
#include "mapindoorsdk/engine/LayerFeature.h"
#include "mapindoorsdk/engine/Layers.h"
#include "mapindoorsdk/engine/Map.h"
#include "mapindoorsdk/engine/PolygonCollection.h"
#include "mapindoorsdk/engine/Projection.h"
#include "mapindoorsdk/engine/StyleConfig.h"
#include "ns/testing/Fixture.h"
#include "sqlc/PageCodec.h"

namespace indoor_data_test {

constexpr const char* kKey = "wqenm7tk";

std::vector<std::uint8_t> indexBytes(const std::string& text, long inflatedDelta = 0, long compressedDelta = 0) {
    uLongf size = compressBound(uLong(text.size()));
    std::vector<std::uint8_t> packed(size);
    compress(packed.data(), &size, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()));
    std::vector<std::uint8_t> out;
    auto put = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
    };
    put(std::uint32_t(long(text.size()) + inflatedDelta));
    put(std::uint32_t(long(size) + compressedDelta));
    out.insert(out.end(), packed.begin(), packed.begin() + long(size));
    return out;
}

TEST(IndexFile, BoundsBothLengthsAndReadsUpToTheFirstZero) {
    std::string text;
    auto ok = indexBytes(std::string("{\"a\":1}\0junk", 12));
    ASSERT_TRUE(indoor::decodeIndex(ok.data(), ok.size(), text));
    EXPECT_EQ(text, "{\"a\":1}");
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Case refused[] = {
        {"inflated length too small", indexBytes("{\"a\":1}", -1)},
        {"inflated length too large", indexBytes("{\"a\":1}", 1)},
        {"inflated length over 16 MiB", indexBytes("{}", 17 << 20)},
        {"compressed length past the end", indexBytes("{\"a\":1}", 0, 1)},
        {"compressed length of 4 GiB", indexBytes("{\"a\":1}", 0, 0xfffffff0L)},
        {"a header alone", std::vector<std::uint8_t>(8, 0)},
        {"less than a header", std::vector<std::uint8_t>(5, 1)},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(indoor::decodeIndex(c.bytes.data(), c.bytes.size(), text));
    }
}

// A pipe or a device where the index file belongs is refused without waiting for it.
TEST(IndexFile, OnlyARegularFileIsRead) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(ns::testing::testHome()) / "index-odd";
    fs::create_directories(dir);
    std::string text;
    const fs::path pipe = dir / "pipe.dat";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(indoor::readIndexFile(pipe.string(), text));
    const fs::path device = dir / "device.dat";
    fs::create_symlink("/dev/zero", device);
    EXPECT_FALSE(indoor::readIndexFile(device.string(), text));
    EXPECT_FALSE(indoor::readIndexFile(dir.string(), text));
    const auto good = indexBytes("{\"a\":1}");
    std::ofstream((dir / "index.dat").string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(good.data()), std::streamsize(good.size()));
    EXPECT_TRUE(indoor::readIndexFile((dir / "index.dat").string(), text));
    EXPECT_EQ(text, "{\"a\":1}");
}

TEST(Styles, ColourTextsAndInheritanceByTablePrefix) {
    struct Colour {
        const char* text;
        indoor::Vec4f rgba;
    };
    const Colour colours[] = {
        {"255,0,0,255", {1, 0, 0, 1}},
        {"255 0 0 255", {1, 0, 0, 1}},
        {"0,0,0,128", {0, 0, 0, 128 / 255.0f}},
        {"255,255", {1, 1, 0, 1}},
        {"", {0, 0, 0, 0}},
        {"x,y,z,w", {0, 0, 0, 0}},
    };
    for (const auto& c : colours) {
        SCOPED_TRACE(c.text);
        const auto v = indoor::ParseColor(c.text);
        EXPECT_FLOAT_EQ(v.x, c.rgba.x);
        EXPECT_FLOAT_EQ(v.y, c.rgba.y);
        EXPECT_FLOAT_EQ(v.z, c.rgba.z);
        EXPECT_FLOAT_EQ(v.w, c.rgba.w);
    }

    // The first style layer whose name prefixes the table wins; keys it lacks
    // overwrite the layer's own with their missing values; wrong types read
    // as missing.
    auto styleList = [](bool longFirst) {
        Json::Value s(Json::arrayValue);
        Json::Value a(Json::objectValue), b(Json::objectValue);
        a["type"] = 0;
        a["name"] = "IX_POI_INFO";
        a["visible"] = true;
        a["maxscale"] = 100;
        a["showtype"] = 3;
        b["type"] = 0;
        b["name"] = "IX_POI";
        b["showtype"] = "two";
        s.append(longFirst ? a : b);
        s.append(longFirst ? b : a);
        return s;
    };
    for (bool longFirst : {true, false}) {
        SCOPED_TRACE(longFirst);
        indoor::Map map(Json::Value(), Json::Value(), styleList(longFirst));
        map.styleLayers = std::make_unique<indoor::Layers>(&map, map.styleConfig);
        map.styleLayers->Build();
        Json::Value entry(Json::objectValue);
        entry["type"] = 1;
        entry["name"] = "own";
        entry["layername"] = "IX_POI_INFO_F1";
        entry["visible"] = true;
        entry["maxscale"] = 9;
        auto layer = indoor::CreateLayer(&map, entry);
        ASSERT_TRUE(layer);
        layer->Init();
        EXPECT_EQ(layer->name, "own");
        EXPECT_EQ(layer->visible, longFirst);
        EXPECT_EQ(layer->extent.maxZ, longFirst ? 100 : 0);
        EXPECT_EQ(layer->GetShowType(), longFirst ? 3u : 0u);
    }
    indoor::StyleArrayConfig three(Json::Value(Json::arrayValue));
    EXPECT_EQ(three.count, 0);
    Json::Value arr(Json::arrayValue);
    for (int i = 0; i < 3; ++i) arr.append(Json::Value(Json::objectValue));
    three.SetValue(arr);
    EXPECT_EQ(three.count, 3);
}

TEST(Shape, ReadsTheFirstPartWithinTheBlob) {
    auto blob = [](std::vector<std::int32_t> header, int points) {
        std::vector<std::uint8_t> b;
        for (auto v : header)
            for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(std::uint32_t(v) >> (8 * i)));
        for (int p = 0; p < points; ++p) {
            const double xy[2] = {116.0 + p, 40.0};
            const auto* raw = reinterpret_cast<const std::uint8_t*>(xy);
            b.insert(b.end(), raw, raw + 16);
        }
        return b;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int points;  // -1: refused
    };
    const Case cases[] = {
        {"one part", blob({1, 4}, 4), 4},
        {"two parts, the first read", blob({2, 3, 2}, 5), 3},
        {"no parts", blob({0, 4}, 4), -1},
        {"negative parts", blob({-1, 4}, 4), -1},
        {"more points than bytes", blob({1, 5}, 4), -1},
        {"a huge point count", blob({1, 0x7fffffff}, 1), -1},
        {"a huge part count", blob({0x3fffffff, 1}, 1), -1},
        {"negative points", blob({1, -3}, 0), -1},
        {"short", std::vector<std::uint8_t>(6, 1), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<indoor::ShapePoint> out;
        const bool ok = indoor::readShape(c.bytes.data(), c.bytes.size(), out);
        EXPECT_EQ(ok ? int(out.size()) : -1, c.points);
    }
}

// A plain database of SQL, enciphered with the map key.
std::string cipheredDatabase(const std::string& name, const std::string& sql) {
    const std::string plain = ns::testing::testHome() + "/" + name + ".plain";
    const std::string path = ns::testing::testHome() + "/" + name;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(plain.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    EXPECT_TRUE(sqlc::encipherFile(plain, path, kKey));
    return path;
}

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        indoor::appRelease();
        indoor::DataBaseHelper::SetKey(kKey);
    }
    void TearDown() override { indoor::ReleaseDataBaseHelper(); }
};

TEST_F(DatabaseTest, OpensOnlyExistingDatabasesWithTheRightKey) {
    const auto path =
        cipheredDatabase("t.db", "CREATE TABLE T(A TEXT, B TEXT); INSERT INTO T VALUES('a1','b1'),('a2','b2');");
    auto* db = indoor::GetDataBaseHelper();
    const auto missing = ns::testing::testHome() + "/missing.db";
    EXPECT_FALSE(db->Open(missing));
    EXPECT_FALSE(std::filesystem::exists(missing));
    indoor::DataBaseHelper::SetKey("wrongkey");
    EXPECT_FALSE(db->Open(path));
    EXPECT_FALSE(db->isOpen());
    indoor::DataBaseHelper::SetKey(kKey);
    // What reads as a database without tables is none.
    const auto empty = ns::testing::testHome() + "/empty.db";
    std::ofstream(empty).close();
    EXPECT_FALSE(db->Open(empty));
    EXPECT_FALSE(db->Open(cipheredDatabase("bare.db", "PRAGMA user_version = 1;")));
    const auto zeros = ns::testing::testHome() + "/zeros.db";
    std::filesystem::create_symlink("/dev/zero", zeros);
    EXPECT_FALSE(db->Open(zeros));
    ASSERT_TRUE(db->Open(path));

    ASSERT_TRUE(db->GetTable("SELECT A,B FROM T"));
    EXPECT_EQ(db->GetRowCount(), 2);
    EXPECT_EQ(db->GetColumnCount(), 2);
    EXPECT_STREQ(db->GetResult(0), "A");
    EXPECT_STREQ(db->GetValue(0, 0), "a1");
    EXPECT_STREQ(db->GetValue(1, 1), "b2");
    EXPECT_EQ(db->GetValue(2, 0), nullptr);
    EXPECT_EQ(db->GetValue(0, 2), nullptr);
    EXPECT_EQ(db->GetValue(-1, 0), nullptr);
    EXPECT_EQ(db->GetResult(6), nullptr);
    db->FreeTable();
    EXPECT_EQ(db->GetRowCount(), 0);

    EXPECT_FALSE(db->Select("T", std::string(1020, 'A').c_str(), nullptr));
    ASSERT_TRUE(db->Select("T", "B", "A='a2'"));
    ASSERT_TRUE(db->Step());
    EXPECT_STREQ(db->GetText(0), "b2");
    EXPECT_FALSE(db->Step());
    db->Finalize();
    EXPECT_FALSE(db->Step());
    // A text with a quote is bound, not spliced.
    ASSERT_TRUE(db->ExecText("UPDATE T SET B=? WHERE A='a1'", "it's"));
    ASSERT_TRUE(db->GetTable("SELECT B FROM T WHERE A='a1'"));
    EXPECT_STREQ(db->GetValue(0, 0), "it's");
    indoor::ReleaseDataBaseHelper();
    indoor::ReleaseDataBaseHelper();
}

// A polygon layer over a table whose TYPE values pick style entries: value
// lists, "like" prefixes, and the entry for the rest.
TEST_F(DatabaseTest, StyleEntriesSelectTheFeaturesOfALayer) {
    auto shape = [](double x0, double y0, std::vector<std::pair<double, double>> extra = {}) {
        std::vector<std::pair<double, double>> pts{
            {x0, y0}, {x0 + 0.001, y0}, {x0 + 0.001, y0 + 0.001}, {x0, y0 + 0.001}};
        pts.insert(pts.end(), extra.begin(), extra.end());
        std::ostringstream hex;
        auto put = [&](const void* p, int n) {
            const auto* b = static_cast<const std::uint8_t*>(p);
            for (int i = 0; i < n; ++i) {
                char h[3];
                std::snprintf(h, sizeof h, "%02X", b[i]);
                hex << h;
            }
        };
        const std::int32_t parts = 1, count = std::int32_t(pts.size());
        put(&parts, 4);
        put(&count, 4);
        for (auto& p : pts) {
            put(&p.first, 8);
            put(&p.second, 8);
        }
        return "X'" + hex.str() + "'";
    };
    std::string sql =
        "CREATE TABLE SPACE_FACE_F1(FID INTEGER, SHAPE BLOB, MINX REAL, MAXX REAL, MINY REAL, MAXY REAL, "
        "TYPE TEXT, NAME TEXT);";
    struct Row {
        int fid;
        const char* type;
        std::string shape;
    };
    const Row rows[] = {
        {1, "A", shape(116.0, 40.0)},
        {2, "B", shape(116.01, 40.0)},
        {3, "shop1", shape(116.02, 40.0)},
        {4, "shop2", shape(116.03, 40.0)},
        {5, "C", shape(116.04, 40.0)},
        // The ring repeats its first point, and one point lies within 1e-8 degrees of another.
        {6, "D", shape(116.05, 40.0, {{116.05, 40.0}, {116.05 + 3e-9, 40.0 + 1e-3}})},
        {7, "E", "NULL"},
    };
    for (const auto& r : rows)
        sql += "INSERT INTO SPACE_FACE_F1 VALUES(" + std::to_string(r.fid) + "," + r.shape + ",0,0,0,0,'" + r.type +
               "','n" + std::to_string(r.fid) + "');";
    ASSERT_TRUE(indoor::GetDataBaseHelper()->Open(cipheredDatabase("layer.db", sql)));
    indoor::setProjectionOrigin(116.0, 40.0);

    auto load = [&](const std::string& styleJson) {
        indoor::Map map{Json::Value(), Json::Value(), Json::Value()};
        map.camera = std::make_unique<indoor::Camera>();
        map.camera->setup(640, 1008);
        map.camera->fitBounds(0, 0, 100, 100);
        Json::Value entry;
        std::istringstream(R"({"type":3,"name":"SPACE_FACE_F1","layername":"SPACE_FACE_F1","showtype":3,
            "field":"TYPE","visible":true,"maxscale":1000,"style":)" +
                           styleJson + "}") >>
            entry;
        auto layer = indoor::CreateLayer(&map, entry);
        layer->Init();
        layer->Load(nullptr);
        std::vector<std::string> loaded;
        for (auto* o : layer->collection->items)
            loaded.push_back(std::to_string(o->id) + ":" +
                             std::to_string(static_cast<indoor::LineString*>(o)->points.size()));
        return loaded;
    };
    using V = std::vector<std::string>;
    // A list, then the rest: NOT IN the list.
    EXPECT_EQ(load(R"([{"values":"'A','B'"},{"values":""}])"), (V{"1:4", "2:4", "3:4", "4:4", "5:4", "6:4"}));
    EXPECT_EQ(load(R"([{"values":"'A','B'"},{"values":"'C'"},{"values":""}])"),
              (V{"1:4", "2:4", "5:4", "3:4", "4:4", "6:4"}));
    // A "like" prefix, then the rest: FID NOT IN those.
    EXPECT_EQ(load(R"([{"values":"shop","texttype":"like"},{"values":"","texttype":"like"}])"),
              (V{"3:4", "4:4", "1:4", "2:4", "5:4", "6:4"}));
    // An empty first entry takes everything; later entries add theirs again.
    EXPECT_EQ(load(R"([{"values":""},{"values":"'C'"}])"), (V{"1:4", "2:4", "3:4", "4:4", "5:4", "6:4", "5:4"}));
    // Not a style array: nothing.
    EXPECT_EQ(load(R"("none")"), V{});
}

}  // namespace indoor_data_test
