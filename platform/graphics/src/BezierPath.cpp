/*
 * Builds vector outlines (rectangles, ovals, rounded rectangles, arcs) and draws them into
 * whatever graphics context is current. The factories wrap a finished cg::Path, or start from an
 * empty path and append to it. Drawing replaces the context's current path with path_ and then
 * fills, strokes or clips. Without a current context, drawing does nothing.
 */
#include "ui/BezierPath.h"

#include <algorithm>
#include <cmath>

#include "ui/GraphicsContext.h"

namespace ui {

BezierPath BezierPath::bezierPathWithRect(const cg::Rect& r) { return BezierPath(cg::Path::withRect(r)); }

BezierPath BezierPath::bezierPathWithOvalInRect(const cg::Rect& r) {
    return BezierPath(cg::Path::withEllipseInRect(r));
}

BezierPath BezierPath::bezierPathWithRoundedRect(const cg::Rect& r, double radius) {
    // Both radii are equal, so a single number rounds the four corners alike.
    return bezierPathWithRoundedRect(r, RectCornerAllCorners, {radius, radius});
}

BezierPath BezierPath::bezierPathWithRoundedRect(const cg::Rect& r0, unsigned corners, cg::Size radii) {
    // Standardizing first keeps width and height non-negative; std::clamp needs its upper bound to
    // be at least 0.
    cg::Rect r = r0.standardized();
    // The radius stops at half the shorter side, so neighbouring arcs cannot overlap: a 100 by 40
    // rectangle asked for 30 gets 20.
    double rad = std::clamp(radii.width, 0.0, std::min(r.width(), r.height()) / 2);
    // With a zero radius each corner is a plain lineTo.
    auto has = [&](unsigned c) { return (corners & c) != 0 && rad > 0; };
    double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    cg::Path p;
    // Clockwise on screen from the top-left corner, as UIKit builds it; each arc
    // brings its own line from the point before.
    p.moveTo({x0 + (has(RectCornerTopLeft) ? rad : 0), y0});
    if (has(RectCornerTopRight)) {
        p.addArc({x1 - rad, y0 + rad}, rad, -M_PI / 2, 0, false);
    } else {
        p.lineTo({x1, y0});
    }
    if (has(RectCornerBottomRight)) {
        p.addArc({x1 - rad, y1 - rad}, rad, 0, M_PI / 2, false);
    } else {
        p.lineTo({x1, y1});
    }
    if (has(RectCornerBottomLeft)) {
        p.addArc({x0 + rad, y1 - rad}, rad, M_PI / 2, M_PI, false);
    } else {
        p.lineTo({x0, y1});
    }
    if (has(RectCornerTopLeft)) {
        p.addArc({x0 + rad, y0 + rad}, rad, M_PI, 3 * M_PI / 2, false);
    } else {
        p.lineTo({x0, y0});
    }
    p.closeSubpath();
    return BezierPath(std::move(p));
}

BezierPath BezierPath::bezierPathWithArcCenter(cg::Point c, double radius, double start, double end, bool clockwise) {
    BezierPath b;
    b.addArcWithCenter(c, radius, start, end, clockwise);
    return b;
}

namespace bezier_detail {
void applyLineSettings(cg::Context& c, const BezierPath& b) {
    c.setLineWidth(b.lineWidth);
    c.setLineCap(b.lineCapStyle);
    c.setLineJoin(b.lineJoinStyle);
    c.setMiterLimit(b.miterLimit);
    c.setLineDash(b.lineDashPhase, b.lineDash);
}
}  // namespace bezier_detail

void BezierPath::fill() const {
    auto* c = GraphicsGetCurrentContext();
    if (!c) return;
    // Drops any path the caller left in the context, which would otherwise be filled too.
    c->beginPath();
    c->addPath(path_);
    usesEvenOddFillRule ? c->eoFillPath() : c->fillPath();
}

void BezierPath::stroke() const {
    auto* c = GraphicsGetCurrentContext();
    if (!c) return;
    // The line settings belong to this path alone; the save and restore keep them from leaking
    // into the caller's later strokes.
    c->saveGState();
    bezier_detail::applyLineSettings(*c, *this);
    c->beginPath();
    c->addPath(path_);
    c->strokePath();
    c->restoreGState();
}

void BezierPath::addClip() const {
    auto* c = GraphicsGetCurrentContext();
    if (!c) return;
    c->beginPath();
    c->addPath(path_);
    // The clip stays in force after returning, so callers bracket this with a save and restore of
    // their own.
    usesEvenOddFillRule ? c->eoClip() : c->clip();
}

}  // namespace ui
