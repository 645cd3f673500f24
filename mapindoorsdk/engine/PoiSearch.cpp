// POI search: counts and pages of a point table as JSON text.
#include <cstdio>
#include <string>
#include <vector>

#include "mapindoorsdk/engine/DataBaseHelper.h"
#include "mapindoorsdk/engine/LayerFeature.h"

namespace indoor {

namespace poi_search {

constexpr std::size_t kMaxStatement = 1023;

// A LIKE pattern as an SQL literal: every single quote doubled, so a key
// never leaves its string; % and _ keep their LIKE meaning.
std::string literal(const std::string& pattern) {
    std::string out = "'";
    for (char c : pattern) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

std::string number(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%0.9f", v);
    return b;
}

std::string squaredDistance(double x, double y) {
    const std::string sx = number(x), sy = number(y);
    return "(X-" + sx + ")*(X-" + sx + ")+(Y-" + sy + ")*(Y-" + sy + ")";
}

struct Query {
    std::vector<std::string> tests;
    bool circle = false;
    double x = 0, y = 0;
};

Query queryOf(const char* nameKey, const char* typeCode, double x, double y, double radius) {
    Query q;
    if (nameKey) {
        std::string contains = "%";
        contains += nameKey;
        contains += '%';
        q.tests.push_back("POI_NAME LIKE " + literal(contains));
    }
    if (typeCode) q.tests.push_back("POI_TYPE LIKE " + literal(std::string(typeCode) + "%"));
    q.circle = x != 0 || y != 0 || radius != 0;
    if (q.circle) {
        const std::string r = number(radius / 111000);
        q.tests.push_back(squaredDistance(x, y) + "<" + r + "*" + r);
        q.x = x;
        q.y = y;
    }
    return q;
}

std::string where(const Query& q) {
    std::string s;
    for (const auto& t : q.tests) s += (s.empty() ? " WHERE " : " AND ") + t;
    return s;
}

void appendString(std::string& out, const char* v) {
    out += '"';
    for (const char* p = v; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"') out += "\\\"";
        else if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20) {
            char b[8];
            std::snprintf(b, sizeof b, "\\u%04x", c);
            out += b;
        } else out += char(c);
    }
    out += '"';
}

void appendMember(std::string& out, const char* name, const char* value, bool isString) {
    if (out.back() != '{') out += ',';
    out += '"';
    out += name;
    out += "\" : ";
    if (!value) out += "null";
    else if (isString) appendString(out, value);
    else out += value;
}

}  // namespace poi_search

using namespace poi_search;

int PoiSearchCount(const LayerBase& layer, const char* nameKey, const char* typeCode, double x, double y,
                   double radius) {
    if (layer.GetType() != 1) return 0;
    const Query q = queryOf(nameKey, typeCode, x, y, radius);
    const std::string sql = "SELECT COUNT(POI_NAME) FROM " + layer.layerName + where(q);
    if (sql.size() > kMaxStatement) return 0;
    DataBaseHelper* db = GetDataBaseHelper();
    if (!db->GetTable(sql.c_str())) return 0;
    const char* v = db->GetValue(0, 0);
    const int count = v ? int(std::strtol(v, nullptr, 10)) : 0;
    db->FreeTable();
    return count;
}

void PoiSearch(const LayerBase& layer, const char* nameKey, const char* typeCode, int start, int end,
               std::string& result, double x, double y, double radius) {
    if (layer.GetType() != 1) return;
    // A count below 1 would read as "no limit": the whole table in one text.
    const long long count = (long long)end - start + 1;
    if (count < 1) {
        result += "[]";
        return;
    }
    const Query q = queryOf(nameKey, typeCode, x, y, radius);
    const std::string distance = q.circle ? squaredDistance(q.x, q.y) : std::string();
    std::string sql = "SELECT FID,POI_TYPE,POI_NAME,X,Y";
    if (q.circle) sql.append(",").append(distance).append(" AS Distance");
    sql.append(" FROM ").append(layer.layerName).append(where(q));
    if (q.circle) sql.append(" ORDER BY ").append(distance);
    sql.append(" LIMIT ").append(std::to_string(start < 0 ? 0 : start)).append(",").append(std::to_string(count));
    if (sql.size() > kMaxStatement) return;
    DataBaseHelper* db = GetDataBaseHelper();
    if (!db->GetTable(sql.c_str())) return;
    std::string text = "[";
    for (int r = 0; r < db->GetRowCount(); ++r) {
        if (r) text += ',';
        text += '{';
        appendMember(text, "fid", db->GetValue(r, 0), false);
        appendMember(text, "type", db->GetValue(r, 1), true);
        appendMember(text, "name", db->GetValue(r, 2), true);
        if (q.circle) appendMember(text, "distance", db->GetValue(r, 5), false);
        appendMember(text, "x", db->GetValue(r, 3), false);
        appendMember(text, "y", db->GetValue(r, 4), false);
        text += '}';
    }
    text += ']';
    db->FreeTable();
    result += text;
}

}  // namespace indoor
