#include "mapindoorsdk/engine/LayerRoute.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "mapindoorsdk/engine/Camera.h"
#include "mapindoorsdk/engine/Commands.h"
#include "mapindoorsdk/engine/DataBaseHelper.h"
#include "mapindoorsdk/engine/LineStringCollection.h"
#include "mapindoorsdk/engine/Map.h"
#include "mapindoorsdk/engine/Projection.h"

namespace indoor {

namespace route_layer {

int countOf(DataBaseHelper* db, const std::string& sql, bool* ok) {
    *ok = db->GetTable(sql.c_str());
    if (!*ok) return 0;
    const char* v = db->GetValue(0, 0);
    const int n = v ? int(std::strtol(v, nullptr, 10)) : 0;
    db->FreeTable();
    return n;
}

}  // namespace route_layer

void LayerRoute::Init() {
    collection = std::make_unique<LineStringCollection>(map);
    config = LayerConfig();
    config.SetName("LayerRoute");
    config.SetMaxScale(5000000);
    config.SetMinScale(0.1);
    config.appSetConfigVisible(1);
    extent.minX = extent.maxX = extent.minY = extent.maxY = 0;
    loaded = true;
}

void LayerRoute::UpdateView(const Envelope& viewBox) {
    viewTest(viewBox);
    if (map && map->camera && map->camera->changed && collection) collection->rebuildAll();
}

void LayerRoute::LoadNetwork(int building, int kind) {
    if (building == loadedBuilding) return;
    loadedBuilding = building;
    // Whatever happens below, the last network is not searched again.
    linkStore.clear();
    Routing::clearNetwork();
    char table[32];
    std::snprintf(table, sizeof table, kind == 1 ? "ROADV_LINK_%d" : "ROADP_LINK_%d", building);
    DataBaseHelper* db = GetDataBaseHelper();
    bool ok = false;
    const int twoWay = route_layer::countOf(db, std::string("SELECT COUNT(FID) FROM ") + table + " WHERE ONEWAY='FTTF'", &ok);
    if (!ok) return;
    const int other = route_layer::countOf(db, std::string("SELECT COUNT(FID) FROM ") + table + " WHERE ONEWAY!='FTTF'", &ok);
    if (!ok) return;
    const long long capacity = 2LL * twoWay + other;
    if (capacity <= 0) return;
    if (!db->Select(table, "SHAPE,LENGTH,FNODE_ID,TNODE_ID,FROM_NUM,TO_NUM,LINKP_TYPE,ONEWAY", nullptr)) return;
    linkStore.reserve(std::size_t(capacity));
    // Ids far beyond the link count would only make a huge empty node table.
    const long long maxId = 4 * capacity + 1000;
    std::vector<ShapePoint> shape;
    while (db->Step() && (long long)linkStore.size() < capacity) {
        const void* blob = db->GetBlob(0);
        const int bytes = db->GetBytes(0);
        if (!blob || bytes <= 0) continue;
        std::int32_t parts = 0;
        if (bytes >= 4) std::memcpy(&parts, blob, 4);
        if (parts != 1 || !readShape(blob, std::size_t(bytes), shape) || shape.empty()) continue;
        const long long fnode = db->GetInt(2), tnode = db->GetInt(3);
        if (fnode < 1 || tnode < 1 || fnode > maxId || tnode > maxId) continue;
        RouteLink link;
        link.start = {shape.front().x, shape.front().y, appFindFloorIndex(building, int(db->GetInt(4)))};
        link.end = {shape.back().x, shape.back().y, appFindFloorIndex(building, int(db->GetInt(5)))};
        float cost = float(db->GetDouble(1));
        if (link.start.floor != link.end.floor) cost = 0;
        switch (db->GetInt(6)) {
            case 1:
            case 5:
                cost = 15;
                break;
            case 2:
                cost = 9;
                break;
            case 3:
                cost = 10;
                break;
            default:
                break;
        }
        link.cost = cost;
        link.from = std::int32_t(fnode);
        link.to = std::int32_t(tnode);
        const char* oneway = db->GetText(7);
        const std::string way = oneway ? oneway : "";
        RouteLink reversed = link;
        std::swap(reversed.from, reversed.to);
        std::swap(reversed.start, reversed.end);
        if (way == "TF") {
            linkStore.push_back(reversed);
        } else {
            linkStore.push_back(link);
            if (way == "FTTF" && (long long)linkStore.size() < capacity) linkStore.push_back(reversed);
        }
    }
    db->Finalize();
    if (!routing) routing = std::make_unique<Routing>();
    routing->LoadLinks(linkStore.data(), int(linkStore.size()));
}

unsigned LayerRoute::SearchRoute(int fromFloor, int toFloor, void* result, double fromLon, double fromLat,
                                 double toLon, double toLat) {
    // The network is the process's, whichever layer loaded it.
    if (!routing) routing = std::make_unique<Routing>();
    routePoints = routing->FindRoute({fromLon, fromLat, fromFloor}, {toLon, toLat, toFloor});
    if (auto* out = static_cast<std::vector<RoutePoint>*>(result); out && out != &routePoints) *out = routePoints;
    if (routePoints.empty()) ClearRoute();
    return unsigned(routePoints.size());
}

void LayerRoute::ShowRouteOnFloor(int floor) {
    shownFloor = floor;
    if (routePoints.empty() || !collection) return;
    collection->deleteAll();
    auto* line = new LineString();
    for (const auto& p : routePoints) {
        if (p.floor != floor) continue;
        const Point2d l = lonLatToLocal(p.longitude, p.latitude);
        line->addPoint({double(float(l.x)), double(float(l.y)), 0});
    }
    line->color = {1, 0, 0, 1};
    line->lineColor = {1, 0, 0, 1};
    line->lineWidth = 3.0f;
    line->lineStyle = 1;
    if (line->points.size() < 2) {
        delete line;
    } else {
        collection->add(line);
    }
    appRefresh(0);
    markRenderDirty();
}

void LayerRoute::ClearRoute() {
    routePoints.clear();
    if (collection && collection->size()) collection->deleteAll();
}

void LayerRoute::ReleaseRoute() {
    routing.reset();
    linkStore.clear();
}

}  // namespace indoor
