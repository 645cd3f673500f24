#pragma once
// The map drawn under every map view: land, rivers, borders and place names
// from the resource "map/world.zmap" (GSHHG and DCW data, converted by
// tools/mapdata). Loaded once for the process.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "mk/Geometry.h"

namespace cg {
class Context;
}

namespace mk {

enum class MapType : unsigned long { Standard = 0, Satellite = 1, Hybrid = 2 };

class MapData {
public:
    struct Part {
        std::uint32_t begin = 0, count = 0;  // into the band's points
    };
    struct Tile {
        MapRect box;
        std::vector<Part> layers[4];
    };
    struct Band {
        double fromScale = 0;  // map points per screen point
        MapRect box;
        std::vector<Tile> tiles;
        std::vector<MapPoint> points;
    };
    struct Label {
        MapPoint point;
        int kind = 0;  // 0 city, 1 airport
        std::string text;
    };

    // The shipped map; an empty map (sea only) when the file is missing or bad.
    static const MapData& shared();
    // Reads a map file; false on a missing or malformed one.
    bool load(const std::string& path);

    const std::vector<Band>& bands() const { return bands_; }
    const std::vector<Label>& labels() const { return labels_; }

    // Draws rect (map points) into ctx, which maps it onto (0, 0, size) points
    // at pixelScale pixels a point.
    void draw(cg::Context& ctx, MapRect rect, double width, double height, double pixelScale, MapType type) const;
    // The same in two steps: sea, land and lines; then the names over them.
    void drawBase(cg::Context& ctx, MapRect rect, double width, double height, double pixelScale, MapType type) const;
    void drawLabels(cg::Context& ctx, MapRect rect, double width, double height, MapType type) const;

    // A band's lines (rivers, borders, provinces: layers 1 to 3) for one zoom
    // level, simplified to well under a pixel there: a stroke's cost goes
    // with its corners, and far out a coast or border has thousands a pixel
    // apart. Made when first asked for and kept; level is floor(log2(map
    // points per pixel)).
    struct Lines {
        std::vector<MapPoint> points;
        std::vector<std::vector<Part>> tiles[4];  // per layer, per tile of the band
    };
    const Lines& linesFor(std::size_t band, int level) const;
    // How many zoom levels have simplified lines (for tests).
    std::size_t simplifiedLevels() const;

private:
    std::vector<Band> bands_;
    std::vector<Label> labels_;
    mutable std::mutex linesLock_;
    mutable std::map<std::tuple<std::size_t, int>, std::unique_ptr<Lines>> lines_;
};

}  // namespace mk
