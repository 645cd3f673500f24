#include "mapindoorsdk/engine/PointCollection.h"

namespace indoor {

PointCollection::PointCollection(Map* m)
    : LayerCollection(m),
      texCoords(std::make_unique<Vec3fArray>()),
      textIndices(std::make_unique<UIntArray>()),
      iconIndices(std::make_unique<UIntArray>()),
      quadWidths(std::make_unique<FloatArray>()),
      quadHeights(std::make_unique<FloatArray>()) {}

PointCollection::~PointCollection() = default;

void PointCollection::initialise(Map* m) { LayerCollection::initialise(m); }

void PointCollection::draw() {}
void PointCollection::drawIcons() {}
void PointCollection::rebuildItem(int index) { (void)index; }

void PointCollection::rebuildAll() {
    for (int i = 0; i < size(); ++i) rebuildItem(i);
}

void PointCollection::refreshItem(int index) {
    if (index >= 0 && index < size() && items[std::size_t(index)]->visible) rebuildItem(index);
}

void PointCollection::clear() {
    LayerCollection::clear();
    texCoords->clear();
    textIndices->clear();
    iconIndices->clear();
    quadWidths->clear();
    quadHeights->clear();
}

void PointCollection::add(Object* item) {
    if (!item || item->getType() != 1) return;
    push(item);
    vertexEnds->append(int(positions->size()));
}

}  // namespace indoor
