#include "mapindoorsdk/engine/Tile.h"

#include <cmath>

#include "mapindoorsdk/engine/Vectors.h"

namespace indoor {

void Tile::SetFromMercator(double x, double y, int level) {
    const double n = std::pow(2.0, level);
    const double size = 2 * kHalfExtent / n;
    key = {level, int(std::floor((x + kHalfExtent) / size)), int(std::floor((kHalfExtent - y) / size))};
}

void Tile::SetFromLonLat(double lon, double lat, int level) {
    const double x = lon / 180 * kHalfExtent;
    const double y = std::log(std::tan((lat + 90) * M_PI / 360)) / (M_PI / 180) / 180 * kHalfExtent;
    SetFromMercator(x, y, level);
}

}  // namespace indoor
