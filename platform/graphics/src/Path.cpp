/*
 * Builds a vector path as a list of elements (moves, lines, quadratic and cubic curves, closes)
 * and answers questions about it: bounds, flattened polylines, hit tests and equality. The shape
 * builders for arcs, rectangles and ellipses are made out of moveTo, lineTo, addCurve and
 * closeSubpath, which keep elements_, the current point and the start of the open subpath in step.
 * Points are stored already transformed, so both cursor points are in the same space as the
 * elements. The queries walk the elements from the first one, since a curve does not store its
 * start point and takes it from the element before.
 */
#include "cg/Path.h"

#include <algorithm>
#include <cmath>

namespace cg {

namespace path_detail {

constexpr double kTwoPi = 2 * M_PI;

// Extremes of one coordinate of a cubic curve, for tight bounds.
void cubicExtrema(double p0, double p1, double p2, double p3, double& lo, double& hi) {
    auto at = [&](double t) {
        double u = 1 - t;
        return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
    };
    // Derivative: a t^2 + b t + c.
    double a = -p0 + 3 * p1 - 3 * p2 + p3;
    // a, b and c are one third of the true derivative's coefficients; the shared factor does not
    // move the roots. For the values 0, 1, 1, 0 they are 0, -2 and 1, so the turning point is t =
    // 0.5 and the value there 0.75.
    double b = 2 * (p0 - 2 * p1 + p2);
    double c = p1 - p0;
    auto take = [&](double t) {
        // The end points of the curve are left to the caller, which adds them to its box itself.
        if (t > 0 && t < 1) {
            double v = at(t);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    };
    // Without a quadratic term the derivative is linear and has one root. With b gone as well the
    // coordinate runs evenly, so its extremes are the end points. Dividing by 2 * a would not work
    // here.
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12) take(-c / b);
        return;
    }
    double disc = b * b - 4 * a * c;
    // Without a real root the coordinate rises or falls all the way, and the end points bound it.
    if (disc < 0) return;
    double sq = std::sqrt(disc);
    take((-b + sq) / (2 * a));
    take((-b - sq) / (2 * a));
}

// Appends the ends of the line pieces to out, but not p0: the caller's list already ends there.
// The curve is halved until a piece is flat, the first half before the second, so the points come
// out in drawing order.
void flattenCubic(Point p0, Point p1, Point p2, Point p3, double tol, std::vector<Point>& out, int depth = 0) {
    // Flat enough when the control points lie close to the chord.
    double dx = p3.x - p0.x, dy = p3.y - p0.y;
    // Each cross product is a control point's distance from the chord times the chord's length, so
    // the test against tol * tol * len2 needs no root and no division. Chord (0, 0) to (10, 0),
    // both controls at y = 0.02, tol 0.05: d1 + d2 is 0.4, the limit 0.5, so it is flat.
    double d1 = std::fabs((p1.x - p3.x) * dy - (p1.y - p3.y) * dx);
    double d2 = std::fabs((p2.x - p3.x) * dy - (p2.y - p3.y) * dx);
    double len2 = dx * dx + dy * dy;
    bool flat = (d1 + d2) * (d1 + d2) <= tol * tol * std::max(len2, 1e-18);
    // A piece that ends where it began has no chord, and the cross products would call even a wide
    // loop flat. The distances of the controls from p0 decide instead.
    if (len2 < 1e-18) flat = std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p0.x, p2.y - p0.y) <= tol;
    // The depth limit ends the recursion whatever the input, at no more than 2^17 pieces.
    if (flat || depth > 16) {
        out.push_back(p3);
        return;
    }
    // Halving after de Casteljau: midpoints of midpoints give the controls of both halves. m, the
    // curve's point at t = 0.5, ends the first half and starts the second, so no gap opens between
    // them.
    Point a{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2}, b{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2},
        c{(p2.x + p3.x) / 2, (p2.y + p3.y) / 2};
    Point ab{(a.x + b.x) / 2, (a.y + b.y) / 2}, bc{(b.x + c.x) / 2, (b.y + c.y) / 2};
    Point m{(ab.x + bc.x) / 2, (ab.y + bc.y) / 2};
    flattenCubic(p0, a, ab, m, tol, out, depth + 1);
    flattenCubic(m, bc, c, p3, tol, out, depth + 1);
}

}  // namespace path_detail

void Path::moveTo(Point p, const AffineTransform* m) {
    p = tx(p, m);
    // Consecutive moves collapse into one, as in Core Graphics.
    if (!elements_.empty() && elements_.back().type == PathElementType::MoveToPoint)
        elements_.back().points[0] = p;
    else
        elements_.push_back({PathElementType::MoveToPoint, {p}});
    // A later closeSubpath brings the current point back to here.
    current_ = subpathStart_ = p;
}

