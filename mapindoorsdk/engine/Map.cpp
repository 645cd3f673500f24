#include "mapindoorsdk/engine/Map.h"

#include <algorithm>
#include <cmath>

#include "mapindoorsdk/engine/CompassOverlay.h"
#include "mapindoorsdk/engine/EngineSupport.h"
#include "mapindoorsdk/engine/LayerOverObject.h"
#include "mapindoorsdk/engine/LayerRoute.h"
#include "mapindoorsdk/engine/Layers.h"
#include "mapindoorsdk/engine/Projection.h"
#include "mapindoorsdk/engine/Tile.h"

namespace indoor {

Map::Map(const Json::Value& groups, const Json::Value& base, const Json::Value& styles)
    : envelope(invertedEnvelope()), layerGroupConfig(groups), baseLayerConfig(base), styleConfig(styles) {}

Map::~Map() { Map::Release(); }

void Map::Init(int width, int height) {
    if (!camera) camera = std::make_unique<Camera>();
    camera->setup(width, height);
    if (!styleLayers) {
        styleLayers = std::make_unique<Layers>(this, styleConfig);
        styleLayers->Build();
    }
    if (!compass) compass = std::make_unique<CompassOverlay>(this);
    if (!layerGroups && !layerGroupConfig.isNull()) {
        layerGroups = std::make_unique<LayerGroups>(this, layerGroupConfig);
        layerGroups->Build();
        envelope = layerGroups->envelope;
    }
    if (!baseLayers && !baseLayerConfig.isNull()) {
        baseLayers = std::make_unique<Layers>(this, baseLayerConfig);
        baseLayers->Build();
        envelope = baseLayers->envelope;
    }
    homeEnvelope = envelope;
    camera->frameBounds(envelope.minX, envelope.minY, envelope.maxX, envelope.maxY, 0);
    // Zoomed out further the terminal would shrink to nothing on an empty screen.
    camera->maxZoomOut = kZoomOutReach * camera->getDistance();
    viewRecompute(1);
    overlay = std::make_unique<LayerOverObject>(this);
    overlay->Init();
    route = std::make_unique<LayerRoute>(this);
    route->Init();
}

void Map::Release() {
    layerGroups.reset();
    baseLayers.reset();
    overlay.reset();
    compass.reset();
    route.reset();
    currentTile.reset();
    styleLayers.reset();
    camera.reset();
}

void Map::Draw() {
    EngineLockGuard lock(engineLock());
    if (baseLayers) baseLayers->Draw();
    if (layerGroups) layerGroups->Draw();
    if (overlay) overlay->Draw();
    if (route) route->Draw();
    if (compassVisible && compass) compass->draw();
}

void Map::DrawShadow() {
    EngineLockGuard lock(engineLock());
    if (layerGroups) layerGroups->DrawShadow();
}

void Map::Update(int flag) {
    (void)flag;
    EngineLockGuard lock(engineLock());
    // Marks settle first: their names give way to marks only, and every
    // other label then gives way to the names they settled on.
    if (overlay) overlay->UpdateView(envelope);
    if (baseLayers) baseLayers->Update(envelope);
    if (layerGroups) layerGroups->Update(envelope);
    if (route) route->UpdateView(envelope);
}

Envelope Map::openArea() const {
    const double w = camera ? camera->width : 0, h = camera ? camera->height : 0;
    return {covered.left, std::max<double>(covered.left, w - covered.right), covered.top,
            std::max<double>(covered.top, h - covered.bottom), 0, 0};
}

void Map::settleLabels() {
    if (!labelsStale || !camera) return;
    labelsStale = false;
    const bool was = camera->changed;
    camera->changed = true;
    Update(1);
    camera->changed = was;
}

void Map::viewRecompute(int flag) {
    viewRecomputed = flag;
    if (flag == 0 || !camera || !camera->center) return;
    // All four corners: turned or tilted, the ground in view is no longer a
    // box that two opposite corners span.
    const int w = camera->width, h = camera->height;
    const Vec2f corners[] = {camera->screenToOffset(0, 0), camera->screenToOffset(w, 0), camera->screenToOffset(0, h),
                             camera->screenToOffset(w, h)};
    envelope.minX = envelope.maxX = double(corners[0].x) + camera->center->x;
    envelope.minY = envelope.maxY = double(corners[0].y) + camera->center->y;
    for (const Vec2f& c : corners) {
        envelope.minX = std::min(envelope.minX, double(c.x) + camera->center->x);
        envelope.maxX = std::max(envelope.maxX, double(c.x) + camera->center->x);
        envelope.minY = std::min(envelope.minY, double(c.y) + camera->center->y);
        envelope.maxY = std::max(envelope.maxY, double(c.y) + camera->center->y);
    }
    zoomLevel = camera->zoomLevel();
    if (!currentTile) currentTile = std::make_unique<Tile>();
    // The centre tile from the centre's Mercator metres.
    const Point2d world = localToMercator(camera->center->x, camera->center->y);
    Tile tile;
    tile.SetFromMercator(zoomLevel, world.x, world.y);
    if (!(tile == *currentTile)) *currentTile = tile;
}

}  // namespace indoor
