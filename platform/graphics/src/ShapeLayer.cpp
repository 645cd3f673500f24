/*
 * Fills and strokes one path for a layer and reports the box that the drawing can cover. The
 * settings are kept in two ways: those in model() are stored between willChangeValue and
 * didChangeValue, while the path, fill rule, cap, join and dash pattern are plain fields whose
 * setters end in shapeChanged(). Drawing and bounds take the first kind from the State passed in
 * and the second from the layer itself. A stroke trimmed by strokeStart and strokeEnd goes through
 * partialPath, which cuts a flattened copy of the path by length.
 */
#include "ca/ShapeLayer.h"

#include <algorithm>
#include <cmath>

#include "LayerInternal.h"

namespace ca {

ZEL_DEFINE_CLASS_NAMED(ShapeLayer, "CAShapeLayer")

namespace shape_layer_detail {

// Adds the closing segment that a closed polyline implies but does not store: a unit square held
// as four points gives 3 from the loop and 1 from the closing side. An empty or one-point polyline
// has length 0.
double polylineLength(const cg::Path::Polyline& p) {
    double len = 0;
    for (std::size_t i = 1; i < p.points.size(); ++i)
        len += std::hypot(p.points[i].x - p.points[i - 1].x, p.points[i].y - p.points[i - 1].y);
    if (p.closed && p.points.size() > 1)
        len += std::hypot(p.points.front().x - p.points.back().x, p.points.front().y - p.points.back().y);
    return len;
}

cg::Point along(cg::Point a, cg::Point b, double u) { return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u}; }

// The part of the path between the lengths from and to, as open polylines
// (a closed subpath that lies wholly inside stays closed).
cg::Path partialPath(const cg::Path& path, double startFraction, double endFraction) {
    auto polys = path.flattened(0.05);
    double total = 0;
    std::vector<double> lengths;
    // emplace_back returns the new element, so each length is stored and summed in one step.
    for (const auto& p : polys) total += lengths.emplace_back(polylineLength(p));
    // The fractions apply to all subpaths laid end to end, not to each one. With lengths 30 and
    // 10, the range 0.5 to 1 runs from 20 to 40: the last 10 of the first subpath and the whole
    // second.
    const double from = startFraction * total, to = endFraction * total;
    cg::Path out;
    double base = 0;
    for (std::size_t k = 0; k < polys.size(); ++k) {
        const auto& poly = polys[k];
        const double len = lengths[k];
        if (base + len < from || base > to || poly.points.empty()) {
            base += len;
            continue;
        }
        if (base >= from && base + len <= to) {
            out.addLines(poly.points);
            if (poly.closed) out.closeSubpath();
            base += len;
            continue;
        }
        // A closed polyline's last segment runs back to its first point.
        const std::size_t n = poly.points.size();
        // n is at least 1 here because empty polylines were skipped above, so n - 1 cannot wrap
        // around. For a closed polyline the index i % n returns to 0 on the last segment.
        const std::size_t segments = poly.closed && n > 1 ? n : n - 1;
        bool drawing = false;
        double acc = base;
        for (std::size_t i = 1; i <= segments; ++i) {
            const cg::Point a = poly.points[i - 1], b = poly.points[i % n];
            const double seg = std::hypot(b.x - a.x, b.y - a.y);
            const double s0 = acc, s1 = acc + seg;
            acc = s1;
            // A segment of zero length must be skipped before the divisions by seg below.
            if (s1 < from || s0 > to || seg <= 0) continue;
            // Turns the cut lengths into positions within this segment: with from at 20, a segment
            // from 15 to 25 starts at u0 = 0.5.
            const double u0 = std::max(0.0, (from - s0) / seg), u1 = std::min(1.0, (to - s0) / seg);
            // Just the first overlapping segment moves the pen; later ones continue the same line,
            // so their corners are stroked as joins, not caps.
            if (!drawing) {
                out.moveTo(along(a, b, u0));
                drawing = true;
            }
            out.lineTo(along(a, b, u1));
            // Leaving early does not shift later subpaths, since base advances by the full len and
            // not by acc.
            if (s1 >= to) break;
        }
        base += len;
    }
    return out;
}

}  // namespace shape_layer_detail

ShapeLayer::ShapeLayer() { isShapeLayer_ = true; }

// The version goes up before changed() runs, so anything changed() calls already sees the new
// number.
void ShapeLayer::shapeChanged() {
    ++shapeVersion_;
    changed();
}

void ShapeLayer::setPath(cg::Path p) {
    if (path_ == p) return;
    path_ = std::move(p);
    shapeChanged();
}

// An equal value returns before willChangeValue, so setting the same colour again announces
// nothing. The store has to stay between the two calls, as in the other setters that write to
// model().
void ShapeLayer::setFillColor(std::optional<ui::Color> c) {
    if (model().fillColor == c) return;
    willChangeValue("fillColor");
    model().fillColor = std::move(c);
    didChangeValue("fillColor");
}

void ShapeLayer::setFillRule(FillRule r) {
    if (fillRule_ == r) return;
    fillRule_ = r;
    shapeChanged();
}

void ShapeLayer::setStrokeColor(std::optional<ui::Color> c) {
    if (model().strokeColor == c) return;
    willChangeValue("strokeColor");
    model().strokeColor = std::move(c);
    didChangeValue("strokeColor");
}

