#include "mapindoorsdk/engine/LayerFeature.h"

#include <json/reader.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "mapindoorsdk/engine/BuildingCollection.h"
#include "mapindoorsdk/engine/Camera.h"
#include "mapindoorsdk/engine/DataBaseHelper.h"
#include "mapindoorsdk/engine/Dictionary.h"
#include "mapindoorsdk/engine/LayerTMS.h"
#include "mapindoorsdk/engine/Map.h"
#include "mapindoorsdk/engine/PointCollection.h"
#include "mapindoorsdk/engine/PolygonCollection.h"
#include "mapindoorsdk/engine/Projection.h"
#include "ns/Log.h"

namespace indoor {

namespace feature_detail {

std::int32_t le32(const std::uint8_t* p) {
    return std::int32_t(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                        (std::uint32_t(p[3]) << 24));
}

double readDouble(const std::uint8_t* p) {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

double toReal(const char* s) { return s ? std::strtod(s, nullptr) : 0; }
std::string toText(const char* s) { return s ? s : ""; }

bool sameStep(double a, double b) { return std::floor(a * 1e8) == std::floor(b * 1e8); }

// Condition texts are held to what fits the 1,024-byte statement buffers.
constexpr std::size_t kMaxCondition = 1023;

}  // namespace feature_detail

using namespace feature_detail;

bool readShape(const void* blob, std::size_t size, std::vector<ShapePoint>& out) {
    out.clear();
    const auto* p = static_cast<const std::uint8_t*>(blob);
    if (!p || size < 8) return false;
    const std::int64_t parts = le32(p);
    if (parts < 1 || std::uint64_t(parts) > (size - 4) / 4) return false;
    const std::int64_t count = le32(p + 4);
    if (count < 0) return false;
    const std::uint64_t start = 4 * std::uint64_t(parts + 1);
    if (start > size || std::uint64_t(count) > (size - start) / 16) return false;
    out.reserve(std::size_t(count));
    for (std::int64_t i = 0; i < count; ++i) {
        const std::uint8_t* q = p + start + 16 * std::uint64_t(i);
        out.push_back({readDouble(q), readDouble(q + 8)});
    }
    return true;
}

LayerFeature::LayerFeature(Map* m, const Json::Value& entry) : LayerBase(m, entry) {}
LayerFeature::LayerFeature(Map* m) : LayerBase(m) {}

void LayerFeature::UpdateView(const Envelope& viewBox) {
    viewTest(viewBox);
    if (!collection && !loaded) Load(nullptr);
}

void LayerFeature::Load(const char* styleText) {
    const unsigned showType = GetShowType();
    if (collection) {
        collection->deleteAll();
    } else {
        switch (showType) {
            case 1:
            case 5:
                collection = std::make_unique<PointCollection>(map);
                break;
            case 2:
                collection = std::make_unique<LineStringCollection>(map);
                break;
            case 3:
                collection = std::make_unique<PolygonCollection>(map);
                break;
            case 6:
                collection = std::make_unique<BuildingCollection>(map);
                break;
            default:
                break;
        }
    }
    selectedIndex = -1;
    ns::logDebug("layername:%s\n", layerName.c_str());
    const std::string field = config::text(config.value, "field");
    const float height = float(config::real(config.value, "height"));
    const auto newline = std::uint8_t(config.GetNewLine());
    const std::string showField = config::text(config.value, "showfield");
    const bool fillText = config::boolean(config.value, "filltext");

    std::unique_ptr<StyleArrayConfig> temporary;
    StyleArrayConfig* styles = nullptr;
    if (styleText) {
        Json::Value parsed;
        config::parse(styleText, parsed);
        temporary = std::make_unique<StyleArrayConfig>(config::get(parsed, "style"));
        styles = temporary.get();
    } else {
        styles = config.GetStyleArray();
    }

    DataBaseHelper* db = GetDataBaseHelper();
    Camera* cam = map ? map->camera.get() : nullptr;
    const float centerZ = cam && cam->center ? cam->center->z : 0;
    std::string usedValues;
    for (int i = 0; collection && i < styles->count; ++i) {
        StyleConfig* style = styles->GetItem(i);
        const Json::Value& sv = style->value;
        const std::string values = config::text(sv, "values");
        const std::string textType = config::text(sv, "texttype");
        const bool like = textType == "like";
        std::string condition;
        bool hasCondition = false;
        if (!values.empty()) {
            if (!usedValues.empty()) usedValues += ",";
            if (like) {
                if (values[0] == '\'') {
                    usedValues += values;
                    condition = " " + field + " like " + values;
                } else {
                    usedValues += "'" + values + "%'";
                    condition = " " + field + " like '" + values + "%'";
                }
            } else {
                usedValues += values;
                condition = " " + field + " IN(" + values + ")";
            }
            hasCondition = true;
        } else if (!usedValues.empty()) {
            if (like) {
                condition = " FID NOT IN(SELECT FID FROM " + layerName + " WHERE ";
                std::size_t start = 0;
                bool first = true;
                while (start <= usedValues.size()) {
                    std::size_t comma = usedValues.find(',', start);
                    if (comma == std::string::npos) comma = usedValues.size();
                    if (!first) condition += " OR ";
                    condition += field + " LIKE " + usedValues.substr(start, comma - start);
                    first = false;
                    start = comma + 1;
                }
                condition += ")";
            } else {
                condition = " " + field + " NOT IN(" + usedValues + ")";
            }
            hasCondition = true;
        }
        // A condition too long for its buffer selects nothing rather than a cut text.
        if (condition.size() > kMaxCondition) continue;

        const Vec4f lineColor = style->GetLineColor();
        if (collection->getType() == 1) {
            std::string sql = "SELECT X,Y,FID";
            if (!showField.empty()) sql += "," + showField;
            if (hasCondition) sql += "," + field;
            sql += " FROM " + layerName;
            if (hasCondition) sql += " WHERE " + condition;
            if (!db->GetTable(sql.c_str())) continue;
            const Vec4f fontColor = style->GetFontColor();
            const int columns = db->GetColumnCount();
            for (int r = 0; r < db->GetRowCount(); ++r) {
                auto* label = new ImageLabel();
                label->color = {0, 0, 0, 1};
                const double x = toReal(db->GetValue(r, 0)), y = toReal(db->GetValue(r, 1));
                label->id = std::uint32_t(std::strtoll(toText(db->GetValue(r, 2)).c_str(), nullptr, 10));
                label->name = field == "FID" ? toText(db->GetValue(r, 2)) : toText(db->GetValue(r, columns - 1));
                const Point2d local = lonLatToLocal(x, y);
                label->position = {float(local.x), float(local.y), height + centerZ};
                label->newlineChar = newline;
                label->kind = style->GetIconType();
                label->imageName = style->GetIconName();
                label->size = label->width = label->height = float(config::real(sv, "iconsize"));
                label->imageVisible = config::boolean(sv, "iconvisible");
                label->onGround = config::boolean(sv, "onground");
                label->halign = config::intValue(sv, "halign");
                label->valign = config::intValue(sv, "valign");
                label->text = showField.empty() ? std::string() : toText(db->GetValue(r, 3));
                label->color = fontColor;
                label->fontSize = float(config::real(sv, "fontsize"));
                collection->add(label);
                if (collection->size() == 0 || collection->items.back() != label) delete label;
            }
            continue;
        }

        const std::string textField = config::text(sv, "textfield");
        const std::string textValues = config::text(sv, "textvalues");
        std::string columns = "SHAPE,FID";
        if (showType == 6) columns += "," + showField;
        if (!textField.empty()) columns += "," + field + "," + textField;
        if (!db->Select(layerName.c_str(), columns.c_str(), hasCondition ? condition.c_str() : nullptr)) continue;
        const Vec4f color = style->GetColor();
        const float lineWidth = float(config::intValue(sv, "linewidth"));
        const int fieldColumn = showType == 6 ? 3 : 2;
        std::vector<ShapePoint> shape;
        while (db->Step()) {
            const void* blob = db->GetBlob(0);
            const int bytes = db->GetBytes(0);
            if (!blob || !readShape(blob, std::size_t(bytes), shape)) continue;
            LineString* object = nullptr;
            if (showType == 6) {
                auto* b = new Building();
                b->buildingHeight = db->GetDouble(2);
                object = b;
            } else if (showType == 3) {
                object = new Polygon();
            } else {
                object = new LineString();
            }
            object->id = std::uint32_t(db->GetInt(1));
            if (field == "FID")
                object->name = toText(db->GetText(1));
            else if (!field.empty() && !textField.empty())
                object->name = toText(db->GetText(fieldColumn));
            std::size_t kept = 0;
            ShapePoint first{}, previous{};
            for (const auto& p : shape) {
                if (kept > 0 && ((sameStep(p.x, previous.x) && sameStep(p.y, previous.y)) ||
                                 (sameStep(p.x, first.x) && sameStep(p.y, first.y))))
                    continue;
                if (kept == 0) first = p;
                previous = p;
                ++kept;
                const Point2d local = lonLatToLocal(p.x, p.y);
                object->addPoint({local.x, local.y, double(height) + centerZ});
            }
            object->color = color;
            object->lineColor = lineColor;
            object->lineWidth = lineWidth;
            const Envelope box = object->envelope;
            if (!textField.empty() && !textValues.empty()) {
                const std::string value = toText(db->GetText(fieldColumn));
                if (textValues == "all" || value.compare(0, textValues.size(), textValues) == 0) {
                    auto* label = new ImageLabel();
                    label->id = object->id;
                    label->imageVisible = true;
                    label->onGround = false;
                    label->halign = 2;
                    label->valign = 2;
                    label->newlineChar = newline;
                    label->fillText = fillText;
                    label->text = toText(db->GetText(showType == 6 ? 4 : 3));
                    label->color = {0, 0, 0, 1};
                    label->fontSize = 30;
                    float z = height;
                    if (showType == 6) z += float(static_cast<Building*>(object)->buildingHeight + 1.0);
                    double cy = (box.minY + box.maxY) / 2;
                    const double cx = (box.minX + box.maxX) / 2;
                    if (showType == 3 && !object->contains(cx, cy)) cy = box.minY + 0.25 * (box.maxY - box.minY);
                    label->position = {float(cx), float(cy), z};
                    label->areaBox = {box.minX, box.maxX, box.minY, box.maxY, 0, 0};
                    object->label = label;
                }
            }
            if (config::boolean(config.value, "shadow")) {
                if (auto* lines = dynamic_cast<LineStringCollection*>(collection.get())) {
                    lines->shadowEnabled = true;
                    lines->shadowX = float(config::real(config.value, "shadowx"));
                    lines->shadowY = float(config::real(config.value, "shadowy"));
                }
            }
            const bool keep = (kept > 1 && showType == 2) || kept >= 3;
            const int before = collection->size();
            if (keep) collection->add(object);
            // A label no label collection took (the feature has no outline) is not drawn.
            auto* lines = dynamic_cast<LineStringCollection*>(collection.get());
            const bool labelTaken = object->label && lines && lines->labels && !lines->labels->items.empty() &&
                                    lines->labels->items.back() == object->label;
            if (object->label && !labelTaken) {
                delete object->label;
                object->label = nullptr;
            }
            if (collection->size() == before) delete object;
        }
        db->Finalize();
    }
    if (collection && collection->getType() == 1) {
        Dictionary::getDictionary()->markChanged();
        ns::logDebug("Dictionary init\n");
    }
    loaded = true;
    if (temporary) ns::logDebug("delete styleArray\n");
    ns::logDebug("end Layer :%s\n", layerName.c_str());
}

Object* LayerFeature::HitTest(double x, double y) {
    if (!collection || !map || !map->camera) return nullptr;
    char sql[1024];
    int n;
    if (collection->getType() == 1) {
        const double r = 64.0 * map->camera->getResolution();
        const Point2d lo = localToLonLat(x - r, y - r), hi = localToLonLat(x + r, y + r);
        n = std::snprintf(sql, sizeof sql,
                          "SELECT FID FROM %s WHERE X>%0.9f AND X<%0.9f AND Y>%0.9f AND Y<%0.9f ORDER BY "
                          "(X-(%0.9f+%0.9f)/2.0)*(X-(%0.9f+%0.9f)/2.0)+(Y-(%0.9f+%0.9f)/2.0)*(Y-(%0.9f+%0.9f)/2.0)",
                          layerName.c_str(), lo.x, hi.x, lo.y, hi.y, lo.x, hi.x, lo.x, hi.x, lo.y, hi.y, lo.y, hi.y);
    } else {
        const Point2d ll = localToLonLat(x, y);
        const std::string field = config::text(config.value, "field");
        n = std::snprintf(sql, sizeof sql,
                          "SELECT FID FROM %s WHERE %s NOT IN('9997','') AND %0.9f>MINX AND %0.9f<MAXX AND "
                          "%0.9f>MINY AND %0.9f<MAXY ORDER BY (%0.9f-(MINX+MAXX)/2)*(%0.9f-(MINX+MAXX)/2)+"
                          "(%0.9f-(MINY+MAXY)/2)*(%0.9f-(MINY+MAXY)/2)",
                          layerName.c_str(), field.c_str(), ll.x, ll.x, ll.y, ll.y, ll.x, ll.x, ll.y, ll.y);
    }
    ClearSelection();
    if (n < 0 || n >= int(sizeof sql)) return nullptr;
    DataBaseHelper* db = GetDataBaseHelper();
    if (!db->GetTable(sql)) return nullptr;
    for (int r = 0; r < db->GetRowCount(); ++r) {
        const char* fid = db->GetValue(r, 0);
        if (!fid) continue;
        const int index = collection->indexOfId(std::uint32_t(std::strtoll(fid, nullptr, 10)));
        if (index < 0) continue;
        Object* o = collection->items[std::size_t(index)];
        const int type = o->getType();
        const bool taken = type == 1 || type == 0 || static_cast<LineString*>(o)->contains(x, y);
        if (!taken) continue;
        savedColor = o->color;
        o->color = highlightColor;
        selectedIndex = index;
        collection->rebuildItem(index);
        return o;
    }
    return nullptr;
}

void LayerFeature::ClearSelection() {
    if (selectedIndex < 0) return;
    if (collection && selectedIndex < collection->size()) {
        collection->items[std::size_t(selectedIndex)]->color = savedColor;
        collection->rebuildItem(selectedIndex);
    }
    selectedIndex = -1;
}

Object* LayerFeature::GetObjectByFID(std::int32_t fid) {
    if (!collection) return nullptr;
    const int index = collection->indexOfId(std::uint32_t(fid));
    return index >= 0 ? collection->items[std::size_t(index)] : nullptr;
}

void LayerFeature::SetObject(Object* object) {
    std::unique_ptr<Object> owned(object);
    if (!object) return;
    object->modified = true;
    StyleArrayConfig* styles = config.GetStyleArray();
    std::string text;
    const int type = object->getType();
    if (collection && collection->getType() == 1) {
        if (type != 0 && type != 1) return;
        text = static_cast<Label*>(object)->text;
    } else {
        if (type < 2) return;
        auto* line = static_cast<LineString*>(object);
        if (!line->label) return;
        text = line->label->text;
    }
    if (styles->count < 1) return;
    const std::string column = config::text(styles->GetItem(0)->value, "textfield");
    if (column.empty()) return;
    char sql[1024];
    const int n = std::snprintf(sql, sizeof sql, "UPDATE %s SET %s=? WHERE FID=%u", layerName.c_str(), column.c_str(),
                                unsigned(object->id));
    if (n < 0 || n >= int(sizeof sql)) return;
    if (!GetDataBaseHelper()->ExecText(sql, text)) return;
    if (collection) {
        const int index = collection->indexOfId(object->id);
        if (index >= 0) collection->rebuildItem(index);
    }
}

void LayerPoint::UpdateView(const Envelope& viewBox) {
    LayerFeature::UpdateView(viewBox);
    if (!shown || !collection || !collection->isKind("PointCollection") || !map || !map->camera) return;
    auto* points = static_cast<PointCollection*>(collection.get());
    Camera& cam = *map->camera;
    if (cam.changed) points->rebuildAll();
    const float eyeHeight = cam.eye ? cam.eye->z : 0;
    if (eyeHeight == lastEyeHeight) return;
    lastEyeHeight = eyeHeight;
    const float res = cam.getResolution();
    const auto& items = points->items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* label = static_cast<Label*>(items[i]);
        const Vec3f& p = label->position;
        bool show = p.x >= viewBox.minX && p.x <= viewBox.maxX && p.y >= viewBox.minY && p.y <= viewBox.maxY;
        if (show) {
            const float limit = res * label->fontSize * float(label->glyphCount != 0 ? label->glyphCount + 1 : 2);
            for (std::size_t j = 0; j < i; ++j) {
                if (!items[j]->visible) continue;
                const Vec3f& q = items[j]->position;
                const float d =
                    std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z));
                if (d < limit) {
                    show = false;
                    break;
                }
            }
        }
        label->setVisible(show);
        points->refreshItem(int(i));
    }
}

