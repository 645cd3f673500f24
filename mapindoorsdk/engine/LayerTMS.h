#pragma once
// The tile base layer: local raster tiles of the Web Mercator tiling under
// the map, at most three by three around the view at the camera's level
// (clamped to the layer's levels), read from files into a 75-tile cache,
// copied into one texture and drawn as one quad per tile. A "url" without a
// leading "/" is a folder under the data root.

#include <memory>
#include <string>
#include <vector>

#include "mapindoorsdk/engine/Cache.h"
#include "mapindoorsdk/engine/GLProgram.h"
#include "mapindoorsdk/engine/LayerBase.h"
#include "mapindoorsdk/engine/TemplateArray.h"
#include "mapindoorsdk/engine/Tile.h"

namespace indoor {

// The file of a tile: "url" and then "/z/x/y.png" (urltype 2),
// "z=..&x=..&y=.." (1), or the folder tree of its key (any other).
std::string tileFilePath(const std::string& url, int urlType, int z, int x, int y);

class LayerTMS : public LayerBase {
public:
    LayerTMS(Map* map, const Json::Value& entry);
    ~LayerTMS() override;
    int GetType() const override { return 10; }
    void Init() override;
    void Draw() override;
    void UpdateView(const Envelope& viewBox) override;

    std::unique_ptr<MemDrawCache> tileCache;
    unsigned texture = 0;
    int mvpMatrixLocation = 0, modelMatrixLocation = 0, centerLocation = 0;
    int positionLocation = 0, texCoordLocation = 0, baseMapLocation = 0;
    std::unique_ptr<Vec3fArray> vertices;
    std::unique_ptr<Vec2fArray> texCoords;
    std::unique_ptr<UIntArray> indices;
    std::unique_ptr<GLProgram> program;
    float offsetX = 0, offsetY = 0;

    // The tiles the last window drew (for tests and the log).
    int quadCount() const { return int(indices->size() / 6); }

private:
    bool ensureGL();
    std::string url() const;

    int tileSize_ = 0;
    // The texture's pixels, uploaded when changed.
    std::vector<std::uint32_t> pixels_;  // the 3 x 3 tiles as RGBA
    bool pixelsChanged_ = false;
    // The centre tile the window was last built for.
    TileKey window_{-1, -1, -1};
};

}  // namespace indoor
