#pragma once
// Extruded buildings of one layer: the polygon collection's fills as roofs
// at the building's height, with walls.

#include "mapindoorsdk/engine/PolygonCollection.h"

namespace indoor {

class BuildingCollection : public PolygonCollection {
public:
    using PolygonCollection::PolygonCollection;
    int getType() const override { return 6; }
    bool isKind(const std::string& name) const override { return name == "BuildingCollection"; }
};

}  // namespace indoor
