#include "mapindoorsdk/engine/Tile.h"

#include <climits>
#include <cmath>

#include "mapindoorsdk/engine/Vectors.h"

namespace indoor {

namespace tile_detail {
// The integer part, saturating at the 32-bit limits.
int saturate(double v) {
    if (!(v == v)) return 0;
    if (v >= double(INT_MAX)) return INT_MAX;
    if (v <= double(INT_MIN)) return INT_MIN;
    return int(v);
}
}  // namespace tile_detail

void Tile::SetFromMercator(int level, double mx, double my) {
    const double n = float(std::pow(2.0, level));
    key = {level, tile_detail::saturate((mx + kHalfExtent) / (2 * kHalfExtent) * n),
           tile_detail::saturate((kHalfExtent - my) / (2 * kHalfExtent) * n)};
}

void Tile::SetFromLonLat(int level, double lon, double lat) {
    if (lat > 90) lat -= 180;
    if (lat < -90) lat += 180;
    const double s = std::sin(lat * M_PI / 180);
    const double n = std::pow(2.0, level);
    key = {level, tile_detail::saturate((lon + 180) / 360 * n),
           tile_detail::saturate(n * (1 - std::log((1 + s) / (1 - s)) / (2 * M_PI)) / 2)};
}

void GlobeTile::SetFromMercator(int level, double mx, double my) {
    Tile::SetFromMercator(level, mx, my);
    setKey(key);
}

void GlobeTile::setKey(const TileKey& k) {
    key = k;
    const double n = std::pow(2.0, k.level), E = kHalfExtent;
    minX = k.x / n * 2 * E - E;
    maxX = (k.x + 1) / n * 2 * E - E;
    maxY = E - k.y / n * 2 * E;
    minY = E - (k.y + 1) / n * 2 * E;
}

}  // namespace indoor
