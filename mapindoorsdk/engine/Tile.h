#pragma once
// A tile of the base layer's tile pyramid: its level, column and row.

#include "mapindoorsdk/engine/Cache.h"

namespace indoor {

class Tile {
public:
    // The tile of the level that holds a world-Mercator point.
    void SetFromMercator(double x, double y, int level);
    // The tile of the level that holds a longitude and latitude.
    void SetFromLonLat(double lon, double lat, int level);
    bool operator==(const Tile& o) const { return key == o.key; }

    TileKey key;
};

}  // namespace indoor
