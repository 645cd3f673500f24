#pragma once
// The run-time overlay: the marks, lines and polygons the screens add.

#include <memory>

#include "mapindoorsdk/engine/LayerFeature.h"
#include "mapindoorsdk/engine/LineStringCollection.h"
#include "mapindoorsdk/engine/PolygonCollection.h"

namespace indoor {

class LayerOverObject : public LayerFeature {
public:
    explicit LayerOverObject(Map* map);
    ~LayerOverObject() override;
    int GetType() const override { return 7; }
    void Init() override;
    void Draw() override;
    void UpdateView(const Envelope& viewBox) override;
    // The mark under a local point.
    Object* MarkHitTest(double x, double y);
    // By kind: polygons, line strings and image labels are taken; others stay the caller's.
    bool AddObject(Object* feature);
    void Clear();
    void ReleaseCollections();
    int objectCount() const;

    std::unique_ptr<LineStringCollection> lines;
    std::unique_ptr<PolygonCollection> polygons;
};

}  // namespace indoor
