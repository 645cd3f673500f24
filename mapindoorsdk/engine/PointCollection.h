#pragma once
// Point labels (image labels: an icon and a text) of one layer.

#include <cstdint>
#include <memory>

#include "mapindoorsdk/engine/LayerCollection.h"

namespace indoor {

class PointCollection : public LayerCollection {
public:
    explicit PointCollection(Map* map);
    ~PointCollection() override;

    int getType() const override { return 1; }
    bool isKind(const std::string& name) const override { return name == "PointCollection"; }
    void initialise(Map* m) override;
    // The text pass.
    void draw() override;
    void rebuildItem(int index) override;
    void rebuildAll() override;
    void clear() override;
    // Image labels only; other kinds stay the caller's.
    void add(Object* item) override;

    // The icon pass.
    void drawIcons();
    // The item's vertex alpha from its visible flag; a visible item is rebuilt.
    virtual void refreshItem(int index);

    std::unique_ptr<Vec3fArray> texCoords;
    std::unique_ptr<UIntArray> textIndices, iconIndices;
    std::unique_ptr<FloatArray> quadWidths, quadHeights;
    bool enabled = true;
    unsigned atlasTexture = 0, largeTexture = 0;
};

}  // namespace indoor