void LayerPoint::Draw() {
    if (!loaded || !collection) return;
    if (!collection->isInitialised()) collection->initialise(map);
    if (!collection->isKind("PointCollection")) return LayerBase::Draw();
    auto* points = static_cast<PointCollection*>(collection.get());
    points->drawIcons();
    points->draw();
}

void LayerLineString::UpdateView(const Envelope& viewBox) {
    LayerFeature::UpdateView(viewBox);
    if (collection) collection->rebuildAll();
}

void LayerPolygon::UpdateView(const Envelope& viewBox) {
    LayerFeature::UpdateView(viewBox);
    if (collection) collection->rebuildAll();
}

void LayerPolygon::Draw() {
    if (!loaded || !collection) return;
    if (!collection->isInitialised()) collection->initialise(map);
    collection->drawExtra();
    collection->draw();
}

void LayerPolygon::DrawLabels() {
    if (!loaded || !collection || !collection->isKind("PolygonCollection")) return;
    static_cast<PolygonCollection*>(collection.get())->drawLabels();
}

std::unique_ptr<LayerBase> CreateLayer(Map* map, const Json::Value& entry) {
    switch (config::uintValue(entry, "type")) {
        case 0:
            return std::make_unique<LayerFeatureStyle>(map, entry);
        case 1:
            return std::make_unique<LayerPoint>(map, entry);
        case 2:
            return std::make_unique<LayerLineString>(map, entry);
        case 3:
            return std::make_unique<LayerPolygon>(map, entry);
        case 10:
            return std::make_unique<LayerTMS>(map, entry);
        default:
            return nullptr;
    }
}

}  // namespace indoor
