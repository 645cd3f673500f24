/*
 * Turns a JSON terminal description into a map folder: floors are parsed in local metres, written
 * as SQLite tables in degrees, and listed in a compressed index that names those tables.
 * writeTerminal drives this, and sets the Frame's centre before any shape or tile is written,
 * since both depend on it. Two connections in turn build the plain database, which is enciphered
 * once both are closed. writeImageCaches adds pictures under the same root, and writeZip has to
 * come last because it packs what it finds there. Failures travel up as false, with the reason in
 * an optional error string.
 */
#include "MapGenerator.h"

#include <cairo.h>
#include <json/json.h>
#include <sqlite3.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "sqlc/PageCodec.h"

namespace mapgen {

namespace gen_detail {

namespace fs = std::filesystem;
// Half the side of the Web Mercator square in metres: longitude 180 lands on it, and the tile grid
// runs from -kR to kR on both axes.
constexpr double kR = 20037508.3427892;

struct Point {
    double x = 0, y = 0;
};

// Local Mercator metres around a centre, to degrees.
struct Frame {
    double cx = 0, cy = 0;  // the centre in world Mercator
    // Longitude scales linearly, so 90 gives half of kR. Latitude goes through the Mercator
    // logarithm, which gives 0 at the equator and grows without limit towards the poles.
    void setCentre(double lon, double lat) {
        cx = lon / 180 * kR;
        cy = std::log(std::tan((lat + 90) * M_PI / 360)) / (M_PI / 180) / 180 * kR;
    }
    // The inverse of setCentre, applied after adding the offset. Offsets are metres on the
    // Mercator plane, which cover less true ground away from the equator: at latitude 60, 100 of
    // them are about 50 m.
    Point toLonLat(const Point& p) const {
        const double X = cx + p.x, Y = cy + p.y;
        return {X / kR * 180, (2 * std::atan(std::exp(Y / kR * M_PI)) - M_PI / 2) * 180 / M_PI};
    }
};

// The ring holds a face's corners or, for a line, its points in order. Nothing here repeats the
// first corner to close a face.
struct Shape {
    std::string type, name;
    std::vector<Point> ring;  // local metres
    bool hasPoint = false;    // a point of the same name stands in it
};

struct Poi {
    std::string type, name;
    Point at;
};

struct Floor {
    std::string name;
    double height = 0;
    std::vector<Point> outline;
    std::vector<Shape> rooms, lines;
    std::vector<Poi> pois;
    bool visible = false;
};

struct Block {
    std::string name;
    double height = 0;
    std::vector<Point> ring;
};

// Lets a caller record the reason and return in one statement. A null error pointer is allowed and
// drops the reason.
bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Anything but an array starting with two numbers becomes 0, 0, which as a local position is the
// terminal's centre. A missing "at" or "origin" thus places the item there without an error.
Point pointOf(const Json::Value& v) {
    if (!v.isArray() || v.size() < 2 || !v[0].isNumeric() || !v[1].isNumeric()) return {};
    return {v[0].asDouble(), v[1].asDouble()};
}

// For a positive width and height the corners run anticlockwise with y pointing north: 0, 0, 10, 4
// gives (0, 0), (10, 0), (10, 4), (0, 4).
std::vector<Point> rectRing(double x, double y, double w, double h) {
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

// A four-element "rect" wins over "ring"; a rect of another length is ignored and the ring is
// used. With neither the result is empty, which readFloors refuses for a room.
std::vector<Point> ringOf(const Json::Value& room) {
    if (room.isMember("rect")) {
        const Json::Value& r = room["rect"];
        if (r.isArray() && r.size() == 4)
            return rectRing(r[0].asDouble(), r[1].asDouble(), r[2].asDouble(), r[3].asDouble());
    }
    std::vector<Point> ring;
    for (const auto& p : room["ring"]) ring.push_back(pointOf(p));
    return ring;
}

// The mean of the corners, not the centre of the area: a 10 by 4 rectangle at the origin gives (5,
// 2), but extra corners along one side pull the result towards it. An empty ring gives 0, 0.
Point centroid(const std::vector<Point>& ring) {
    Point c;
    for (const auto& p : ring) {
        c.x += p.x;
        c.y += p.y;
    }
    if (!ring.empty()) {
        c.x /= double(ring.size());
        c.y /= double(ring.size());
    }
    return c;
}

// Missing members and values of another type read as empty, so callers need only test for empty.
std::string text(const Json::Value& v, const char* key) {
    return v.isObject() && v[key].isString() ? v[key].asString() : std::string();
}

void addRoom(Floor& f, const std::string& type, const std::string& name, std::vector<Point> ring,
             const std::string& poiType) {
    // The point has to be made before the next line moves the ring away.
    if (!poiType.empty()) f.pois.push_back({poiType, name, centroid(ring)});
    f.rooms.push_back({type, name, std::move(ring), !poiType.empty()});
}

// A pier: a walkway of the given width from origin along a direction, gate
// lounges on both sides (odd gates left, even right), a gate point at each
// lounge's door, and the corridor line down the middle.
void addPier(Floor& f, const Json::Value& p) {
    const Point o = pointOf(p["origin"]);
    const double length = p["length"].asDouble(), width = p["width"].asDouble(), depth = p["lounge"].asDouble();
    const double angle = p["direction"].asDouble() * M_PI / 180;  // 0 north, 90 east
    // along points down the pier and side to its right: direction 0 gives (0, 1) and (1, 0),
    // direction 90 gives (1, 0) and (0, -1). at() turns a distance down the pier and an offset
    // across it, negative to the left, into local metres.
    const Point along{std::sin(angle), std::cos(angle)}, side{std::cos(angle), -std::sin(angle)};
    auto at = [&](double s, double t) { return Point{o.x + along.x * s + side.x * t, o.y + along.y * s + side.y * t}; };
    const std::string prefix = text(p, "prefix");
    const auto& gates = p["gates"];
    const int n = int(gates.size());
    // Rounds up so that an odd count still fits: 5 gates on a 120 m pier give 3 slots of 40 m a
    // side, and the last slot on the right stays empty.
    const int perSide = (n + 1) / 2;
    const double slot = perSide > 0 ? length / perSide : length;
    for (int i = 0; i < n; ++i) {
        const std::string gate = gates[i].asString();
        const int k = i / 2;
        // The side follows the position in the list, not the gate's number: the first, third and
        // fifth entries go left.
        const bool left = i % 2 == 0;
        // One metre comes off each end, so neighbouring lounges stand 2 m apart. With 40 m slots,
        // k = 1 spans 41 to 79.
        const double s0 = k * slot + 1, s1 = (k + 1) * slot - 1;
        // Lounges start at the walkway's edge and reach outwards: with width 20 and lounge 15, the
        // left spans -25 to -10 and the right 10 to 25.
        const double t0 = left ? -width / 2 - depth : width / 2, t1 = left ? -width / 2 : width / 2 + depth;
        const std::string name = prefix + gate;
        // Added directly rather than through addRoom, which would put the point in the middle of
        // the lounge instead of 3 m in from the walkway.
        f.rooms.push_back({"gate", name, {at(s0, t0), at(s1, t0), at(s1, t1), at(s0, t1)}, true});
        f.pois.push_back({"100110", name, at((s0 + s1) / 2, left ? -width / 2 - 3 : width / 2 + 3)});
    }
    // Shops and food down the middle of the walkway, evenly spread.
    const auto& shops = p["shops"];
    const double seg = shops.size() ? length / double(shops.size()) : length;
    for (Json::ArrayIndex i = 0; i < shops.size(); ++i) {
        // Each shop takes the middle half of its segment: 3 shops on 120 m have segments of 40 m
        // and span 10 to 30, 50 to 70 and 90 to 110. Across, they take two fifths of the width,
        // leaving a passage on both sides.
        const double s0 = (double(i) + 0.25) * seg, s1 = s0 + 0.5 * seg;
        const Json::Value& shop = shops[i];
        addRoom(f, text(shop, "type"), text(shop, "name"),
                {at(s0, -width / 5), at(s1, -width / 5), at(s1, width / 5), at(s0, width / 5)}, text(shop, "poi"));
    }
    f.lines.push_back({"corridor", "", {at(0, 0), at(length, 0)}});
}

// Rooms in rows: columns across, then rows upwards, names in order.
void addGrid(Floor& f, const Json::Value& g) {
    const Point o = pointOf(g["origin"]);
    const Point cell = pointOf(g["cell"]);
    // A missing or zero column count becomes 1, as it is a divisor below.
    const int columns = std::max(1, g["columns"].asInt());
    const double gap = g["gap"].asDouble();
    const auto& names = g["names"];
    for (Json::ArrayIndex i = 0; i < names.size(); ++i) {
        // With 3 columns, cells of 10 by 8 and a gap of 2, index 4 is column 1 of row 1 and lands
        // at the origin plus (12, 10).
        const double x = o.x + double(int(i) % columns) * (cell.x + gap);
        const double y = o.y + double(int(i) / columns) * (cell.y + gap);
        addRoom(f, text(g, "type"), names[i].asString(), rectRing(x, y, cell.x, cell.y), text(g, "poi"));
    }
}

bool parseJson(const std::string& s, Json::Value& out, std::string* error) {
    Json::CharReaderBuilder b;
    b["collectComments"] = false;
    std::string errs;
    std::istringstream in(s);
    // The parser returns false for bad syntax but throws for some input, such as nesting beyond
    // its depth limit; both end as the same kind of error.
    try {
        if (!Json::parseFromStream(b, in, &out, &errs)) return fail(error, "not JSON: " + errs);
    } catch (const Json::Exception& e) {
        return fail(error, std::string("not JSON: ") + e.what());
    }
    return true;
}

// Keeps the floors in file order, which becomes the order of the floor groups in the index. On
// failure the floors read before the bad one stay in the vector, so it is of use only after true.
bool readFloors(const Json::Value& d, std::vector<Floor>& floors, std::string* error) {
    const std::string shown = text(d, "shownFloor");
    for (const auto& fv : d["floors"]) {
        Floor f;
        f.name = text(fv, "name");
        f.height = fv["height"].asDouble();
        // Without "shownFloor" the comparison is with an empty name, which is refused below, so no
        // floor starts visible.
        f.visible = f.name == shown;
        for (const auto& p : fv["outline"]) f.outline.push_back(pointOf(p));
        for (const auto& r : fv["rooms"]) {
            auto ring = ringOf(r);
            if (ring.size() < 3) return fail(error, "a room of " + f.name + " has no ring");
            addRoom(f, text(r, "type"), text(r, "name"), std::move(ring), text(r, "poi"));
        }
        // Generated rooms follow the listed ones, so adding a listed room shifts the FIDs of those
        // from grids and piers.
        for (const auto& g : fv["grids"]) addGrid(f, g);
        for (const auto& p : fv["piers"]) addPier(f, p);
        for (const auto& p : fv["pois"]) f.pois.push_back({text(p, "type"), text(p, "name"), pointOf(p["at"])});
        for (const auto& l : fv["lines"]) {
            // hasPoint stays false for a line, so its name also becomes its label.
            Shape s{text(l, "type"), text(l, "name"), {}};
            for (const auto& p : l["points"]) s.ring.push_back(pointOf(p));
            f.lines.push_back(std::move(s));
        }
        // The name is later joined to table names without quotes, so it should be made of letters,
        // digits or underscores. It must also be unique: a second F1 fails when its tables are
        // created.
        if (f.name.empty() || f.outline.size() < 3) return fail(error, "a floor without a name or outline");
        floors.push_back(std::move(f));
    }
    if (floors.empty()) return fail(error, "no floors");
    return true;
}

// SHAPE: part count 1, its point count, then x and y in degrees.
std::string shapeBlob(const Frame& frame, const std::vector<Point>& ring, double* box) {
    std::string blob;
    auto put32 = [&](std::int32_t v) {
        for (int i = 0; i < 4; ++i) blob += char((std::uint32_t(v) >> (8 * i)) & 0xff);
    };
    auto putDouble = [&](double d) {
        std::uint64_t bits;
        std::memcpy(&bits, &d, 8);
        for (int i = 0; i < 8; ++i) blob += char((bits >> (8 * i)) & 0xff);
    };
    put32(1);
    put32(std::int32_t(ring.size()));
    // These bounds lie far outside any degrees, so the first point replaces them all. An empty
    // ring leaves them inverted, minimum above maximum.
    box[0] = box[2] = 1e9;
    box[1] = box[3] = -1e9;
    for (const auto& p : ring) {
        const Point ll = frame.toLonLat(p);
        putDouble(ll.x);
        putDouble(ll.y);
        box[0] = std::min(box[0], ll.x);
        box[1] = std::max(box[1], ll.x);
        box[2] = std::min(box[2], ll.y);
        box[3] = std::max(box[3], ll.y);
    }
    return blob;
}

struct Db {
    sqlite3* db = nullptr;
    // Closes the connection on early returns too. SQLite refuses to close while a statement is
    // open, which is why the writers finalize theirs before returning. Pass a Db by reference: a
    // copy would close the same handle twice.
    ~Db() {
        if (db) sqlite3_close(db);
    }
    bool exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
};

// Creates the table even when there are no shapes, because the index lists it regardless. A table
// name cannot be bound as a parameter, so it is joined into the SQL, while the row values are
// bound.
bool writeShapes(Db& db, const Frame& frame, const std::string& table, const std::vector<Shape>& shapes) {
    if (!db.exec(
            "CREATE TABLE " + table +
            "(FID INTEGER PRIMARY KEY, SHAPE BLOB, MINX REAL, MAXX REAL, MINY REAL, MAXY REAL, TYPE TEXT, NAME TEXT, "
            "LABEL TEXT)"))
        return false;
    sqlite3_stmt* st = nullptr;
    const std::string sql = "INSERT INTO " + table + " VALUES(?,?,?,?,?,?,?,?,?)";
    if (sqlite3_prepare_v2(db.db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return false;
    int fid = 1;
    for (const auto& s : shapes) {
        double box[4];
        const std::string blob = shapeBlob(frame, s.ring, box);
        sqlite3_bind_int(st, 1, fid++);
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the binding does not depend on blob,
        // which ends with this iteration.
        sqlite3_bind_blob(st, 2, blob.data(), int(blob.size()), SQLITE_TRANSIENT);
        for (int i = 0; i < 4; ++i) sqlite3_bind_double(st, 3 + i, box[i]);
        sqlite3_bind_text(st, 7, s.type.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 8, s.name.c_str(), -1, SQLITE_TRANSIENT);
        // The name drawn on the shape: none where its point names it already.
        sqlite3_bind_text(st, 9, s.hasPoint ? "" : s.name.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE) {
            sqlite3_finalize(st);
            return false;
        }
        // A statement that has run must be reset before it accepts new bindings for the next row.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return true;
}

// Points go into plain degree columns instead of a SHAPE blob, with FIDs counted from 1 in list
// order.
bool writePois(Db& db, const Frame& frame, const std::string& table, const std::vector<Poi>& pois) {
    if (!db.exec("CREATE TABLE " + table + "(FID INTEGER PRIMARY KEY, X REAL, Y REAL, POI_TYPE TEXT, POI_NAME TEXT)"))
        return false;
    sqlite3_stmt* st = nullptr;
    const std::string sql = "INSERT INTO " + table + " VALUES(?,?,?,?,?)";
    if (sqlite3_prepare_v2(db.db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return false;
    int fid = 1;
    for (const auto& p : pois) {
        const Point ll = frame.toLonLat(p.at);
        sqlite3_bind_int(st, 1, fid++);
        sqlite3_bind_double(st, 2, ll.x);
        sqlite3_bind_double(st, 3, ll.y);
        sqlite3_bind_text(st, 4, p.type.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, p.name.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE) {
            sqlite3_finalize(st);
            return false;
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return true;
}

// The floor number of a name: F2 is 2, B1 is -1.
int floorNumber(const std::string& name) {
    if (name.size() < 2) return 0;
    const int n = std::atoi(name.c_str() + 1);
    return name[0] == 'B' ? -n : n;
}

// The route network: named nodes (a floor and a point) and paths through
// them, each step one link of ROADP_LINK_0 (both ways unless the path says
// "oneway"; a step between floors is an escalator, type 1).
bool writeNetwork(Db& db, const Frame& frame, const Json::Value& network, int* links, std::string* error) {
    struct Node {
        std::string floor;
        Point at;
        int id = 0;
    };
    // Filled completely before the paths are read, so a path can name any node. Positions are
    // local metres.
    std::map<std::string, Node> nodes;
    int nextId = 1;
    for (const auto& name : network["nodes"].getMemberNames()) {
        const Json::Value& v = network["nodes"][name];
        if (!v.isArray() || v.size() != 3 || !v[0].isString()) return fail(error, "a route node without floor and point");
        nodes[name] = {v[0].asString(), {v[1].asDouble(), v[2].asDouble()}, 0};
    }
    // Ids in the order nodes are first used, so they stay stable when nodes are added.
    auto idOf = [&](Node& n) {
        // Zero means no id yet. Paths A-B-C and D-B give A 1, B 2, C 3 and D 4; a node that no
        // path uses gets none.
        if (!n.id) n.id = nextId++;
        return n.id;
    };
    if (!db.exec("CREATE TABLE ROADP_LINK_0(FID INTEGER PRIMARY KEY, SHAPE BLOB, LENGTH REAL, FNODE_ID INTEGER, "
                 "TNODE_ID INTEGER, FROM_NUM INTEGER, TO_NUM INTEGER, LINKP_TYPE INTEGER, ONEWAY TEXT)"))
        return fail(error, "cannot write ROADP_LINK_0");
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db.db, "INSERT INTO ROADP_LINK_0 VALUES(?,?,?,?,?,?,?,?,?)", -1, &st, nullptr) != SQLITE_OK)
        return fail(error, "cannot write ROADP_LINK_0");
    int fid = 1;
    for (const auto& path : network["paths"]) {
        // A path is either a bare list of node names or an object with "nodes" and perhaps
        // "oneway".
        const Json::Value& steps = path.isObject() ? path["nodes"] : path;
        const std::string oneway = path.isObject() && path["oneway"].isString() ? path["oneway"].asString() : "FTTF";
        // Comparing i + 1 keeps an empty path from wrapping the unsigned size. A path of n nodes
        // gives n - 1 links.
        for (Json::ArrayIndex i = 0; i + 1 < steps.size(); ++i) {
            auto a = nodes.find(steps[i].asString()), b = nodes.find(steps[i + 1].asString());
            if (a == nodes.end() || b == nodes.end()) {
                sqlite3_finalize(st);
                return fail(error, "a route path names an unknown node");
            }
            double box[4];
            const std::string blob = shapeBlob(frame, {a->second.at, b->second.at}, box);
            const bool between = a->second.floor != b->second.floor;
            sqlite3_bind_int(st, 1, fid++);
            sqlite3_bind_blob(st, 2, blob.data(), int(blob.size()), SQLITE_TRANSIENT);
            // The flat distance in local metres: (0, 0) to (3, 4) gives 5. Height is not counted,
            // so a link between floors at one spot has length 0.
            sqlite3_bind_double(st, 3, std::hypot(a->second.at.x - b->second.at.x, a->second.at.y - b->second.at.y));
            // Separate statements fix the order, so a new start node gets its id before a new end
            // node.
            sqlite3_bind_int(st, 4, idOf(a->second));
            sqlite3_bind_int(st, 5, idOf(b->second));
            sqlite3_bind_int(st, 6, floorNumber(a->second.floor));
            sqlite3_bind_int(st, 7, floorNumber(b->second.floor));
            sqlite3_bind_int(st, 8, between ? 1 : 0);
            sqlite3_bind_text(st, 9, oneway.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) != SQLITE_DONE) {
                sqlite3_finalize(st);
                return fail(error, "cannot write ROADP_LINK_0");
            }
            sqlite3_reset(st);
        }
    }
    sqlite3_finalize(st);
    if (links) *links = fid - 1;
    return true;
}

// An image file of the engine: LE32 width, height, bytes a pixel, compressed
// length, then the zlib pixels.
bool writeImageFile(const fs::path& path, int width, int height, int bpp, const std::vector<std::uint8_t>& pixels) {
    // size goes in as the room available and comes out as the packed length, so the header can be
    // written only after compress2.
    uLongf size = compressBound(uLong(pixels.size()));
    std::vector<Bytef> packed(size);
    if (compress2(packed.data(), &size, pixels.data(), uLong(pixels.size()), 6) != Z_OK) return false;
    std::error_code ec;
    // The result is not tested here: without the folder the file does not open, and the stream
    // state returned at the end is false.
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (std::uint32_t v : {std::uint32_t(width), std::uint32_t(height), std::uint32_t(bpp), std::uint32_t(size)}) {
        const char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
        out.write(b, 4);
    }
    out.write(reinterpret_cast<const char*>(packed.data()), std::streamsize(size));
    return bool(out);
}

// Cairo's premultiplied ARGB words as straight RGBA (or RGB) bytes.
std::vector<std::uint8_t> pixelsOf(cairo_surface_t* surface, int bpp) {
    // Cairo may hold drawing back, so the surface is flushed before its memory is read. Rows are
    // stepped by the stride, which can be longer than the pixels of a row.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<std::uint8_t> out(std::size_t(w) * std::size_t(h) * std::size_t(bpp));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
            const unsigned a = p >> 24;
            // Undoes the premultiplication with rounding: alpha 128 and a stored 64 give (64 * 255
            // + 64) / 128 = 128. Alpha 0 has no colour to recover and gives 0 without dividing.
            auto un = [a](unsigned c) { return std::uint8_t(a ? std::min(255u, (c * 255 + a / 2) / a) : 0); };
            std::uint8_t* o = &out[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * std::size_t(bpp)];
            o[0] = un((p >> 16) & 0xff);
            o[1] = un((p >> 8) & 0xff);
            o[2] = un(p & 0xff);
            if (bpp == 4) o[3] = std::uint8_t(a);
        }
    return out;
}

// The ground under the terminal, as tiles of the Web Mercator tiling at one
// level: grass, the aprons and their taxiway lines.
bool writeTiles(const Frame& frame, const fs::path& folder, int level, int x0, int x1, int y0, int y1,
                const std::vector<Block>& aprons) {
    const double n = std::pow(2.0, level), size = 2 * kR / n;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) {
            // Tile 0, 0 is the north-west corner: columns count east from -kR and rows south from
            // kR. At level 1 a tile is kR wide, so column 1 starts at 0.
            const double minX = x * size - kR, maxY = kR - y * size;
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 256, 256);
            cairo_t* cr = cairo_create(surface);
            cairo_set_source_rgb(cr, 196 / 255.0, 214 / 255.0, 178 / 255.0);
            cairo_paint(cr);
            // Local metres to the tile's pixels.
            cairo_scale(cr, 256 / size, 256 / size);
            // Cairo applies the latest call first: a point is flipped to y down, shifted from the
            // centre to the tile's corner, then scaled. A local (x, y) lands at (cx + x - minX,
            // maxY - cy - y) times 256 / size, which another order of calls would break.
            cairo_translate(cr, frame.cx - minX, maxY - frame.cy);
            cairo_scale(cr, 1, -1);
            for (const auto& a : aprons) {
                cairo_new_path(cr);
                for (const auto& p : a.ring) cairo_line_to(cr, p.x, p.y);
                cairo_close_path(cr);
                cairo_set_source_rgb(cr, 204 / 255.0, 204 / 255.0, 198 / 255.0);
                cairo_fill(cr);
                // A taxiway line down the middle of each apron.
                double lx = 1e9, hx = -1e9, ly = 1e9, hy = -1e9;
                // The line follows the longer side of the bounding box: a 300 by 40 apron gets a
                // horizontal line at half its height, a square one a vertical line. Its width is 3
                // m rather than 3 pixels, as the scaling still applies.
                for (const auto& p : a.ring) {
                    lx = std::min(lx, p.x);
                    hx = std::max(hx, p.x);
                    ly = std::min(ly, p.y);
                    hy = std::max(hy, p.y);
                }
                cairo_set_source_rgb(cr, 232 / 255.0, 196 / 255.0, 60 / 255.0);
                cairo_set_line_width(cr, 3);
                if (hx - lx > hy - ly) {
                    cairo_move_to(cr, lx, (ly + hy) / 2);
                    cairo_line_to(cr, hx, (ly + hy) / 2);
                } else {
                    cairo_move_to(cr, (lx + hx) / 2, ly);
                    cairo_line_to(cr, (lx + hx) / 2, hy);
                }
                cairo_stroke(cr);
            }
            cairo_destroy(cr);
            // Alpha can be dropped because the first paint made the whole tile opaque.
            const auto pixels = pixelsOf(surface, 3);
            cairo_surface_destroy(surface);
            // The name ends in .png, but the content has the layout of writeImageFile.
            const fs::path path = folder / std::to_string(level) / std::to_string(x) / (std::to_string(y) + ".png");
            if (!writeImageFile(path, 256, 256, 3, pixels)) return false;
        }
    return true;
}

// box must be in the order shapeBlob fills. For the database layers the name is that of the table.
Json::Value layerEntry(int type, const std::string& name, const double* box, double height) {
    Json::Value e(Json::objectValue);
    e["type"] = type;
    e["name"] = name;
    e["layername"] = name;
    e["xmin"] = box[0];
    e["xmax"] = box[1];
    e["ymin"] = box[2];
    e["ymax"] = box[3];
    e["height"] = height;
    return e;
}

std::string compact(const Json::Value& v) {
    Json::StreamWriterBuilder w;
    w["indentation"] = "";
    w["emitUTF8"] = true;
    return Json::writeString(w, v);
}

// Writes the plain length, the packed length and then the zlib data. Unlike writeImageFile it
// makes no folder, so writeTerminal has to create it first.
bool writeIndex(const std::string& path, const std::string& textJson) {
    uLongf size = compressBound(uLong(textJson.size()));
    std::vector<Bytef> packed(size);
    if (compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(textJson.data()), uLong(textJson.size()), 9) !=
        Z_OK)
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    auto put32 = [&](std::uint32_t v) {
        char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
        out.write(b, 4);
    };
    put32(std::uint32_t(textJson.size()));
    put32(std::uint32_t(size));
    out.write(reinterpret_cast<const char*>(packed.data()), std::streamsize(size));
    return bool(out);
}

}  // namespace gen_detail

using namespace gen_detail;

// Returns false only when the file cannot be opened, and then leaves out untouched; an empty file
// succeeds with empty text. Binary mode keeps the bytes as they are, which writeZip needs.
bool readText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Parses both texts and the floors before it writes anything; the network is checked only while
// its table is written. summary is filled on success alone and may be null.
bool writeTerminal(const std::string& description, const std::string& styles, const std::string& root,
                   const std::string& key, TerminalSummary* summary, std::string* error) {
    Json::Value d, st;
    if (!parseJson(description, d, error) || !parseJson(styles, st, error)) return false;
    const std::string airport = text(d, "airport"), terminal = text(d, "terminal");
    if (airport.empty() || terminal.empty()) return fail(error, "no airport or terminal");
    if (key.empty()) return fail(error, "no database key");
    const std::string folderName = airport + "_" + terminal;
    Frame frame;
    const Point centre = pointOf(d["center"]);
    frame.setCentre(centre.x, centre.y);
    std::vector<Floor> floors;
    if (!readFloors(d, floors, error)) return false;

    const fs::path folder = fs::path(root) / "bj" / "indoor" / folderName;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return fail(error, "cannot make " + folder.string());
    const std::string dbName = folderName + ".db";
    const fs::path plain = folder / (dbName + ".plain");
    // A plain database left by an earlier run would make CREATE TABLE fail on tables that already
    // exist.
    fs::remove(plain, ec);

    Json::Value floorGroups(Json::arrayValue);
    TerminalSummary sum;
    sum.folder = folderName;
    {
        // The block closes this connection before the base layers open the same file again.
        Db db;
        if (sqlite3_open(plain.c_str(), &db.db) != SQLITE_OK) return fail(error, "cannot write the database");
        // Has to precede BEGIN, as the journal mode cannot change inside a transaction. One
        // transaction around all the tables spares a commit for each row.
        db.exec("PRAGMA journal_mode=OFF");
        db.exec("BEGIN");
        for (const auto& f : floors) {
            const std::vector<Shape> outline{{"9997", f.name, f.outline}};
            const std::string sfx = "_" + f.name;
            // The chain stops at the first failing table, so sqlite3_errmsg describes that
            // failure.
            if (!writeShapes(db, frame, "FLOOR_FACE" + sfx, outline) ||
                !writeShapes(db, frame, "SPACE_FACE" + sfx, f.rooms) ||
                !writeShapes(db, frame, "LINE" + sfx, f.lines) || !writePois(db, frame, "IX_POI_INFO" + sfx, f.pois))
                return fail(error, std::string("cannot write the tables of ") + f.name + ": " + sqlite3_errmsg(db.db));
            // All four layers of a floor get the outline's extent, even if a room or line reaches
            // past it.
            double box[4];
            (void)shapeBlob(frame, f.outline, box);
            Json::Value layers(Json::arrayValue);
            layers.append(layerEntry(1, "IX_POI_INFO" + sfx, box, f.height));
            layers.append(layerEntry(2, "LINE" + sfx, box, f.height));
            layers.append(layerEntry(3, "SPACE_FACE" + sfx, box, f.height));
            layers.append(layerEntry(3, "FLOOR_FACE" + sfx, box, f.height));
            Json::Value g(Json::objectValue);
            g["name"] = f.name;
            g["visible"] = f.visible;
            g["layers"] = layers;
            floorGroups.append(g);
            sum.rooms += int(f.rooms.size());
            sum.pois += int(f.pois.size());
            sum.lines += int(f.lines.size());
        }
        // Without a network object no ROADP_LINK_0 table is made. On failure writeNetwork has
        // already set the reason.
        if (d["network"].isObject() && !writeNetwork(db, frame, d["network"], &sum.links, error)) return false;
        if (!db.exec("COMMIT")) return fail(error, "cannot write the database");
    }
    sum.floors = int(floors.size());

    Json::Value building(Json::objectValue);
    building["name"] = text(d, "building");
    building["visible"] = true;
    building["buildingAngle"] = d["buildingAngle"].asDouble();
    building["layergroup"] = floorGroups;
    // Base layers: the terminal's blocks for zoomed-out views, its aprons and the ground tiles.
    std::vector<Block> blocks, aprons;
    for (const auto& b : d["buildings"]) blocks.push_back({text(b, "name"), b["height"].asDouble(), ringOf(b)});
    for (const auto& a : d["aprons"]) aprons.push_back({text(a, "name"), 0, ringOf(a)});
    Json::Value baseLayers(Json::arrayValue);
    // Either kind is enough for both tables and both layer entries to be written; the other table
    // is then empty.
    if (!blocks.empty() || !aprons.empty()) {
        Db db;
        if (sqlite3_open(plain.c_str(), &db.db) != SQLITE_OK) return fail(error, "cannot write the database");
        db.exec("BEGIN");
        if (!db.exec("CREATE TABLE BLD_FACE(FID INTEGER PRIMARY KEY, SHAPE BLOB, MINX REAL, MAXX REAL, MINY REAL, "
                     "MAXY REAL, TYPE TEXT, NAME TEXT, HEIGHT REAL)"))
            return fail(error, "cannot write BLD_FACE");
        int fid = 1;
        for (const auto& b : blocks) {
            double box[4];
            const std::string blob = shapeBlob(frame, b.ring, box);
            // std::to_string keeps six decimals, so the extent is rounded to about a tenth of a
            // metre (116.58412345 becomes 116.584123), while the points in the blob keep full
            // precision. The name is bound, so a quote in it cannot break the statement.
            std::string sql = "INSERT INTO BLD_FACE VALUES(" + std::to_string(fid++) + ",?," + std::to_string(box[0]) +
                              "," + std::to_string(box[1]) + "," + std::to_string(box[2]) + "," +
                              std::to_string(box[3]) + ",'terminal',?," + std::to_string(b.height) + ")";
            sqlite3_stmt* st = nullptr;
            // If this fails st stays null; stepping null returns an error and finalizing it does
            // nothing, so ok is false below.
            sqlite3_prepare_v2(db.db, sql.c_str(), -1, &st, nullptr);
            sqlite3_bind_blob(st, 1, blob.data(), int(blob.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, b.name.c_str(), -1, SQLITE_TRANSIENT);
            const bool ok = sqlite3_step(st) == SQLITE_DONE;
            sqlite3_finalize(st);
            if (!ok) return fail(error, "cannot write BLD_FACE");
        }
        std::vector<Shape> apronShapes;
        for (const auto& a : aprons) apronShapes.push_back({"apron", a.name, a.ring});
        if (!writeShapes(db, frame, "APRON_FACE", apronShapes) || !db.exec("COMMIT"))
            return fail(error, "cannot write APRON_FACE");
        // The base layers' extents are the terminal's, so that the home view stays on it.
        std::vector<Point> all;
        // The outlines are strung together only to get their common box; the joined shape is not
        // stored.
        for (const auto& f : floors) all.insert(all.end(), f.outline.begin(), f.outline.end());
        double box[4];
        (void)shapeBlob(frame, all, box);
        baseLayers.append(layerEntry(3, "BLD_FACE", box, 0));
        baseLayers.append(layerEntry(3, "APRON_FACE", box, 0));
    }
    const Json::Value& tiles = d["tiles"];
    if (tiles.isObject()) {
        // The tile that holds a point of the terminal gives the layer's extent; the
        // set covers a radius of tiles around the one under the centre.
        const int level = tiles["level"].asInt(), radius = tiles["radius"].asInt();
        const Point anchor = pointOf(tiles["anchor"]);
        // The same formula as in writeTiles. The two must agree, or the tiles chosen here would
        // not be the ones around the terminal.
        const double n = std::pow(2.0, level), size = 2 * kR / n;
        // At level 2 a tile is about 10,018,754 m wide, so X = 12,000,000 gives 32,037,508 /
        // 10,018,754, about 3.2, and so column 3.
        auto column = [&](double X) { return int(std::floor((X + kR) / size)); };
        auto row = [&](double Y) { return int(std::floor((kR - Y) / size)); };
        const int cx = column(frame.cx), cy = row(frame.cy);
        // Radius 2 gives 5 by 5 tiles; a missing radius reads as 0 and gives one.
        if (!writeTiles(frame, fs::path(root) / "cache" / "tiles", level, cx - radius, cx + radius, cy - radius,
                        cy + radius, aprons))
            return fail(error, "cannot write the tiles");
        Json::Value t(Json::objectValue);
        t["type"] = 10;
        t["name"] = "ground";
        t["url"] = "cache/tiles";
        t["urltype"] = 2;
        t["tilesize"] = 256;
        t["startlevel"] = level;
        t["endlevel"] = level;
        // The anchor is an offset from the centre, so without one this is the centre's own tile.
        t["startx"] = column(frame.cx + anchor.x);
        t["starty"] = row(frame.cy + anchor.y);
        t["visible"] = true;
        t["minscale"] = 10;
        t["maxscale"] = 60000;
        baseLayers.append(t);
    }

    Json::Value index(Json::objectValue);
    index["dbname"] = dbName;
    index["imagename"] = "poi.png";
    index["imagesize"] = 24;
    index["largeimagename"] = "poi_large.png";
    index["largeimagesize"] = 64;
    index["centerx"] = centre.x;
    index["centery"] = centre.y;
    index["backcolor"] = st["backcolor"];
    index["style"] = st["style"];
    index["layergroup"].append(building);
    if (!baseLayers.empty()) index["layers"] = baseLayers;
    std::string why;
    // Both connections are closed by now, so the plain file is complete. It is removed only once
    // the enciphering has worked, and the index comes last, when the database it names is in
    // place.
    if (!sqlc::encipherFile(plain.string(), (folder / dbName).string(), key, &why)) return fail(error, why);
    fs::remove(plain, ec);
    if (!writeIndex((folder / "index.dat").string(), compact(index))) return fail(error, "cannot write index.dat");
    if (summary) *summary = sum;
    return true;
}

bool writeImageCaches(const std::string& iconFolder, const std::string& root, std::string* error) {
    std::error_code ec;
    std::vector<fs::path> pictures;
    // A folder that cannot be opened sets ec and yields no entries, which the check below reports.
    // The extension is compared exactly, so .PNG is passed over.
    for (const auto& e : fs::directory_iterator(iconFolder, ec))
        if (e.path().extension() == ".png") pictures.push_back(e.path());
    if (ec || pictures.empty()) return fail(error, "no pictures in " + iconFolder);
    std::sort(pictures.begin(), pictures.end());
    for (const auto& png : pictures) {
        cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
        // Cairo returns a surface in an error state rather than null, and that one has to be
        // destroyed too.
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            return fail(error, "cannot read " + png.string());
        }
        const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
        const auto pixels = pixelsOf(surface, 4);
        cairo_surface_destroy(surface);
        const std::string stem = png.stem().string();
        // rfind at position 0 tests for the prefix: poi_a.png goes to cache/poi/poi_a.cache,
        // logo.png to cache/logo.png.cache.
        const fs::path out = stem.rfind("poi_", 0) == 0 ? fs::path(root) / "cache" / "poi" / (stem + ".cache")
                                                        : fs::path(root) / "cache" / (stem + ".png.cache");
        if (!writeImageFile(out, w, h, 4, pixels)) return fail(error, "cannot write " + out.string());
    }
    return true;
}

bool writeZip(const std::string& root, const std::string& zipPath, std::string* error) {
    std::vector<fs::path> files;
    std::error_code ec;
    // The list is finished before the .part file is opened, so an archive placed under root does
    // not pack itself. Folders get no entries of their own.
    for (const auto& e : fs::recursive_directory_iterator(root, ec))
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), root));
    if (ec) return fail(error, "cannot read " + root);
    // Directory order can differ between runs and systems; sorting keeps the order of the entries
    // fixed.
    std::sort(files.begin(), files.end());
    // Written under another name and renamed at the end, so a failed run leaves no half-written
    // archive at zipPath.
    const std::string part = zipPath + ".part";
    zipFile zf = zipOpen(part.c_str(), APPEND_STATUS_CREATE);
    if (!zf) return fail(error, "cannot write " + zipPath);
    zip_fileinfo info{};
    info.tmz_date = {0, 0, 0, 1, 0, 2016};  // a fixed time: rebuilds are byte-identical
    // Zero makes the zip library take the time from tmz_date.
    info.dosDate = 0;
    bool ok = true;
    for (const auto& rel : files) {
        std::string bytes;
        if (!readText((fs::path(root) / rel).string(), bytes)) {
            ok = false;
            break;
        }
        const std::string name = rel.generic_string();
        ok = zipOpenNewFileInZip(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6) == ZIP_OK &&
             zipWriteInFileInZip(zf, bytes.data(), unsigned(bytes.size())) == ZIP_OK && zipCloseFileInZip(zf) == ZIP_OK;
        if (!ok) break;
    }
    // Runs after a failure too: it frees the handle and closes the file, which has to happen
    // before the file is removed or renamed.
    if (zipClose(zf, nullptr) != ZIP_OK) ok = false;
    if (!ok) {
        fs::remove(part, ec);
        return fail(error, "cannot write " + zipPath);
    }
    fs::rename(part, zipPath, ec);
    if (ec) return fail(error, "cannot write " + zipPath);
    return true;
}

}  // namespace mapgen