void Path::lineTo(Point p, const AffineTransform* m) {
    if (elements_.empty()) return moveTo(p, m);  // CG logs and ignores; a move keeps the path usable
    p = tx(p, m);
    // After a close, drawing goes on from the start of the closed subpath. The move is written out
    // so that the new subpath opens with an element of its own; current_ goes in without m because
    // it is stored transformed.
    if (elements_.back().type == PathElementType::CloseSubpath)
        elements_.push_back({PathElementType::MoveToPoint, {current_}});
    elements_.push_back({PathElementType::AddLineToPoint, {p}});
    current_ = p;
}

void Path::addQuadCurve(Point control, Point end, const AffineTransform* m) {
    // On an empty path the curve starts at the stored current point, which is passed without m
    // since it is already transformed.
    if (elements_.empty()) moveTo(current_);
    if (elements_.back().type == PathElementType::CloseSubpath)
        elements_.push_back({PathElementType::MoveToPoint, {current_}});
    Point c = tx(control, m), e = tx(end, m);
    elements_.push_back({PathElementType::AddQuadCurveToPoint, {c, e}});
    current_ = e;
}

void Path::addCurve(Point c1, Point c2, Point end, const AffineTransform* m) {
    if (elements_.empty()) moveTo(current_);
    if (elements_.back().type == PathElementType::CloseSubpath)
        elements_.push_back({PathElementType::MoveToPoint, {current_}});
    Point a = tx(c1, m), b = tx(c2, m), e = tx(end, m);
    elements_.push_back({PathElementType::AddCurveToPoint, {a, b, e}});
    current_ = e;
}

void Path::closeSubpath() {
    // Closing an empty path, or closing twice in a row, adds nothing.
    if (elements_.empty() || elements_.back().type == PathElementType::CloseSubpath) return;
    elements_.push_back({PathElementType::CloseSubpath, {}});
    current_ = subpathStart_;
}

// Appends a circular arc as cubics that continue from the current point, so the caller must have
// put that point at angle a0. A negative sweep runs the other way: step and k both turn negative
// with it.
void Path::arcSegments(Point c, double r, double a0, double sweep, const AffineTransform* m) {
    // Each piece spans at most a quarter turn; its handles have length k r.
    int n = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (M_PI / 2) - 1e-9)));
    // The 1e-9 taken off before rounding up keeps a full turn at four pieces when the quotient
    // comes out a hair above 4.
    double step = sweep / n;
    // Handle length for an arc of angle step and radius 1; a quarter turn gives 4/3 tan(pi/8),
    // about 0.5523.
    double k = 4.0 / 3.0 * std::tan(step / 4);
    double a = a0;
    for (int i = 0; i < n; ++i) {
        double b = a + step;
        double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        // The handles follow the circle's tangents, forward from angle a and backward from angle
        // b, so neighbouring pieces join smoothly.
        Point p1{c.x + r * (ca - k * sa), c.y + r * (sa + k * ca)};
        Point p2{c.x + r * (cb + k * sb), c.y + r * (sb - k * cb)};
        Point p3{c.x + r * cb, c.y + r * sb};
        addCurve(p1, p2, p3, m);
        a = b;
    }
}

// Joins an arc to the path: a line leads to its start point, or a move when the path is empty or
// was just closed. With no sweep or no radius, that start point is the whole addition.
void Path::addRelativeArc(Point center, double radius, double startAngle, double delta, const AffineTransform* m) {
    Point start{center.x + radius * std::cos(startAngle), center.y + radius * std::sin(startAngle)};
    if (elements_.empty() || elements_.back().type == PathElementType::CloseSubpath)
        moveTo(start, m);
    else
        lineTo(start, m);
    if (delta == 0 || radius == 0) return;
    arcSegments(center, radius, startAngle, delta, m);
}

void Path::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise,
                  const AffineTransform* m) {
    using path_detail::kTwoPi;
    double d = endAngle - startAngle;
    double sweep;
    if (!clockwise) {
        // A difference of a full turn or more in the drawing direction becomes exactly one turn,
        // where fmod alone would reduce 2 pi to nothing. Other remainders are shifted to the sign
        // of the direction: from 0 to -pi/2 gives 3/2 pi here, but -pi/2 when clockwise.
        sweep = d >= kTwoPi ? kTwoPi : std::fmod(d, kTwoPi);
        if (sweep < 0) sweep += kTwoPi;
    } else {
        sweep = -d >= kTwoPi ? -kTwoPi : std::fmod(d, kTwoPi);
        if (sweep > 0) sweep -= kTwoPi;
    }
    addRelativeArc(center, radius, startAngle, sweep, m);
}

