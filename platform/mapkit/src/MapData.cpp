/*
 * Parses a binary map file into bands of tiles and names, and draws them for a given rectangle and
 * scale. Loading builds everything aside and swaps it in only when the whole file has been read.
 * Drawing picks the bands for the scale, fills the land from rings cut to the view, and strokes
 * lines from simplified copies that are made on first use and shared between threads under a lock.
 * The bands and names themselves are read without that lock, so a load must be over before drawing
 * starts; shared() ensures this for its own load.
 */
#include "mk/MapData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "cg/Context.h"
#include "ns/Bundle.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/StringDrawing.h"
#include "ui/TextAttributes.h"

namespace mk {

namespace mapdata_detail {

// A cursor over the file's bytes. A failed read returns zero and clears ok, which no later read
// sets again, so a caller can make several reads and test ok once after them.
struct Reader {
    const std::uint8_t* p;
    const std::uint8_t* end;
    bool ok = true;
    // Seven bits a byte, lowest first, with the high bit set while more follow: 0xAC 0x02 gives 44
    // + 2 * 128 = 300. Running out of bytes, or ten bytes without a last one, fails.
    std::uint64_t uvar() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (p >= end) return ok = false, 0;
            std::uint8_t b = *p++;
            v |= std::uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        return ok = false, 0;
    }
    // Signed values are interleaved so that small ones of either sign stay short: 0, 1, 2, 3 stand
    // for 0, -1, 1, -2.
    std::int64_t zvar() {
        std::uint64_t v = uvar();
        return (v & 1) ? -std::int64_t(v >> 1) - 1 : std::int64_t(v >> 1);
    }
    template <class T>
    T fixed() {
        T v{};
        if (std::size_t(end - p) < sizeof v) return ok = false, v;
        // Copied bytewise because p may not be aligned for T; the bytes are taken in the machine's
        // own order.
        std::memcpy(&v, p, sizeof v);
        p += sizeof v;
        return v;
    }
    // Stored as two corners, returned as origin and size. Each variable is initialised before the
    // next, which keeps the four reads in file order.
    MapRect box() {
        double x0 = fixed<std::int32_t>(), y0 = fixed<std::int32_t>();
        double x1 = fixed<std::int32_t>(), y1 = fixed<std::int32_t>();
        return {{x0, y0}, {x1 - x0, y1 - y0}};
    }
};

struct Style {
    ui::Color sea, land, river, border, province, label;
};

Style styleFor(MapType type) {
    if (type == MapType::Standard)
        return {ui::Color::colorWithRed(0.67, 0.80, 0.91, 1), ui::Color::colorWithRed(0.96, 0.95, 0.91, 1),
                ui::Color::colorWithRed(0.60, 0.76, 0.90, 1), ui::Color::colorWithRed(0.62, 0.52, 0.64, 1),
                ui::Color::colorWithRed(0.70, 0.66, 0.72, 1), ui::Color::colorWithRed(0.25, 0.25, 0.28, 1)};
    // Hybrid and satellite: dark sea and land, light lines and names.
    return {ui::Color::colorWithRed(0.05, 0.11, 0.20, 1), ui::Color::colorWithRed(0.22, 0.27, 0.20, 1),
            ui::Color::colorWithRed(0.10, 0.20, 0.32, 1), ui::Color::colorWithRed(0.95, 0.85, 0.45, 1),
            ui::Color::colorWithRed(0.80, 0.78, 0.70, 1), ui::Color::colorWithRed(0.95, 0.95, 0.95, 1)};
}

// Douglas-Peucker: the points of pts[0, n) to keep so that no dropped point
// lies farther than tolerance from the kept line (first and last always kept).
void simplify(const MapPoint* pts, std::size_t n, double tolerance, std::vector<MapPoint>& out) {
    if (n <= 2) {
        out.insert(out.end(), pts, pts + n);
        return;
    }
    std::vector<char> keep(n, 0);
    keep[0] = keep[n - 1] = 1;
    // Spans still to be examined, kept in a list instead of recursing, so a long line does not use
    // up the stack.
    std::vector<std::pair<std::size_t, std::size_t>> todo{{0, n - 1}};
    const double tol2 = tolerance * tolerance;
    while (!todo.empty()) {
        auto [a, b] = todo.back();
        todo.pop_back();
        if (b <= a + 1) continue;
        const double dx = pts[b].x - pts[a].x, dy = pts[b].y - pts[a].y, len2 = dx * dx + dy * dy;
        double worst = -1;
        std::size_t at = a;
        for (std::size_t i = a + 1; i < b; ++i) {
            const double px = pts[i].x - pts[a].x, py = pts[i].y - pts[a].y;
            double d2;
            // Both ends coincide, as in a closed line, so there is no direction to measure from;
            // the distance to that point is used.
            if (len2 <= 0) {
                d2 = px * px + py * py;
            } else {
                // Squared distance to the straight line through a and b. From (0, 0) to (10, 0),
                // the point (4, 3) gives cross = -30 and 900 / 100 = 9, a distance of 3.
                const double cross = px * dy - py * dx;
                d2 = cross * cross / len2;
            }
            if (d2 > worst) worst = d2, at = i;
        }
        // The farthest point splits the span, and both halves are examined in turn. Otherwise
        // every point between a and b is dropped.
        if (worst > tol2) {
            keep[at] = 1;
            todo.push_back({a, at});
            todo.push_back({at, b});
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        if (keep[i]) out.push_back(pts[i]);
}

struct Box {
    double x0, y0, x1, y1;
};

// A closed ring cut to the box (Sutherland-Hodgman, an edge of the box at a
// time): the same area inside the box, for an even-odd fill. A ring wholly
// inside comes back as it is, one wholly outside empty.
const std::vector<cg::Point>& clipRing(const std::vector<cg::Point>& ring, const Box& box, std::vector<cg::Point>& out) {
    // The result refers to this empty list, to ring or to out, so it holds only until the caller
    // changes those. The ring must have at least one point, as ring[0] is read unchecked.
    static const std::vector<cg::Point> none;
    double x0 = ring[0].x, x1 = x0, y0 = ring[0].y, y1 = y0;
    for (const auto& p : ring) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    if (x1 < box.x0 || x0 > box.x1 || y1 < box.y0 || y0 > box.y1) return none;
    if (x0 >= box.x0 && x1 <= box.x1 && y0 >= box.y0 && y1 <= box.y1) return ring;
    std::vector<cg::Point> in = ring;
    // Each side keeps the points where inside(p) holds; cross(a, b) is where a to b meets it.
    auto pass = [&](auto inside, auto cross) {
        out.clear();
        for (std::size_t i = 0; i < in.size(); ++i) {
            // The point before the first is the last, which treats the ring as closed without a
            // repeated point.
            const cg::Point a = in[(i + in.size() - 1) % in.size()], b = in[i];
            // Coming in adds the crossing and then b, staying inside adds b, going out adds only
            // the crossing, and staying outside adds nothing.
            if (inside(b)) {
                if (!inside(a)) out.push_back(cross(a, b));
                out.push_back(b);
            } else if (inside(a)) {
                out.push_back(cross(a, b));
            }
        }
        in.swap(out);
    };
    auto atX = [](double x) {
        // Called only when a and b lie on different sides of x, so the divisor is not zero. From
        // (-10, 0) to (10, 20), the side x = -4 is met at y = 20 * 6 / 20 = 6.
        return [x](cg::Point a, cg::Point b) { return cg::Point{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
    };
    auto atY = [](double y) {
        return [y](cg::Point a, cg::Point b) { return cg::Point{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
    };
    if (x0 < box.x0) pass([&](cg::Point p) { return p.x >= box.x0; }, atX(box.x0));
    if (x1 > box.x1 && !in.empty()) pass([&](cg::Point p) { return p.x <= box.x1; }, atX(box.x1));
    if (y0 < box.y0 && !in.empty()) pass([&](cg::Point p) { return p.y >= box.y0; }, atY(box.y0));
    if (y1 > box.y1 && !in.empty()) pass([&](cg::Point p) { return p.y <= box.y1; }, atY(box.y1));
    // Each pass leaves its result in the local list, so it is handed to out, which outlives this
    // call. Fewer than three points enclose no area.
    out.swap(in);
    if (out.size() < 3) out.clear();
    return out;
}

}  // namespace mapdata_detail

// Builds the simplified lines of a band and level on first request and keeps them until load()
// clears them. The lock is held during the build, so another thread wanting the same lines waits
// instead of repeating the work. The returned reference outlives the lock because each Lines has
// its own allocation, which further entries do not move.
const MapData::Lines& MapData::linesFor(std::size_t bandIndex, int level) const {
    std::lock_guard<std::mutex> guard(linesLock_);
    auto& slot = lines_[{bandIndex, level}];
    if (slot) return *slot;
    auto lines = std::make_unique<Lines>();
    const Band& band = bands_.at(bandIndex);
    // A third of a pixel at the level's finest scale.
    const double tolerance = std::ldexp(1.0, level) / 3;
    // Layer 0, the land, is not simplified here; its rings are thinned and cut as they are drawn.
    for (int layer = 1; layer < 4; ++layer) {
        lines->tiles[layer].resize(band.tiles.size());
        for (std::size_t t = 0; t < band.tiles.size(); ++t) {
            for (const auto& part : band.tiles[t].layers[layer]) {
                if (part.count == 0) continue;
                Part out;
                // An offset, not a pointer, since the shared points vector may move as it grows.
                out.begin = std::uint32_t(lines->points.size());
                mapdata_detail::simplify(band.points.data() + part.begin, part.count, tolerance, lines->points);
                out.count = std::uint32_t(lines->points.size() - out.begin);
                lines->tiles[layer][t].push_back(out);
            }
        }
    }
    slot = std::move(lines);
    return *slot;
}

std::size_t MapData::simplifiedLevels() const {
    std::lock_guard<std::mutex> guard(linesLock_);
    return lines_.size();
}

const MapData& MapData::shared() {
    static MapData data;
    static std::once_flag once;
    // Other threads wait here until the load is over. If the file is missing or rejected there is
    // no second attempt; the map stays empty and only sea is drawn.
    std::call_once(once, [] {
        auto path = ns::Bundle::mainBundle()->pathForResource("map/world", "zmap");
        if (path) data.load(*path);
    });
    return data;
}

bool MapData::load(const std::string& path) {
    using mapdata_detail::Reader;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Reader r{bytes.data(), bytes.data() + bytes.size()};
    // The size is tested first, so the header bytes can be read. Byte 5 gives the number of bands.
    if (bytes.size() < 8 || std::memcmp(bytes.data(), "ZMAP", 4) != 0 || bytes[4] != 1 || bytes[6] != 4) return false;
    r.p += 8;
    std::vector<Band> bands(bytes[5]);
    for (auto& band : bands) {
        band.fromScale = r.fixed<float>();
        band.box = r.box();
        std::uint64_t tiles = r.uvar();
        // Every item counted takes at least one byte, so a count above the file's size must be
        // wrong. It is tested before the resize, which would otherwise try to allocate for it.
        if (!r.ok || tiles > bytes.size()) return false;
        band.tiles.resize(tiles);
        for (auto& tile : band.tiles) {
            tile.box = r.box();
            for (auto& layer : tile.layers) {
                std::uint64_t parts = r.uvar();
                if (!r.ok || parts > bytes.size()) return false;
                layer.resize(parts);
                for (auto& part : layer) {
                    std::uint64_t n = r.uvar();
                    if (!r.ok || n > bytes.size()) return false;
                    part.begin = std::uint32_t(band.points.size());
                    part.count = std::uint32_t(n);
                    // Points are stored as steps, starting again from the tile's corner for each
                    // part. From (100, 200), steps (5, -3) and (2, 2) give (105, 197) and (107,
                    // 199).
                    double x = tile.box.origin.x, y = tile.box.origin.y;
                    for (std::uint64_t i = 0; i < n; ++i) {
                        x += double(r.zvar());
                        y += double(r.zvar());
                        band.points.push_back({x, y});
                    }
                    // One test after the loop is enough: failed reads give zero steps, and n is
                    // already bounded.
                    if (!r.ok) return false;
                }
            }
        }
    }
    std::uint64_t labels = r.uvar();
    std::vector<Label> out;
    // The number of names is not checked beforehand; a count too high ends the loop when the bytes
    // run out, and the test after it rejects the file.
    for (std::uint64_t i = 0; r.ok && i < labels; ++i) {
        Label l;
        l.point.x = double(r.zvar());
        l.point.y = double(r.zvar());
        l.kind = r.fixed<std::uint8_t>();
        std::uint64_t len = r.uvar();
        // The text is copied straight from the buffer, so its length must fit in what remains.
        if (!r.ok || len > std::uint64_t(r.end - r.p)) return false;
        l.text.assign(reinterpret_cast<const char*>(r.p), len);
        r.p += len;
        out.push_back(std::move(l));
    }
    if (!r.ok) return false;
    // Nothing in the object has changed until here, so a failed load leaves the former map in
    // place. The simplified lines are keyed by band index and made from the old points, so they go
    // with them.
    std::lock_guard<std::mutex> guard(linesLock_);
    bands_ = std::move(bands);
    labels_ = std::move(out);
    lines_.clear();
    return true;
}

void MapData::draw(cg::Context& ctx, MapRect rect, double width, double height, double pixelScale,
                   MapType type) const {
    drawBase(ctx, rect, width, height, pixelScale, type);
    drawLabels(ctx, rect, width, height, type);
}

void MapData::drawBase(cg::Context& ctx, MapRect rect, double width, double height, double pixelScale,
                       MapType type) const {
    auto style = mapdata_detail::styleFor(type);
    ctx.saveGState();
    ctx.setFillColor(style.sea);
    ctx.fillRect({{0, 0}, {width, height}});
    // Taken from the widths alone and used for both axes, so rect must have the aspect of width to
    // height, and width must not be zero.
    double scale = rect.size.width / width;  // map points per screen point
    // The finest band for this scale; coarser bands fill in outside its box.
    std::size_t finest = 0;
    // The last match wins, which needs the bands in order from coarse to fine. With fromScale
    // 1000, 100 and 10, a scale of 50 picks index 1; a scale above them all stays with band 0.
    for (std::size_t i = 0; i < bands_.size(); ++i)
        if (scale <= bands_[i].fromScale) finest = i;
    double k = 1 / scale;
    double minStep = scale / pixelScale / 2;  // half a pixel, in map points
    auto toView = [&](MapPoint p) { return cg::Point{(p.x - rect.origin.x) * k, (p.y - rect.origin.y) * k}; };

    // The power of two at or below the map points per pixel: 300 gives level 8, simplified to 256
    // / 3, about 85 map points or 0.28 pixel. Nearby scales thus share one set of lines. The lower
    // bound keeps log2 off zero.
    const int level = int(std::floor(std::log2(std::max(scale / pixelScale, 1e-9))));
    // Lines farther out than this (view points) are left out.
    const double reach = 4;
    const MapRect near{{rect.origin.x - reach * scale, rect.origin.y - reach * scale},
                       {rect.size.width + 2 * reach * scale, rect.size.height + 2 * reach * scale}};
    // Measured from the last point kept, not the one before, so many tiny steps still add up to a
    // visible one. The final point is kept to hold the line's end in place.
    auto skipped = [&](const MapPoint& p, const MapPoint& last, bool final) {
        return std::fabs(p.x - last.x) < minStep && std::fabs(p.y - last.y) < minStep && !final;
    };

    // The land's rings, cut to the view (and a margin, so that the cuts
    // fall outside it): a tile of the map then fills only its own part of
    // the rings, not all of the rings that reach it.
    const mapdata_detail::Box reachBox{-reach, -reach, width + reach, height + reach};
    std::vector<cg::Point> ring, cut;
    auto landPath = [&](const Band& band) {
        ctx.beginPath();
        for (const auto& tile : band.tiles) {
            if (!MapRectIntersectsRect(tile.box, rect)) continue;
            for (const auto& part : tile.layers[0]) {
                if (part.count == 0) continue;
                const MapPoint* pts = band.points.data() + part.begin;
                MapPoint last = pts[0];
                ring.assign(1, toView(last));
                for (std::uint32_t i = 1; i < part.count; ++i) {
                    if (skipped(pts[i], last, i + 1 == part.count)) continue;
                    last = pts[i];
                    ring.push_back(toView(last));
                }
                // The shape may be ring or cut itself, so it goes into the path before the next
                // part reuses them.
                const std::vector<cg::Point>& shape = mapdata_detail::clipRing(ring, reachBox, cut);
                if (shape.empty()) continue;
                ctx.moveToPoint(shape[0].x, shape[0].y);
                for (std::size_t i = 1; i < shape.size(); ++i) ctx.addLineToPoint(shape[i].x, shape[i].y);
                ctx.closePath();
            }
        }
    };

    // A layer's lines, simplified for the level, without the pieces out of
    // reach. Dashes (on, off > 0) are laid here from each line's start, so
    // they fall in the same places whatever part of the map is drawn (a tile
    // of it or the whole view).
    auto linePath = [&](std::size_t bandIndex, int layer, double on, double off) {
        const Band& band = bands_[bandIndex];
        const Lines& lines = linesFor(bandIndex, level);
        const double period = on + off;
        const double x0 = -reach, y0 = -reach, x1 = width + reach, y1 = height + reach;
        // True when both ends lie beyond the same side. A slanting piece that passes a corner may
        // count as within reach, which costs some drawing but loses nothing.
        auto out = [&](cg::Point a, cg::Point b) {
            return std::max(a.x, b.x) < x0 || std::min(a.x, b.x) > x1 || std::max(a.y, b.y) < y0 ||
                   std::min(a.y, b.y) > y1;
        };
        ctx.beginPath();
        for (std::size_t t = 0; t < band.tiles.size(); ++t) {
            // Tested against the wider rectangle, unlike the land, because a stroke has width and
            // a line just outside the view can show at its edge.
            if (!MapRectIntersectsRect(band.tiles[t].box, near)) continue;
            for (const auto& part : lines.tiles[layer][t]) {
                if (part.count < 2) continue;
                const MapPoint* pts = lines.points.data() + part.begin;
                MapPoint last = pts[0];
                cg::Point a = toView(last);
                bool open = false;  // a piece is being drawn, ending at a
                double phase = 0;   // into the dash period
                for (std::uint32_t i = 1; i < part.count; ++i) {
                    if (skipped(pts[i], last, i + 1 == part.count)) continue;
                    last = pts[i];
                    const cg::Point b = toView(last);
                    const double len = std::hypot(b.x - a.x, b.y - a.y);
                    if (out(a, b)) {
                        open = false;
                        // The pattern advances over the undrawn length too, or the dashes would
                        // shift with the part of the map being drawn.
                        if (period > 0) phase = std::fmod(phase + len, period);
                    } else if (period <= 0) {
                        // A new piece starts only after a gap; otherwise the path goes on, so that
                        // corners are joined.
                        if (!open) ctx.moveToPoint(a.x, a.y);
                        ctx.addLineToPoint(b.x, b.y);
                        open = true;
                    } else {
                        // Walks the segment one dash or gap at a time. With 4 on, 2 off, phase 3
                        // and length 5, it draws from 0 to 1, skips to 3 and draws from 3 to 5,
                        // leaving phase 2 and the dash open for the next segment.
                        for (double done = 0; done < len;) {
                            const bool dash = phase < on;
                            const double left = (dash ? on : period) - phase;
                            const double step = std::min(left, len - done);
                            if (dash) {
                                const double f0 = done / len, f1 = (done + step) / len;
                                if (!open) ctx.moveToPoint(a.x + (b.x - a.x) * f0, a.y + (b.y - a.y) * f0);
                                ctx.addLineToPoint(a.x + (b.x - a.x) * f1, a.y + (b.y - a.y) * f1);
                                open = step < left;  // the dash goes on past this corner
                            } else {
                                open = false;
                            }
                            done += step;
                            phase += step;
                            if (phase >= period) phase -= period;
                        }
                    }
                    a = b;
                }
            }
        }
    };

    auto drawBand = [&](std::size_t bandIndex) {
        ctx.setFillColor(style.land);
        landPath(bands_[bandIndex]);
        // Even-odd, so a ring lying inside another leaves a hole in the land.
        ctx.eoFillPath();
        // No coastline stroke: the rings are cut at tile edges, which a
        // stroke would show. Bevelled corners: at these widths they look as
        // round ones do, at a fraction of the cost.
        ctx.setLineJoin(cg::LineJoin::Bevel);
        // Each layer is a path of its own, since colour and width apply to a whole stroke. At a
        // scale of 100000 the province lines and borders are drawn but no rivers.
        if (scale < 60000) {
            ctx.setStrokeColor(style.river);
            ctx.setLineWidth(1);
            linePath(bandIndex, 1, 0, 0);
            ctx.strokePath();
        }
        // Close in, the province outlines' own coast parts stray from the
        // coastline; they are left out there.
        if (scale < 150000 && scale > 6000) {
            ctx.setStrokeColor(style.province);
            ctx.setLineWidth(0.8);
            linePath(bandIndex, 3, 4, 2);
            ctx.strokePath();
        }
        // Borders are drawn at every scale, and last, so they lie over the rivers and province
        // lines.
        ctx.setStrokeColor(style.border);
        ctx.setLineWidth(1.2);
        linePath(bandIndex, 2, 0, 0);
        ctx.strokePath();
    };

    for (std::size_t i = 0; i <= finest && i < bands_.size(); ++i) {
        const Band& band = bands_[i];
        if (!MapRectIntersectsRect(band.box, rect)) continue;
        // A clip can only be narrowed, so each band's is undone by restoring the state before the
        // next band sets its own.
        ctx.saveGState();
        ctx.beginPath();
        ctx.addRect({{0, 0}, {width, height}});
        // Keep each coarser band out of the boxes of the finer ones drawn next.
        for (std::size_t j = i + 1; j <= finest; ++j) {
            auto a = toView(bands_[j].box.origin);
            ctx.addRect({a, {bands_[j].box.size.width * k, bands_[j].box.size.height * k}});
        }
        // The view counts once and a finer band's box within it twice, so even-odd leaves that box
        // out of the clip.
        ctx.eoClip();
        drawBand(i);
        ctx.restoreGState();
    }
    ctx.restoreGState();
}

// The text call is not given ctx, so the caller must have made ctx the current graphics context
// for names and dots to land together.
void MapData::drawLabels(cg::Context& ctx, MapRect rect, double width, double, MapType type) const {
    auto style = mapdata_detail::styleFor(type);
    const double scale = rect.size.width / width;
    const double k = 1 / scale;
    auto toView = [&](MapPoint p) { return cg::Point{(p.x - rect.origin.x) * k, (p.y - rect.origin.y) * k}; };
    ctx.saveGState();
    // Names: cities from a country's scale on, airports close in.
    ui::TextAttributes attrs;
    attrs.font = ui::Font::systemFontOfSize(10);
    attrs.foregroundColor = style.label;
    // A name that would overlap one already drawn is left out.
    std::vector<cg::Rect> taken;
    // Names are tried in file order, so where two clash the earlier one stays.
    for (const auto& l : labels_) {
        if (l.kind == 0 && scale > 120000) continue;
        if (l.kind == 1 && scale > 4000) continue;
        // The point alone decides: a name whose point is outside is left out even if its text
        // would reach in.
        if (!MapRectContainsPoint(rect, l.point)) continue;
        auto v = toView(l.point);
        cg::Size size = ui::sizeWithAttributes(l.text, attrs);
        // Kind 0 goes above its point and the others below, so two names at the same spot both fit
        // while the text is no more than 15 points high.
        cg::Rect box{{v.x + 3, l.kind == 0 ? v.y - 13 : v.y + 2}, size};
        bool clash = false;
        for (const auto& t : taken)
            clash = clash || (box.origin.x < t.origin.x + t.size.width && t.origin.x < box.origin.x + size.width &&
                              box.origin.y < t.origin.y + t.size.height && t.origin.y < box.origin.y + size.height);
        if (clash) continue;
        taken.push_back(box);
        ctx.setFillColor(style.label);
        // The dot waits until its name has found room, so a name left out leaves no bare dot.
        ctx.fillEllipseInRect({{v.x - 1.5, v.y - 1.5}, {3, 3}});
        ui::drawAtPoint(l.text, box.origin, attrs);
    }
    ctx.restoreGState();
}

}  // namespace mk
