#include "mapindoorsdk/engine/Map.h"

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
    camera->fitBounds(envelope.minX, envelope.minY, envelope.maxX, envelope.maxY);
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
    if (compassVisible && compass) compass->Draw();
}

void Map::DrawShadow() {
    EngineLockGuard lock(engineLock());
    if (layerGroups) layerGroups->DrawShadow();
}

void Map::Update(int flag) {
    (void)flag;
    EngineLockGuard lock(engineLock());
    if (baseLayers) baseLayers->Update(envelope);
    if (layerGroups) layerGroups->Update(envelope);
    if (overlay) overlay->UpdateView(envelope);
    if (route) route->UpdateView(envelope);
}

void Map::viewRecompute(int flag) {
    viewRecomputed = flag;
    if (flag == 0 || !camera || !camera->center) return;
    const Vec2f a = camera->screenToOffset(0, 0);
    const Vec2f b = camera->screenToOffset(camera->width, camera->height);
    envelope.minX = double(a.x) + camera->center->x;
    envelope.maxY = double(a.y) + camera->center->y;
    envelope.maxX = double(b.x) + camera->center->x;
    envelope.minY = double(b.y) + camera->center->y;
    if (envelope.minX > envelope.maxX) std::swap(envelope.minX, envelope.maxX);
    if (envelope.minY > envelope.maxY) std::swap(envelope.minY, envelope.maxY);
    zoomLevel = camera->zoomLevel();
    if (!currentTile) currentTile = std::make_unique<Tile>();
    // The centre tile from the centre's Mercator metres.
    const Point2d world = localToMercator(camera->center->x, camera->center->y);
    Tile tile;
    tile.SetFromMercator(world.x, world.y, zoomLevel);
    if (!(tile == *currentTile)) *currentTile = tile;
}

}  // namespace indoor
