#include "mapindoorsdk/engine/LayerOverObject.h"

#include "mapindoorsdk/engine/Camera.h"
#include "mapindoorsdk/engine/Map.h"
#include "mapindoorsdk/engine/PointCollection.h"

namespace indoor {

LayerOverObject::LayerOverObject(Map* m) : LayerFeature(m) {}

LayerOverObject::~LayerOverObject() { ReleaseCollections(); }

void LayerOverObject::Init() {
    auto marks = std::make_unique<PointCollection>(map);
    marks->priority = true;
    collection = std::move(marks);
    lines = std::make_unique<LineStringCollection>(map);
    polygons = std::make_unique<PolygonCollection>(map);
    config = LayerConfig();
    config.SetName("LayerOverObject");
    config.SetMaxScale(10000000);
    config.SetMinScale(0.1);
    config.appSetConfigVisible(1);
    extent.minX = extent.maxX = extent.minY = extent.maxY = 0;
    shown = true;
    loaded = true;
}

void LayerOverObject::Draw() {
    if (polygons && !polygons->isInitialised()) polygons->initialise(map);
    if (lines && !lines->isInitialised()) lines->initialise(map);
    if (collection && !collection->isInitialised()) collection->initialise(map);
    if (polygons) polygons->draw();
    if (lines) lines->draw();
    if (collection && collection->isKind("PointCollection")) {
        auto* points = static_cast<PointCollection*>(collection.get());
        points->drawIcons();
        points->draw();
    }
}

void LayerOverObject::UpdateView(const Envelope& viewBox) {
    viewTest(viewBox);
    if (!map || !map->camera || !map->camera->changed) return;
    if (collection) collection->rebuildAll();
    if (polygons) polygons->rebuildAll();
    if (lines) lines->rebuildAll();
}

Object* LayerOverObject::MarkHitTest(double x, double y) { return collection ? collection->hitTest(x, y) : nullptr; }

bool LayerOverObject::AddObject(Object* feature) {
    if (!feature) return false;
    switch (feature->getType()) {
        case 3:
            polygons->add(feature);
            return true;
        case 2:
            lines->add(feature);
            return true;
        case 1:
            collection->add(feature);
            // Its quads are placed now: the camera need not move for a new mark to show.
            if (map && map->camera) collection->rebuildItem(collection->size() - 1);
            return true;
        default:
            return false;
    }
}

void LayerOverObject::Clear() {
    // The overlay owns what it was given, so clearing deletes it.
    if (polygons && polygons->size()) polygons->deleteAll();
    if (lines && lines->size()) lines->deleteAll();
    if (collection && collection->size()) collection->deleteAll();
}

void LayerOverObject::ReleaseCollections() {
    polygons.reset();
    lines.reset();
    collection.reset();
}

int LayerOverObject::objectCount() const {
    return (collection ? collection->size() : 0) + (lines ? lines->size() : 0) + (polygons ? polygons->size() : 0);
}

}  // namespace indoor
