#include "mapindoorsdk/engine/LayerCollection.h"

#include <stdexcept>

#include "mapindoorsdk/engine/Map.h"

namespace indoor {

LayerCollection::LayerCollection(Map* m)
    : program(std::make_unique<GLProgram>()),
      map(m),
      positions(std::make_unique<Vec3fArray>()),
      colors(std::make_unique<Vec4fArray>()),
      vertexEnds(std::make_unique<IntArray>()) {}

LayerCollection::~LayerCollection() {
    for (Object* o : items) delete o;
    items.clear();
}

void LayerCollection::initialise(Map* m) {
    initialised = true;
    map = m;
}

Object* LayerCollection::itemAt(int index) const {
    if (index < 0 || std::size_t(index) >= items.size()) throw std::out_of_range("LayerCollection::itemAt");
    return items[std::size_t(index)];
}

Camera* LayerCollection::camera() const { return map ? map->camera.get() : nullptr; }

Object* LayerCollection::hitTest(double x, double y) {
    Camera* cam = camera();
    for (Object* o : items) {
        if (o->getType() != 1) continue;
        auto* label = static_cast<ImageLabel*>(o);
        if (cam) label->updateHitBox(*cam);
        const auto& e = label->envelope;
        if (e.minX <= x && x <= e.maxX && e.minY <= y && y <= e.maxY) return o;
    }
    return nullptr;
}

void LayerCollection::clear() {
    items.clear();
    positions->clear();
    colors->clear();
    vertexEnds->clear();
}

void LayerCollection::deleteAll() {
    for (Object* o : items) delete o;
    items.clear();
    clear();
}

int LayerCollection::indexOfId(std::uint32_t id) const {
    int found = -1;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i]->id == id) found = int(i);
    return found;
}

}  // namespace indoor
