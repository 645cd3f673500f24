#pragma once
// Extruded buildings of one layer: walls along every edge of the footprint
// and a flat roof at the building's height (the polygon fill), drawn by a
// program of their own with one height scale; a name prefix lays the
// matching buildings flat among standing ones, or stands them among flat.
// Buildings cast no shadow.

#include <memory>
#include <string>

#include "mapindoorsdk/engine/PolygonCollection.h"

namespace indoor {

class BuildingCollection : public PolygonCollection {
public:
    explicit BuildingCollection(Map* map);
    ~BuildingCollection() override;

    int getType() const override { return 6; }
    bool isKind(const std::string& name) const override { return name == "BuildingCollection"; }
    void initialise(Map* m) override;
    // Walls, then roofs.
    void draw() override;
    void drawExtra() override {}
    // The roof takes its fill colour again.
    void rebuildItem(int index) override;
    void rebuildAll() override;
    void clear() override;
    void add(Object* item) override;
    void updateHighlight(int index);

    int heightScaleLocation = 0;
    float heightScale = 1;
    bool wallsShown = true;
    std::string highlightPrefix;
    std::unique_ptr<IntArray> wallEnds;
};

}  // namespace indoor
