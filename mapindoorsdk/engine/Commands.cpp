#include "mapindoorsdk/engine/Commands.h"

#include <GLES3/gl3.h>
#include <json/reader.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>

#include "mapindoorsdk/engine/Camera.h"
#include "mapindoorsdk/engine/CompassOverlay.h"
#include "mapindoorsdk/engine/DataBaseHelper.h"
#include "mapindoorsdk/engine/Dictionary.h"
#include "mapindoorsdk/engine/EngineSupport.h"
#include "mapindoorsdk/engine/IndexFile.h"
#include "mapindoorsdk/engine/LayerOverObject.h"
#include "mapindoorsdk/engine/LayerRoute.h"
#include "mapindoorsdk/engine/Layers.h"
#include "mapindoorsdk/engine/Map.h"
#include "mapindoorsdk/engine/Projection.h"
#include "mapindoorsdk/engine/StyleConfig.h"
#include "ns/Log.h"
#include "ns/Singleton.h"

namespace indoor {

namespace commands_detail {

struct Globals {
    std::unique_ptr<Map> map;
    std::string mapFolder, dataRoot;
    Json::Value configuration;
    float backColor[4] = {1, 1, 1, 1};
    int screenWidth = 0, screenHeight = 0;
    TextImageCallback render;
    TextSizeCallback measure;
    FloorChangeCallback floorChanged;
    int nextBuilding = 0;
    std::string imageName, largeImageName;
    int imageSize = 0, largeImageSize = 0;
};

void resetEngine();

// Kept to the end of the process: the map's teardown must not run after
// the statics it reaches (the label registry, GL) are gone.
Globals& g() {
    static Globals* globals = new Globals();
    static const bool registered = (ns::registerSingletonReset([] { resetEngine(); }), true);
    (void)registered;
    return *globals;
}

std::atomic<bool> dirty{true};

// The path less one component: cut at the last "\" or else the last "/",
// unless that separator is the first character.
std::string parent(const std::string& p) {
    std::size_t cut = p.rfind('\\');
    if (cut == std::string::npos) cut = p.rfind('/');
    if (cut == std::string::npos || cut == 0) return p;
    return p.substr(0, cut);
}

LayerGroup* building(int b) {
    Map* m = g().map.get();
    if (!m || !m->layerGroups || b < 0 || std::size_t(b) >= m->layerGroups->items.size()) return nullptr;
    return m->layerGroups->items[std::size_t(b)].get();
}

LayerGroup* floorOf(int b, int f) {
    LayerGroup* bg = building(b);
    if (!bg || !bg->subgroups || f < 0 || std::size_t(f) >= bg->subgroups->items.size()) return nullptr;
    return bg->subgroups->items[std::size_t(f)].get();
}

LayerBase* floorLayer(int b, int f, int l) {
    LayerGroup* fg = floorOf(b, f);
    if (!fg || !fg->layers || l < 0 || std::size_t(l) >= fg->layers->items.size()) return nullptr;
    return fg->layers->items[std::size_t(l)].get();
}

LayerBase* baseLayer(int n) {
    Map* m = g().map.get();
    if (!m || !m->baseLayers || n < 0 || std::size_t(n) >= m->baseLayers->items.size()) return nullptr;
    return m->baseLayers->items[std::size_t(n)].get();
}

Camera* camera() {
    Map* m = g().map.get();
    return m && m->camera && m->camera->eye ? m->camera.get() : nullptr;
}

// The local ground point under a pixel.
bool groundPoint(float x, float y, double* gx, double* gy) {
    Camera* c = camera();
    if (!c) return false;
    const Vec2f o = c->screenToOffset(int(x), int(y));
    *gx = double(o.x) + c->center->x;
    *gy = double(o.y) + c->center->y;
    return true;
}

}  // namespace commands_detail

using namespace commands_detail;

void commands_detail::resetEngine() {
    appRelease();
    g() = Globals{};
    dirty.store(true);
}

Map* appCurrentMap() { return g().map.get(); }

bool appNeedsRender() { return dirty.load(); }
void markRenderDirty() { dirty.store(true); }

void appGetBackColor(float rgba[4]) { std::memcpy(rgba, g().backColor, sizeof g().backColor); }

void appSetDatabaseKey(const std::string& key) { DataBaseHelper::SetKey(key); }

void appLoadData(const std::string& path) {
    auto& G = g();
    markRenderDirty();
    G.mapFolder = path;
    G.dataRoot = parent(parent(parent(path)));
    std::string dbPath;
    Json::Value configuration;
    std::string text;
    if (readIndexFile(path + "/index.dat", text)) {
        if (config::parse(text, configuration) && configuration.isObject()) {
            G.configuration = configuration;
            DataBaseHelper* db = GetDataBaseHelper();
            dbPath = path + "/" + config::text(configuration, "dbname");
            G.imageName = config::text(configuration, "imagename");
            G.imageSize = config::intValue(configuration, "imagesize");
            G.largeImageName = config::text(configuration, "largeimagename");
            G.largeImageSize = config::intValue(configuration, "largeimagesize");
            setProjectionOrigin(config::real(configuration, "centerx"), config::real(configuration, "centery"));
            if (!db->Open(dbPath)) {
                db->Close();
            } else if (!G.map) {
                G.map =
                    std::make_unique<Map>(config::get(configuration, "layergroup"),
                                          config::get(configuration, "layers"), config::get(configuration, "style"));
                G.map->Init(G.screenWidth, G.screenHeight);
                const Vec4f back = ParseColor(config::text(configuration, "backcolor"));
                G.backColor[0] = back.x;
                G.backColor[1] = back.y;
                G.backColor[2] = back.z;
                G.backColor[3] = back.w;
            }
        }
    }
    ns::logDebug("Path End:%s\n", dbPath.c_str());
}

void appSetScreenSize(int width, int height) {
    g().screenWidth = width;
    g().screenHeight = height;
}

void appInit(int width, int height) {
    ns::logDebug("appInit\n");
    Dictionary::getDictionary()->upload();
    appResize(width, height);
    appRefresh(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(g().backColor[0], g().backColor[1], g().backColor[2], g().backColor[3]);
    markRenderDirty();
}

void appResize(int width, int height) {
    ns::logDebug("appResize\n");
    appSetScreenSize(width, height);
    markRenderDirty();
    Map* m = g().map.get();
    if (!m) return;
    if (!m->camera) {
        m->Update(1);
        return;
    }
    // Another size is another resolution: the view box and every label are
    // built again for it.
    m->camera->resize(width, height);
    m->viewRecompute(1);
    m->camera->changed = true;
    m->Update(1);
    m->camera->changed = false;
    m->viewRecomputed = 0;
}

void appRefresh(int flag) {
    Map* m = g().map.get();
    if (!m || !m->camera || !m->camera->changed) return;
    m->Update(flag);
    m->camera->changed = false;
    m->viewRecomputed = 0;
    markRenderDirty();
}

void appRender(bool drawMap) {
    dirty.store(false);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(g().backColor[0], g().backColor[1], g().backColor[2], g().backColor[3]);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (Dictionary::exists() && Dictionary::getDictionary()->isChanged()) {
        Dictionary::getDictionary()->upload();
        Dictionary::getDictionary()->setChanged(false);
    }
    if (drawMap && g().map) {
        g().map->settleLabels();
        g().map->Draw();
    }
    glDisable(GL_BLEND);
}

void appRelease() {
    markRenderDirty();
    g().map.reset();
    ReleaseDataBaseHelper();
    Dictionary::release();
}

void appCommand(int code) {
    Map* m = g().map.get();
    Camera* c = camera();
    if (!m || !c) return;
    markRenderDirty();
    switch (code) {
        case 1:
            c->frameBounds(m->homeEnvelope.minX, m->homeEnvelope.minY, m->homeEnvelope.maxX, m->homeEnvelope.maxY, 0);
            m->viewRecompute(1);
            break;
        case 2:
            c->zoomBy(m->zoomStep);
            m->viewRecompute(1);
            break;
        case 3:
            c->zoomBy(1 / m->zoomStep);
            m->viewRecompute(1);
            break;
        case 8:
            // A plain ten-degree step.
            c->rotateBy(0.17453292519943295f);
            m->viewRecompute(1);
            break;
        case 16: {
            const int count = appGetBuildingCount();
            if (count == 0) break;
            if (g().nextBuilding >= count) g().nextBuilding = 0;
            c->setPitch(0);
            const Envelope& e = building(g().nextBuilding)->envelope;
            c->fitBounds(e.minX, e.minY, e.maxX, e.maxY);
            m->viewRecompute(1);
            g().nextBuilding = (g().nextBuilding + 1) % count;
            break;
        }
        default:
            break;
    }
}

int appPanEvent(int action, float x, float y) {
    Map* m = g().map.get();
    Camera* c = camera();
    if (!m || !c) return 0;
    markRenderDirty();
    switch (action) {
        case 1:
            m->viewRecompute(1);
            m->dragActive = 0;
            break;
        case 2: {
            double gx = 0, gy = 0;
            groundPoint(x, y, &gx, &gy);
            const Vec3f ground{float(gx), float(gy), 0};
            if (m->dragActive == 0) {
                m->dragActive = 1;
                m->dragStart = ground;
            } else {
                c->moveBy({m->dragStart.x - ground.x, m->dragStart.y - ground.y, m->dragStart.z - ground.z});
                m->dragStart = ground;
            }
            break;
        }
        case 16:
            c->zoomBy(m->zoomStep);
            m->viewRecompute(1);
            break;
        case 22:
            if (m->lastRotateX >= 0 && m->lastRotateY >= 0) {
                float dx = x - float(m->lastRotateX);
                if (y > float(c->height) / 2) dx = -dx;
                const float dy = y - float(m->lastRotateY);
                c->turnAndTilt(dx, dy);
                m->viewRecompute(1);
            }
            m->lastRotateX = int(x);
            m->lastRotateY = int(y);
            break;
        default:
            break;
    }
    return 0;
}

void appMove(float x1, float y1, float x2, float y2) {
    Map* m = g().map.get();
    Camera* c = camera();
    if (!m || !c) return;
    const Vec2f a = c->screenToOffset(int(x1), int(y1));
    const Vec2f b = c->screenToOffset(int(x2), int(y2));
    m->dragStart = {a.x, a.y, 0};
    m->dragCurrent = {b.x, b.y, 0};
    const Vec3f d{a.x - b.x, a.y - b.y, 0};
    if (m->limitToExtent) {
        const double nx = double(c->center->x) + d.x, ny = double(c->center->y) + d.y;
        if (nx < m->envelope.minX || nx > m->envelope.maxX || ny < m->envelope.minY || ny > m->envelope.maxY) return;
    }
    EngineLockGuard lock(engineLock());
    c->moveBy(d);
    markRenderDirty();
}

void appSetZoomScale(float s) {
    Map* m = g().map.get();
    Camera* c = camera();
    if (!m || !c) return;
    if (m->limitToExtent && double(c->getDistance()) * s > m->envelope.maxZ) return;
    EngineLockGuard lock(engineLock());
    c->zoomBy(s);
    markRenderDirty();
}

void appSetZoomBBox(double x1, double y1, double x2, double y2) {
    Camera* c = camera();
    if (!c) return;
    const Point2d a = mercatorToLocal(x1, y1), b = mercatorToLocal(x2, y2);
    EngineLockGuard lock(engineLock());
    c->fitBounds(a.x, a.y, b.x, b.y);
    markRenderDirty();
}

float appGetMinZoomDistance() { return 25; }
float appGetMaxZoomDistance() {
    Camera* c = camera();
    return c ? float(std::min(60112524.0, c->maxZoomOut)) : 60112524;
}

float appGetZoomDistance() { return camera() ? camera()->getDistance() : 0; }

void appSetZoomDistance(float metres) {
    Camera* c = camera();
    if (!c) return;
    EngineLockGuard lock(engineLock());
    c->zoomToDistance(metres);
    markRenderDirty();
}

double appGetCenter() { return camera() ? localToMercator(camera()->center->x, camera()->center->y).x : 0; }
double appGetCenterY() { return camera() ? localToMercator(camera()->center->x, camera()->center->y).y : 0; }

void appSetCenter(double x, double y) {
    Camera* c = camera();
    if (!c) return;
    const Point2d l = mercatorToLocal(x, y);
    EngineLockGuard lock(engineLock());
    c->moveTo(float(l.x), float(l.y));
    markRenderDirty();
}

double appGetRotateAngle() { return camera() ? camera()->getRotation() : 0; }

void appSetRotateAngle(double radians) {
    Camera* c = camera();
    if (!c) return;
    EngineLockGuard lock(engineLock());
    c->rotateBy(float(radians));
    markRenderDirty();
}

double appGetPitchAngle() {
    EngineLockGuard lock(engineLock());
    return camera() ? camera()->getPitch() : 0;
}

void appSetPitchAngle(double radians) {
    Camera* c = camera();
    if (!c) return;
    EngineLockGuard lock(engineLock());
    c->setPitch(float(radians));
    markRenderDirty();
}

// The compass and the logo take room from names: moved, the names settle again.
void appSetCompassVisible(bool visible) {
    if (Map* m = g().map.get()) {
        if (m->compassVisible != visible) m->labelsStale = true;
        m->compassVisible = visible;
        markRenderDirty();
    }
}

void appSetCompassMargin(float x, float y) {
    Map* m = g().map.get();
    if (!m || !m->compass) return;
    const unsigned mx = x > 0 ? unsigned(x) : 0, my = y > 0 ? unsigned(y) : 0;
    if (mx != m->compass->marginX || my != m->compass->marginY) m->labelsStale = true;
    m->compass->setMargins(mx, my);
    markRenderDirty();
}

void appSetCompassLocation(int corner) {
    Map* m = g().map.get();
    if (!m || !m->compass) return;
    if (corner != m->compass->corner) m->labelsStale = true;
    m->compass->placeCompass(corner);
    markRenderDirty();
}

void appSetCoveredEdges(float top, float left, float bottom, float right) {
    Map* m = g().map.get();
    if (!m) return;
    EngineLockGuard lock(engineLock());
    const Map::Edges edges{std::max(top, 0.f), std::max(left, 0.f), std::max(bottom, 0.f), std::max(right, 0.f)};
    if (edges == m->covered) return;
    m->covered = edges;
    m->labelsStale = true;
    markRenderDirty();
}

int appGetBuildingCount() {
    Map* m = g().map.get();
    return m && m->layerGroups ? int(m->layerGroups->items.size()) : 0;
}

int appGetCurBuildingNum() {
    const int count = appGetBuildingCount();
    for (int i = 0; i < count; ++i)
        if (building(i)->visible) return i;
    return count;
}

void appChangeBuilding(int b) {
    Map* m = g().map.get();
    LayerGroup* chosen = building(b);
    if (!m || !chosen || !m->camera) return;
    markRenderDirty();
    for (int i = 0; i < appGetBuildingCount(); ++i) building(i)->SetVisible(i == b);
    m->camera->fitBounds(chosen->envelope.minX, chosen->envelope.minY, chosen->envelope.maxX, chosen->envelope.maxY);
}

std::string appGetBuildingName(int b) { return building(b) ? building(b)->name : std::string(); }
float appGetBuildingAngle(int b) { return building(b) ? building(b)->buildingAngle : 0; }

int appGetFloorCount(int b) {
    LayerGroup* bg = building(b);
    return bg && bg->subgroups ? int(bg->subgroups->items.size()) : 0;
}

int appGetCurFloorNum(int b) {
    const int count = appGetFloorCount(b);
    for (int f = 0; f < count; ++f)
        if (floorOf(b, f)->visible) return f;
    return count;
}

void appChangeFloor(int b, int f) {
    LayerGroup* bg = building(b);
    if (!bg || !floorOf(b, f)) return;
    markRenderDirty();
    // Another floor is framed whole (at the heading of now): its plan may
    // lie elsewhere in the building's box than the floor's before.
    Camera* c = camera();
    const bool framed = c && appGetCurFloorNum(b) != f;
    if (framed) {
        const Envelope& e = floorOf(b, f)->envelope;
        EngineLockGuard lock(engineLock());
        c->frameBounds(e.minX, e.minY, e.maxX, e.maxY, c->getRotation());
        g().map->viewRecompute(1);
    }
    for (int i = 0; i < appGetFloorCount(b); ++i)
        if (i != f) floorOf(b, i)->SetVisible(false);
    // The rest follows the new view before the floor shows, which brings
    // its own layers up to date with it.
    if (framed) appRefresh(1);
    floorOf(b, f)->SetVisible(true);
    appSetRouteFloor(f, true);
    if (auto told = g().floorChanged) told(b, f);
}

void appSetRouteFloor(int floor, bool byIndex) {
    Map* m = g().map.get();
    if (!m || !m->route) return;
    // The route keys its points by floor index.
    int index = floor;
    if (!byIndex) {
        index = appFindFloorIndex(appGetCurBuildingNum(), floor);
        if (index == 100) return;
    }
    m->route->ShowRouteOnFloor(index);
    markRenderDirty();
}

std::string appGetFloorName(int b, int f) { return floorOf(b, f) ? floorOf(b, f)->name : std::string(); }

int appGetFloorLayerCount(int b, int f) {
    LayerGroup* fg = floorOf(b, f);
    return fg && fg->layers ? int(fg->layers->items.size()) : 0;
}

std::string appGetFloorLayerName(int b, int f, int l) {
    return floorLayer(b, f, l) ? floorLayer(b, f, l)->name : std::string();
}

int appGetFloorLayerType(int b, int f, int l) { return floorLayer(b, f, l) ? floorLayer(b, f, l)->GetType() : 0; }

bool appGetFloorLayerVisible(int b, int f, int l) {
    return floorLayer(b, f, l) && floorLayer(b, f, l)->configVisible();
}

void appSetFloorLayerVisible(int b, int f, int l, bool visible) {
    if (LayerBase* layer = floorLayer(b, f, l)) {
        layer->config.appSetConfigVisible(visible ? 1 : 0);
        markRenderDirty();
    }
}

Object* appGetFloorLayerObject(int b, int f, int l, float x, float y) {
    LayerBase* layer = floorLayer(b, f, l);
    double gx = 0, gy = 0;
    if (!layer || !groundPoint(x, y, &gx, &gy)) return nullptr;
    markRenderDirty();
    return layer->HitTest(gx, gy);
}

void appSetFloorLayerObject(int b, int f, int l, Object* feature) {
    LayerBase* layer = floorLayer(b, f, l);
    if (!layer) {
        delete feature;
        return;
    }
    layer->SetObject(feature);
    markRenderDirty();
}

void appSetFloorLayerStyle(int b, int f, int l, const char* style) {
    if (LayerBase* layer = floorLayer(b, f, l)) {
        layer->Load(style);
        markRenderDirty();
    }
}

void appSetBaseLayerStyle(int n, const char* style) {
    if (LayerBase* layer = baseLayer(n)) {
        layer->Load(style);
        markRenderDirty();
    }
}

void appClearSelected() {
    Map* m = g().map.get();
    if (!m) return;
    if (m->layerGroups) m->layerGroups->ClearSelection();
    if (m->baseLayers) m->baseLayers->ClearSelection();
    markRenderDirty();
}

void appClearOverlayer() {
    Map* m = g().map.get();
    if (!m) return;
    if (m->overlay) {
        if (m->overlay->objectCount() > 0) m->labelsStale = true;
        m->overlay->Clear();
    }
    if (m->route) m->route->ClearRoute();
    markRenderDirty();
}

int appGetBaseLayerCount() {
    Map* m = g().map.get();
    return m && m->baseLayers ? int(m->baseLayers->items.size()) : 0;
}

std::string appGetBaseLayerName(int n) { return baseLayer(n) ? baseLayer(n)->name : std::string(); }
int appGetBaseLayerType(int n) { return baseLayer(n) ? baseLayer(n)->GetType() : 0; }
bool appGetBaseLayerVisible(int n) { return baseLayer(n) && baseLayer(n)->configVisible(); }

void appSetBaseLayerVisible(int n, bool visible) {
    if (LayerBase* layer = baseLayer(n)) {
        layer->config.appSetConfigVisible(visible ? 1 : 0);
        markRenderDirty();
    }
}

Object* appGetBaseLayerObject(int n, float x, float y) {
    LayerBase* layer = baseLayer(n);
    double gx = 0, gy = 0;
    if (!layer || !groundPoint(x, y, &gx, &gy)) return nullptr;
    markRenderDirty();
    return layer->HitTest(gx, gy);
}

void appSetBaseLayerObject(int n, Object* feature) {
    LayerBase* layer = baseLayer(n);
    if (!layer) {
        delete feature;
        return;
    }
    layer->SetObject(feature);
    markRenderDirty();
}

void appOverLayerAddGeometry(Object* feature) {
    Map* m = g().map.get();
    if (!m || !m->overlay || !m->overlay->AddObject(feature)) {
        delete feature;
        return;
    }
    m->labelsStale = true;
    markRenderDirty();
}

Object* appGetOverlayObject(float x, float y) {
    Map* m = g().map.get();
    double gx = 0, gy = 0;
    if (!m || !m->overlay || !groundPoint(x, y, &gx, &gy)) return nullptr;
    return m->overlay->MarkHitTest(gx, gy);
}

int appFloorLayerPoiSearchCount(int b, int f, int l, const char* nameKey, const char* typeCode, double lon,
                                double lat, double radius) {
    const LayerBase* layer = floorLayer(b, f, l);
    return layer ? PoiSearchCount(*layer, nameKey, typeCode, lon, lat, radius) : 0;
}

void appFloorLayerPoiSearch(int b, int f, int l, const char* nameKey, const char* typeCode, int start, int end,
                            std::string& result, double lon, double lat, double radius) {
    if (const LayerBase* layer = floorLayer(b, f, l))
        PoiSearch(*layer, nameKey, typeCode, start, end, result, lon, lat, radius);
}

int appBaseLayerPoiSearchCount(int n, const char* nameKey, const char* typeCode, double lon, double lat,
                               double radius) {
    const LayerBase* layer = baseLayer(n);
    return layer ? PoiSearchCount(*layer, nameKey, typeCode, lon, lat, radius) : 0;
}

void appBaseLayerPoiSearch(int n, const char* nameKey, const char* typeCode, int start, int end, std::string& result,
                           double lon, double lat, double radius) {
    if (const LayerBase* layer = baseLayer(n))
        PoiSearch(*layer, nameKey, typeCode, start, end, result, lon, lat, radius);
}

void appLoadRouteNetwork(int b) {
    Map* m = g().map.get();
    if (m && m->route) m->route->LoadNetwork(b, 2);
}

int appFindFloorIndex(int b, int n) {
    char name[16];
    std::snprintf(name, sizeof name, "%c%d", n >= 0 ? 'F' : 'B', n >= 0 ? n : -n);
    for (int f = 0; f < appGetFloorCount(b); ++f)
        if (floorOf(b, f)->name == name) return f;
    return 100;
}

int appSearchRoute(int fromFloor, int toFloor, void* result, double fromLon, double fromLat, double toLon,
                   double toLat) {
    Map* m = g().map.get();
    if (!m || !m->route) return 0;
    const int r = m->route->SearchRoute(fromFloor, toFloor, result, fromLon, fromLat, toLon, toLat);
    m->route->ShowRouteOnFloor(fromFloor);
    markRenderDirty();
    return r;
}

void appSetTextImageCallback(TextImageCallback callback) { g().render = std::move(callback); }
void appSetFloorChangeCallback(FloorChangeCallback callback) { g().floorChanged = std::move(callback); }
void appSetTextSizeCallback(TextSizeCallback callback) { g().measure = std::move(callback); }

bool appMakeTextImage(char32_t character, int width, int height) {
    if (!g().render || width <= 0 || height <= 0) return false;
    const auto pixels = g().render(character, width, height);
    if (pixels.size() != std::size_t(width) * std::size_t(height) * 4) return false;
    return Dictionary::getDictionary()->addPixels(std::u32string(1, character), pixels.data(), width, height);
}

float appMeasureText(char32_t character) { return g().measure ? g().measure(character) : 28.0f; }

std::string appGetDataRoot() { return g().dataRoot; }
std::string appJoinPath(const std::string& s, const std::string& suffix) { return s + suffix; }

void appLonLatToLocal(double lon, double lat, double* x, double* y) {
    const Point2d p = lonLatToLocal(lon, lat);
    *x = p.x;
    *y = p.y;
}

void appLonLatToMercator(double lon, double lat, double* x, double* y) {
    const Point2d l = lonLatToLocal(lon, lat);
    const Point2d p = localToMercator(l.x, l.y);
    *x = p.x;
    *y = p.y;
}

void appLocalToLonLat(double x, double y, double* lon, double* lat) {
    const Point2d p = localToLonLat(x, y);
    *lon = p.x;
    *lat = p.y;
}

void appMercatorToLonLat(double x, double y, double* lon, double* lat) {
    const Point2d l = mercatorToLocal(x, y);
    const Point2d p = localToLonLat(l.x, l.y);
    *lon = p.x;
    *lat = p.y;
}

void appLocalToMercator(double x, double y, double* wx, double* wy) {
    const Point2d p = localToMercator(x, y);
    *wx = p.x;
    *wy = p.y;
}

void appMercatorToLocal(double wx, double wy, double* x, double* y) {
    const Point2d p = mercatorToLocal(wx, wy);
    *x = p.x;
    *y = p.y;
}

void appScreenToMercator(int px, int py, double* wx, double* wy) {
    double gx = 0, gy = 0;
    if (!groundPoint(float(px), float(py), &gx, &gy)) {
        *wx = *wy = 0;
        return;
    }
    appLocalToMercator(gx, gy, wx, wy);
}

void appLocalToScreen(double x, double y, int* px, int* py) {
    Camera* c = camera();
    if (!c) {
        *px = *py = 0;
        return;
    }
    c->offsetToScreen(x - c->center->x, y - c->center->y, px, py);
}

}  // namespace indoor
