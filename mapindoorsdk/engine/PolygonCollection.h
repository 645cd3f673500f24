#pragma once
// Filled polygons of one layer (rooms, halls, shops, floor outlines): fill
// triangles at the polygon's height, the inherited outlines and labels, and
// a shadow pass offset by a fixed number of pixels at every zoom.

#include <memory>

#include "mapindoorsdk/engine/LineStringCollection.h"

namespace indoor {

class PolygonCollection : public LineStringCollection {
public:
    explicit PolygonCollection(Map* map);
    ~PolygonCollection() override;

    int getType() const override { return 3; }
    bool isKind(const std::string& name) const override { return name == "PolygonCollection"; }
    void draw() override;
    void drawExtra() override;
    // Re-coloured, or rebuilt when its modified flag is set.
    void rebuildItem(int index) override;
    // The labels only; fills keep their colours.
    void rebuildAll() override;
    void clear() override;
    void add(Object* item) override;
    bool isShadowReady() const { return shadowReady; }
    void setShadowReady(bool r) { shadowReady = r; }

    std::unique_ptr<Vec3fArray> fillVertices;
    std::unique_ptr<Vec4fArray> fillColors;
    std::unique_ptr<IntArray> fillEnds;
    bool shadowReady = false;

protected:
    // The fill triangles of a polygon or building, and its label's direction.
    static void buildFill(LineString& shape, std::vector<Vec3f>& out);
    void drawFill(float shadowXUnits, float shadowYUnits);
};

}  // namespace indoor
