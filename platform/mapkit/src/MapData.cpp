#include "mk/MapData.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "cg/Context.h"
#include "ns/Bundle.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/StringDrawing.h"
#include "ui/TextAttributes.h"

namespace mk {

namespace mapdata_detail {

struct Reader {
    const std::uint8_t* p;
    const std::uint8_t* end;
    bool ok = true;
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
    std::int64_t zvar() {
        std::uint64_t v = uvar();
        return (v & 1) ? -std::int64_t(v >> 1) - 1 : std::int64_t(v >> 1);
    }
    template <class T>
    T fixed() {
        T v{};
        if (std::size_t(end - p) < sizeof v) return ok = false, v;
        std::memcpy(&v, p, sizeof v);
        p += sizeof v;
        return v;
    }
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

}  // namespace mapdata_detail

const MapData& MapData::shared() {
    static MapData data;
    static std::once_flag once;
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
    if (bytes.size() < 8 || std::memcmp(bytes.data(), "ZMAP", 4) != 0 || bytes[4] != 1 || bytes[6] != 4) return false;
    r.p += 8;
    std::vector<Band> bands(bytes[5]);
    for (auto& band : bands) {
        band.fromScale = r.fixed<float>();
        band.box = r.box();
        std::uint64_t tiles = r.uvar();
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
                    double x = tile.box.origin.x, y = tile.box.origin.y;
                    for (std::uint64_t i = 0; i < n; ++i) {
                        x += double(r.zvar());
                        y += double(r.zvar());
                        band.points.push_back({x, y});
                    }
                    if (!r.ok) return false;
                }
            }
        }
    }
    std::uint64_t labels = r.uvar();
    std::vector<Label> out;
    for (std::uint64_t i = 0; r.ok && i < labels; ++i) {
        Label l;
        l.point.x = double(r.zvar());
        l.point.y = double(r.zvar());
        l.kind = r.fixed<std::uint8_t>();
        std::uint64_t len = r.uvar();
        if (!r.ok || len > std::uint64_t(r.end - r.p)) return false;
        l.text.assign(reinterpret_cast<const char*>(r.p), len);
        r.p += len;
        out.push_back(std::move(l));
    }
    if (!r.ok) return false;
    bands_ = std::move(bands);
    labels_ = std::move(out);
    return true;
}

void MapData::draw(cg::Context& ctx, MapRect rect, double width, double height, double pixelScale,
                   MapType type) const {
    auto style = mapdata_detail::styleFor(type);
    ctx.saveGState();
    ctx.setFillColor(style.sea);
    ctx.fillRect({{0, 0}, {width, height}});
    double scale = rect.size.width / width;  // map points per screen point
    // The finest band for this scale; coarser bands fill in outside its box.
    std::size_t finest = 0;
    for (std::size_t i = 0; i < bands_.size(); ++i)
        if (scale <= bands_[i].fromScale) finest = i;
    double k = 1 / scale;
    double minStep = scale / pixelScale / 2;  // half a pixel, in map points
    auto toView = [&](MapPoint p) { return cg::Point{(p.x - rect.origin.x) * k, (p.y - rect.origin.y) * k}; };

    auto layerPath = [&](const Band& band, int layer, bool closed) {
        ctx.beginPath();
        for (const auto& tile : band.tiles) {
            if (!MapRectIntersectsRect(tile.box, rect)) continue;
            for (const auto& part : tile.layers[layer]) {
                const MapPoint* pts = band.points.data() + part.begin;
                MapPoint last = pts[0];
                auto v = toView(last);
                ctx.moveToPoint(v.x, v.y);
                for (std::uint32_t i = 1; i < part.count; ++i) {
                    const MapPoint& p = pts[i];
                    if (std::fabs(p.x - last.x) < minStep && std::fabs(p.y - last.y) < minStep &&
                        i + 1 < part.count)
                        continue;
                    last = p;
                    v = toView(p);
                    ctx.addLineToPoint(v.x, v.y);
                }
                if (closed) ctx.closePath();
            }
        }
    };

    auto drawBand = [&](const Band& band) {
        ctx.setFillColor(style.land);
        layerPath(band, 0, true);
        ctx.eoFillPath();
        // No coastline stroke: the rings are cut at tile edges, which a
        // stroke would show.
        ctx.setLineJoin(cg::LineJoin::Round);
        if (scale < 60000) {
            ctx.setStrokeColor(style.river);
            ctx.setLineWidth(1);
            layerPath(band, 1, false);
            ctx.strokePath();
        }
        // Close in, the province outlines' own coast parts stray from the
        // coastline; they are left out there.
        if (scale < 150000 && scale > 6000) {
            ctx.setStrokeColor(style.province);
            ctx.setLineWidth(0.8);
            ctx.setLineDash(0, {4, 2});
            layerPath(band, 3, false);
            ctx.strokePath();
            ctx.setLineDash(0, {});
        }
        ctx.setStrokeColor(style.border);
        ctx.setLineWidth(1.2);
        layerPath(band, 2, false);
        ctx.strokePath();
    };

    for (std::size_t i = 0; i <= finest && i < bands_.size(); ++i) {
        const Band& band = bands_[i];
        if (!MapRectIntersectsRect(band.box, rect)) continue;
        ctx.saveGState();
        ctx.beginPath();
        ctx.addRect({{0, 0}, {width, height}});
        // Keep each coarser band out of the boxes of the finer ones drawn next.
        for (std::size_t j = i + 1; j <= finest; ++j) {
            auto a = toView(bands_[j].box.origin);
            ctx.addRect({a, {bands_[j].box.size.width * k, bands_[j].box.size.height * k}});
        }
        ctx.eoClip();
        drawBand(band);
        ctx.restoreGState();
    }

    // Names: cities from a country's scale on, airports close in.
    ui::TextAttributes attrs;
    attrs.font = ui::Font::systemFontOfSize(10);
    attrs.foregroundColor = style.label;
    // A name that would overlap one already drawn is left out.
    std::vector<cg::Rect> taken;
    for (const auto& l : labels_) {
        if (l.kind == 0 && scale > 120000) continue;
        if (l.kind == 1 && scale > 4000) continue;
        if (!MapRectContainsPoint(rect, l.point)) continue;
        auto v = toView(l.point);
        cg::Size size = ui::sizeWithAttributes(l.text, attrs);
        cg::Rect box{{v.x + 3, l.kind == 0 ? v.y - 13 : v.y + 2}, size};
        bool clash = false;
        for (const auto& t : taken)
            clash = clash || (box.origin.x < t.origin.x + t.size.width && t.origin.x < box.origin.x + size.width &&
                              box.origin.y < t.origin.y + t.size.height && t.origin.y < box.origin.y + size.height);
        if (clash) continue;
        taken.push_back(box);
        ctx.setFillColor(style.label);
        ctx.fillEllipseInRect({{v.x - 1.5, v.y - 1.5}, {3, 3}});
        ui::drawAtPoint(l.text, box.origin, attrs);
    }
    ctx.restoreGState();
}

}  // namespace mk