void ShapeLayer::setLineWidth(double w) {
    if (model().lineWidth == w) return;
    willChangeValue("lineWidth");
    model().lineWidth = w;
    didChangeValue("lineWidth");
}

void ShapeLayer::setMiterLimit(double m) {
    if (model().miterLimit == m) return;
    willChangeValue("miterLimit");
    model().miterLimit = m;
    didChangeValue("miterLimit");
}

void ShapeLayer::setLineCap(cg::LineCap c) {
    if (lineCap_ == c) return;
    lineCap_ = c;
    shapeChanged();
}

void ShapeLayer::setLineJoin(cg::LineJoin j) {
    if (lineJoin_ == j) return;
    lineJoin_ = j;
    shapeChanged();
}

void ShapeLayer::setLineDashPattern(std::vector<double> pattern) {
    if (lineDashPattern_ == pattern) return;
    lineDashPattern_ = std::move(pattern);
    shapeChanged();
}

void ShapeLayer::setLineDashPhase(double p) {
    if (model().lineDashPhase == p) return;
    willChangeValue("lineDashPhase");
    model().lineDashPhase = p;
    didChangeValue("lineDashPhase");
}

// Stored as given, even outside 0 to 1; drawShape clamps it when it draws.
void ShapeLayer::setStrokeStart(double s) {
    if (model().strokeStart == s) return;
    willChangeValue("strokeStart");
    model().strokeStart = s;
    didChangeValue("strokeStart");
}

void ShapeLayer::setStrokeEnd(double e) {
    if (model().strokeEnd == e) return;
    willChangeValue("strokeEnd");
    model().strokeEnd = e;
    didChangeValue("strokeEnd");
}

void ShapeLayer::copySettingsTo(Layer& other) const {
    Layer::copySettingsTo(other);
    // A target of another layer type gets just what the base class copies. The fields are assigned
    // directly, without the setters' comparisons and shapeChanged() calls.
    if (auto* o = dynamic_cast<ShapeLayer*>(&other)) {
        o->path_ = path_;
        o->fillRule_ = fillRule_;
        o->lineCap_ = lineCap_;
        o->lineJoin_ = lineJoin_;
        o->lineDashPattern_ = lineDashPattern_;
    }
}

void ShapeLayer::drawShape(cg::Context& ctx, const layer_detail::State& v) const {
    if (path_.isEmpty()) return;
    ctx.saveGState();
    // A pattern colour counts as visible whatever its alpha() says. shapeBounds repeats this test,
    // and the two must agree or a visible fill could fall outside the reported box.
    if (v.fillColor && (v.fillColor->alpha() > 0 || v.fillColor->isPattern())) {
        ctx.setFillColor(*v.fillColor);
        ctx.beginPath();
        ctx.addPath(path_);
        if (fillRule_ == FillRule::EvenOdd)
            ctx.eoFillPath();
        else
            ctx.fillPath();
    }
    const double start = std::clamp(v.strokeStart, 0.0, 1.0), end = std::clamp(v.strokeEnd, 0.0, 1.0);
    if (v.strokeColor && v.lineWidth > 0 && end > start) {
        ctx.setStrokeColor(*v.strokeColor);
        ctx.setLineWidth(v.lineWidth);
        ctx.setLineCap(lineCap_);
        ctx.setLineJoin(lineJoin_);
        ctx.setMiterLimit(v.miterLimit);
        ctx.setLineDash(v.lineDashPhase, lineDashPattern_);
        ctx.beginPath();
        // An untrimmed stroke uses the path itself, which keeps its true curves and spares the
        // flattening.
        if (start <= 0 && end >= 1) {
            ctx.addPath(path_);
        } else {
            ctx.addPath(shape_layer_detail::partialPath(path_, start, end));
        }
        ctx.strokePath();
    }
    ctx.restoreGState();
}

cg::Rect ShapeLayer::shapeBounds(const layer_detail::State& v) const {
    if (path_.isEmpty()) return cg::Rect::null();
    const bool fills = v.fillColor && (v.fillColor->alpha() > 0 || v.fillColor->isPattern());
    const bool strokes = v.strokeColor && v.lineWidth > 0 && v.strokeEnd > v.strokeStart;
    if (!fills && !strokes) return cg::Rect::null();
    // The box covers the whole path even when the stroke is trimmed, so it can be larger than what
    // is drawn.
    cg::Rect box = path_.pathBoundingBox();
    if (box.isNull()) return box;
    if (strokes) {
        // A miter tip can lie up to half the line width times the miter limit from its corner:
        // width 4 and limit 10 give a reach of 20. Limits below 1 count as 1, so the reach stays
        // at least half the width.
        double reach = v.lineWidth / 2;
        if (lineJoin_ == cg::LineJoin::Miter) reach *= std::max(1.0, v.miterLimit);
        // The corner of a square cap lies half a width ahead and half a width aside, which for
        // width 4 is about 2.83 from the end point.
        if (lineCap_ == cg::LineCap::Square) reach = std::max(reach, v.lineWidth / 2 * std::sqrt(2.0));
        box = box.insetBy(-reach, -reach);
    }
    return box;
}

}  // namespace ca