void Path::addArcToPoint(Point p1, Point p2, double radius, const AffineTransform* m) {
    // Work in user space: the current point is stored transformed, so undo m for it.
    Point p0 = current_;
    if (m) p0 = m->inverted().apply(p0);
    // There is no current point to make a corner with, so the path merely starts at p1.
    if (elements_.empty()) {
        moveTo(p1, m);
        return;
    }
    double v1x = p0.x - p1.x, v1y = p0.y - p1.y, v2x = p2.x - p1.x, v2y = p2.y - p1.y;
    double l1 = std::hypot(v1x, v1y), l2 = std::hypot(v2x, v2y);
    double cross = v1x * v2y - v1y * v2x;
    // Without a real corner (no radius, a repeated point, or edges along one line) a plain line to
    // p1 is drawn. This also keeps the divisions by l1, l2, bl and the tangent below away from
    // zero.
    if (radius <= 0 || l1 == 0 || l2 == 0 || std::fabs(cross) < 1e-12 * l1 * l2) {
        lineTo(p1, m);
        return;
    }
    // Worked case: p0 (10, 0), p1 (0, 0), p2 (0, 10), radius 2. half is 45 degrees and dist 2, so
    // the tangent points are (2, 0) and (0, 2) and the centre is (2, 2). The clamp below guards
    // acos against a cosine rounded past 1.
    double cosA = (v1x * v2x + v1y * v2y) / (l1 * l2);
    double half = std::acos(std::clamp(cosA, -1.0, 1.0)) / 2;
    double dist = radius / std::tan(half);
    Point t1{p1.x + v1x / l1 * dist, p1.y + v1y / l1 * dist};
    Point t2{p1.x + v2x / l2 * dist, p1.y + v2y / l2 * dist};
    // The centre lies on the bisector, radius away from both tangents.
    double bx = v1x / l1 + v2x / l2, by = v1y / l1 + v2y / l2, bl = std::hypot(bx, by);
    double cd = radius / std::sin(half);
    Point c{p1.x + bx / bl * cd, p1.y + by / bl * cd};
    double a0 = std::atan2(t1.y - c.y, t1.x - c.x), a1 = std::atan2(t2.y - c.y, t2.x - c.x);
    // The two angles can lie on either side of the seam at pi. In the worked case they are -pi/2
    // and pi, a difference of 3/2 pi, which the loops bring to -pi/2.
    double sweep = a1 - a0;
    // The short way round, in the turning direction of the corner.
    while (sweep > M_PI) sweep -= path_detail::kTwoPi;
    while (sweep < -M_PI) sweep += path_detail::kTwoPi;
    // arcSegments starts from the current point, so the line must reach t1 first.
    lineTo(t1, m);
    arcSegments(c, radius, a0, sweep, m);
}

void Path::addRect(const Rect& r0, const AffineTransform* m) {
    // Negative sizes are turned positive first, so the corners are visited in the same order for
    // them too.
    Rect r = r0.standardized();
    moveTo({r.minX(), r.minY()}, m);
    lineTo({r.maxX(), r.minY()}, m);
    lineTo({r.maxX(), r.maxY()}, m);
    lineTo({r.minX(), r.maxY()}, m);
    closeSubpath();
}

void Path::addEllipseInRect(const Rect& r0, const AffineTransform* m) {
    Rect r = r0.standardized();
    double rx = r.width() / 2, ry = r.height() / 2, cx = r.midX(), cy = r.midY();
    constexpr double k = 0.5522847498307936;  // 4/3 (sqrt 2 - 1)
    // Four quarter curves, starting at the right-hand point and going towards larger y. k is the
    // quarter-turn handle length that arcSegments computes, applied to rx and ry separately.
    moveTo({cx + rx, cy}, m);
    addCurve({cx + rx, cy + k * ry}, {cx + k * rx, cy + ry}, {cx, cy + ry}, m);
    addCurve({cx - k * rx, cy + ry}, {cx - rx, cy + k * ry}, {cx - rx, cy}, m);
    addCurve({cx - rx, cy - k * ry}, {cx - k * rx, cy - ry}, {cx, cy - ry}, m);
    addCurve({cx + k * rx, cy - ry}, {cx + rx, cy - k * ry}, {cx + rx, cy}, m);
    closeSubpath();
}

