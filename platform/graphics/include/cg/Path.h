#pragma once
// CGPath / CGMutablePath: subpaths of lines, quadratic and cubic curves.
// Arcs and ellipses are stored as cubic curves, as Core Graphics does, so a
// path transforms exactly. A path is a plain value.
//
// Arcs follow Core Graphics: angles run from the x axis towards the y axis,
// and clockwise = true means decreasing angles. In a top-left (flipped)
// context decreasing angles turn counter-clockwise on screen, which is why
// ui::BezierPath passes !clockwise.

#include <cstdint>
#include <functional>
#include <vector>

#include "cg/AffineTransform.h"
#include "cg/Geometry.h"

namespace cg {

enum class PathElementType : std::uint8_t {
    MoveToPoint = 0,
    AddLineToPoint,
    AddQuadCurveToPoint,
    AddCurveToPoint,
    CloseSubpath
};

struct PathElement {
    PathElementType type;
    // 1 point for move and line, 2 for a quadratic curve, 3 for a cubic curve, 0 for close.
    Point points[3];
};

class Path {
public:
    Path() = default;

    bool isEmpty() const { return elements_.empty(); }
    // The end of the last element (the subpath start after a close); zero when empty.
    Point currentPoint() const { return current_; }
    const std::vector<PathElement>& elements() const { return elements_; }

    void moveTo(Point p, const AffineTransform* m = nullptr);
    void moveTo(double x, double y) { moveTo(Point{x, y}); }
    void lineTo(Point p, const AffineTransform* m = nullptr);
    void lineTo(double x, double y) { lineTo(Point{x, y}); }
    void addQuadCurve(Point control, Point end, const AffineTransform* m = nullptr);
    void addCurve(Point control1, Point control2, Point end, const AffineTransform* m = nullptr);
    void closeSubpath();

    // CGPathAddArc: a line from the current point to the arc's start (or a
    // move when the path is empty), then the arc. A sweep of a full turn or
    // more draws the whole circle once.
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise,
                const AffineTransform* m = nullptr);
    // CGPathAddRelativeArc: sweeps by delta (positive = increasing angles).
    void addRelativeArc(Point center, double radius, double startAngle, double delta,
                        const AffineTransform* m = nullptr);
    // CGPathAddArcToPoint: the arc of the given radius tangent to the lines
    // current point -> p1 and p1 -> p2, preceded by a line to its start.
    void addArcToPoint(Point p1, Point p2, double radius, const AffineTransform* m = nullptr);
    // A closed subpath: move to the origin, lines counter-clockwise in
    // Core Graphics' terms (min x/min y, max x, max y, min x), close.
    void addRect(const Rect& r, const AffineTransform* m = nullptr);
    void addEllipseInRect(const Rect& r, const AffineTransform* m = nullptr);
    // Corner radii are clamped to half the width and height.
    void addRoundedRect(const Rect& r, double cornerWidth, double cornerHeight, const AffineTransform* m = nullptr);
    void addLines(const std::vector<Point>& points, const AffineTransform* m = nullptr);
    void addPath(const Path& other, const AffineTransform* m = nullptr);

    static Path withRect(const Rect& r) {
        Path p;
        p.addRect(r);
        return p;
    }
    static Path withEllipseInRect(const Rect& r) {
        Path p;
        p.addEllipseInRect(r);
        return p;
    }
    static Path withRoundedRect(const Rect& r, double cornerWidth, double cornerHeight) {
        Path p;
        p.addRoundedRect(r, cornerWidth, cornerHeight);
        return p;
    }

    // CGPathGetBoundingBox: includes control points; null for an empty path.
    Rect boundingBox() const;
    // CGPathGetPathBoundingBox: the tight bounds of the curves.
    Rect pathBoundingBox() const;
    // Fill-rule hit test (nonzero winding, or even-odd). Open subpaths count as closed.
    bool containsPoint(Point p, bool evenOdd = false, const AffineTransform* m = nullptr) const;

    Path transformed(const AffineTransform& t) const;
    void apply(const AffineTransform& t);
    // Calls f for every element, in order (CGPathApply).
    void forEach(const std::function<void(const PathElement&)>& f) const;

    // Straight-line approximation of each subpath (curves flattened within
    // the tolerance); the flag tells whether the subpath was closed.
    struct Polyline {
        std::vector<Point> points;
        bool closed = false;
    };
    std::vector<Polyline> flattened(double tolerance = 0.1) const;

    bool operator==(const Path& o) const;

private:
    Point tx(Point p, const AffineTransform* m) const { return m ? m->apply(p) : p; }
    void arcSegments(Point c, double r, double a0, double sweep, const AffineTransform* m);

    std::vector<PathElement> elements_;
    Point current_{};
    Point subpathStart_{};
};

using MutablePath = Path;

}  // namespace cg
