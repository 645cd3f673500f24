#pragma once
// Tile keys of the Web Mercator tiling (column from the west edge, row from
// the north edge) and the drawable tile with its box.

#include <cstdint>
#include <memory>

#include "mapindoorsdk/engine/Cache.h"

namespace indoor {

class Tile {
public:
    virtual ~Tile() = default;
    virtual void Copy(const Tile& other) { key = other.key; }
    // The tile of the level that holds a world-Mercator point.
    virtual void SetFromMercator(int level, double mx, double my);
    // The tile of the level that holds a longitude and latitude.
    virtual void SetFromLonLat(int level, double lon, double lat);
    bool operator==(const Tile& o) const { return key == o.key; }

    TileKey key;
};

class GlobeTile : public Tile {
public:
    GlobeTile() = default;
    GlobeTile(int level, int x, int y) { setKey({level, x, y}); }
    void SetFromMercator(int level, double mx, double my) override;
    // The key and, from it, the box.
    void setKey(const TileKey& k);

    double minX = 0, minY = 0, maxX = 0, maxY = 0;  // world Mercator
    std::unique_ptr<ImageRecord> image;
    std::int64_t timeStamp = 0;
    bool inUse = false;
};

}  // namespace indoor