void Path::addRoundedRect(const Rect& r0, double cw, double ch, const AffineTransform* m) {
    Rect r = r0.standardized();
    // A corner takes at most half a side: 100 by 40 with corners of 30 by 30 gets 30 by 20, and
    // the straight pieces of the short sides shrink to nothing. A corner with no extent in one
    // direction is square, hence the plain rectangle.
    cw = std::clamp(cw, 0.0, r.width() / 2);
    ch = std::clamp(ch, 0.0, r.height() / 2);
    if (cw == 0 || ch == 0) return addRect(r, m);
    constexpr double k = 0.5522847498307936;
    double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    moveTo({x0 + cw, y0}, m);
    lineTo({x1 - cw, y0}, m);
    addCurve({x1 - cw + k * cw, y0}, {x1, y0 + ch - k * ch}, {x1, y0 + ch}, m);
    lineTo({x1, y1 - ch}, m);
    addCurve({x1, y1 - ch + k * ch}, {x1 - cw + k * cw, y1}, {x1 - cw, y1}, m);
    lineTo({x0 + cw, y1}, m);
    addCurve({x0 + cw - k * cw, y1}, {x0, y1 - ch + k * ch}, {x0, y1 - ch}, m);
    lineTo({x0, y0 + ch}, m);
    addCurve({x0, y0 + ch - k * ch}, {x0 + cw - k * cw, y0}, {x0 + cw, y0}, m);
    closeSubpath();
}

void Path::addLines(const std::vector<Point>& pts, const AffineTransform* m) {
    for (size_t i = 0; i < pts.size(); ++i) i == 0 ? moveTo(pts[i], m) : lineTo(pts[i], m);
}

void Path::addPath(const Path& o, const AffineTransform* m) {
    // The elements are replayed through the building methods instead of copied, so consecutive
    // moves collapse, drawing after a close gets its move, and the cursor points end up where the
    // added path ends.
    for (const auto& e : o.elements_) {
        switch (e.type) {
            case PathElementType::MoveToPoint:
                moveTo(e.points[0], m);
                break;
            case PathElementType::AddLineToPoint:
                lineTo(e.points[0], m);
                break;
            case PathElementType::AddQuadCurveToPoint:
                addQuadCurve(e.points[0], e.points[1], m);
                break;
            case PathElementType::AddCurveToPoint:
                addCurve(e.points[0], e.points[1], e.points[2], m);
                break;
            case PathElementType::CloseSubpath:
                closeSubpath();
                break;
        }
    }
}

// The box of the stored points with the curve handles included, so it can be larger than the drawn
// curve; pathBoundingBox gives the tight one.
Rect Path::boundingBox() const {
    if (elements_.empty()) return Rect::null();
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const auto& e : elements_) {
        int n = e.type == PathElementType::CloseSubpath          ? 0
                : e.type == PathElementType::AddCurveToPoint     ? 3
                : e.type == PathElementType::AddQuadCurveToPoint ? 2
                                                                 : 1;
        for (int i = 0; i < n; ++i) {
            x0 = std::min(x0, e.points[i].x);
            x1 = std::max(x1, e.points[i].x);
            y0 = std::min(y0, e.points[i].y);
            y1 = std::max(y1, e.points[i].y);
        }
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect Path::pathBoundingBox() const {
    if (elements_.empty()) return Rect::null();
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    auto add = [&](Point p) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    };
    Point cur{}, start{};
    for (const auto& e : elements_) {
        switch (e.type) {
            case PathElementType::MoveToPoint:
                cur = start = e.points[0];
                add(cur);
                break;
            case PathElementType::AddLineToPoint:
                cur = e.points[0];
                add(cur);
                break;
            case PathElementType::AddQuadCurveToPoint: {
                // The quadratic is raised to the cubic that draws the same curve: each handle lies
                // two thirds of the way from an end point to the single control. Values 0, 3, 0
                // become 0, 2, 2, 0, with the peak at 1.5 either way.
                Point c1{cur.x + 2.0 / 3 * (e.points[0].x - cur.x), cur.y + 2.0 / 3 * (e.points[0].y - cur.y)};
                Point c2{e.points[1].x + 2.0 / 3 * (e.points[0].x - e.points[1].x),
                         e.points[1].y + 2.0 / 3 * (e.points[0].y - e.points[1].y)};
                // x and y are searched separately, and interior extremes go straight into the
                // running box; add(cur) below brings in the end point.
                path_detail::cubicExtrema(cur.x, c1.x, c2.x, e.points[1].x, x0, x1);
                path_detail::cubicExtrema(cur.y, c1.y, c2.y, e.points[1].y, y0, y1);
                cur = e.points[1];
                add(cur);
                break;
            }
            case PathElementType::AddCurveToPoint:
                path_detail::cubicExtrema(cur.x, e.points[0].x, e.points[1].x, e.points[2].x, x0, x1);
                path_detail::cubicExtrema(cur.y, e.points[0].y, e.points[1].y, e.points[2].y, y0, y1);
                cur = e.points[2];
                add(cur);
                break;
            case PathElementType::CloseSubpath:
                cur = start;
                break;
        }
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Gives one polyline for each subpath. A close sets the closed flag and adds no point, so a reader
// must join the last point to the first itself, as containsPoint does.
std::vector<Path::Polyline> Path::flattened(double tol) const {
    std::vector<Polyline> out;
    Point cur{}, start{};
    for (const auto& e : elements_) {
        switch (e.type) {
            case PathElementType::MoveToPoint:
                out.push_back({{e.points[0]}, false});
                cur = start = e.points[0];
                break;
            case PathElementType::AddLineToPoint:
                if (out.empty()) out.push_back({{cur}, false});
                out.back().points.push_back(e.points[0]);
                cur = e.points[0];
                break;
            case PathElementType::AddQuadCurveToPoint: {
                if (out.empty()) out.push_back({{cur}, false});
                Point c1{cur.x + 2.0 / 3 * (e.points[0].x - cur.x), cur.y + 2.0 / 3 * (e.points[0].y - cur.y)};
                Point c2{e.points[1].x + 2.0 / 3 * (e.points[0].x - e.points[1].x),
                         e.points[1].y + 2.0 / 3 * (e.points[0].y - e.points[1].y)};
                path_detail::flattenCubic(cur, c1, c2, e.points[1], tol, out.back().points);
                cur = e.points[1];
                break;
            }
            case PathElementType::AddCurveToPoint:
                if (out.empty()) out.push_back({{cur}, false});
                path_detail::flattenCubic(cur, e.points[0], e.points[1], e.points[2], tol, out.back().points);
                cur = e.points[2];
                break;
            case PathElementType::CloseSubpath:
                if (!out.empty()) out.back().closed = true;
                cur = start;
                break;
        }
    }
    return out;
}

bool Path::containsPoint(Point p, bool evenOdd, const AffineTransform* m) const {
    // The point is taken back into the path's own space, so the flattening tolerance of 0.05 below
    // is in path units whatever m is.
    if (m) p = m->inverted().apply(p);
    int winding = 0;
    for (const auto& poly : flattened(0.05)) {
        const auto& v = poly.points;
        size_t n = v.size();
        // A lone move has no edges and encloses nothing.
        if (n < 2) continue;
        for (size_t i = 0; i < n; ++i) {
            Point a = v[i], b = v[(i + 1) % n];
            // Counts the edges that cross the level of p at a larger x, upward ones as +1 and
            // downward ones as -1. Counting the lower end but not the upper makes a shared vertex
            // count once and level edges not at all. Edge (5, 0) to (5, 10) with p (2, 5) gives 0
            // - (-3 * 10) = 30, so it counts.
            if (a.y <= p.y) {
                if (b.y > p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) > 0) ++winding;
            } else if (b.y <= p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) < 0) {
                --winding;
            }
        }
    }
    // A crossing changes winding by one, so its lowest bit is the parity that the even-odd rule
    // asks for.
    return evenOdd ? (winding & 1) != 0 : winding != 0;
}

void Path::apply(const AffineTransform& t) {
    for (auto& e : elements_)
        for (auto& q : e.points) q = t.apply(q);
    // The cursor points move along; otherwise the next curve or close would refer to the place
    // before the transform.
    current_ = t.apply(current_);
    subpathStart_ = t.apply(subpathStart_);
}

Path Path::transformed(const AffineTransform& t) const {
    Path p = *this;
    p.apply(t);
    return p;
}

void Path::forEach(const std::function<void(const PathElement&)>& f) const {
    for (const auto& e : elements_) f(e);
}

// Compares kinds and points in order and leaves the cursor points out. The renderer's ShadowKey
// relies on this to notice a changed shadow path.
bool Path::operator==(const Path& o) const {
    if (elements_.size() != o.elements_.size()) return false;
    for (size_t i = 0; i < elements_.size(); ++i) {
        const auto &a = elements_[i], &b = o.elements_[i];
        if (a.type != b.type) return false;
        int n = a.type == PathElementType::CloseSubpath          ? 0
                : a.type == PathElementType::AddCurveToPoint     ? 3
                : a.type == PathElementType::AddQuadCurveToPoint ? 2
                                                                 : 1;
        for (int k = 0; k < n; ++k)
            if (!(a.points[k] == b.points[k])) return false;
    }
    return true;
}

}  // namespace cg
