#pragma once
// UIBezierPath: a cg::Path with the line settings it is stroked with. UIKit's
// clockwise is clockwise on a top-left screen (increasing angles), the
// opposite of Core Graphics' flag. Rounded rectangles use circular corners.

#include <vector>

#include "cg/Context.h"
#include "cg/Path.h"

namespace ui {

// UIRectCorner.
enum RectCorner : unsigned {
    RectCornerTopLeft = 1 << 0,
    RectCornerTopRight = 1 << 1,
    RectCornerBottomLeft = 1 << 2,
    RectCornerBottomRight = 1 << 3,
    RectCornerAllCorners = ~0u,
};

class BezierPath {
public:
    BezierPath() = default;
    explicit BezierPath(cg::Path path) : path_(std::move(path)) {}

    static BezierPath bezierPath() { return {}; }
    static BezierPath bezierPathWithRect(const cg::Rect& r);
    static BezierPath bezierPathWithOvalInRect(const cg::Rect& r);
    // The radius is clamped to half the shorter side.
    static BezierPath bezierPathWithRoundedRect(const cg::Rect& r, double cornerRadius);
    // Only the given corners are rounded, each with cornerRadii.width (as UIKit, the height is not used).
    static BezierPath bezierPathWithRoundedRect(const cg::Rect& r, unsigned byRoundingCorners, cg::Size cornerRadii);
    static BezierPath bezierPathWithArcCenter(cg::Point center, double radius, double startAngle, double endAngle,
                                              bool clockwise);

    void moveToPoint(cg::Point p) { path_.moveTo(p); }
    void addLineToPoint(cg::Point p) { path_.lineTo(p); }
    void addCurveToPoint(cg::Point end, cg::Point c1, cg::Point c2) { path_.addCurve(c1, c2, end); }
    void addQuadCurveToPoint(cg::Point end, cg::Point c) { path_.addQuadCurve(c, end); }
    void addArcWithCenter(cg::Point center, double radius, double startAngle, double endAngle, bool clockwise) {
        path_.addArc(center, radius, startAngle, endAngle, !clockwise);
    }
    void closePath() { path_.closeSubpath(); }
    void removeAllPoints() { path_ = cg::Path(); }
    void appendPath(const BezierPath& other) { path_.addPath(other.path_); }
    void applyTransform(const cg::AffineTransform& t) { path_.apply(t); }

    const cg::Path& CGPath() const { return path_; }
    cg::Path& CGPath() { return path_; }
    bool isEmpty() const { return path_.isEmpty(); }
    // The control-point bounds, as UIKit's bounds.
    cg::Rect bounds() const { return path_.boundingBox(); }
    cg::Point currentPoint() const { return path_.currentPoint(); }
    bool containsPoint(cg::Point p) const { return path_.containsPoint(p, usesEvenOddFillRule); }

    // Into the current UIKit context with the current fill or stroke colour.
    void fill() const;
    void stroke() const;
    void addClip() const;

    double lineWidth = 1;
    cg::LineCap lineCapStyle = cg::LineCap::Butt;
    cg::LineJoin lineJoinStyle = cg::LineJoin::Miter;
    double miterLimit = 10;
    bool usesEvenOddFillRule = false;
    std::vector<double> lineDash;
    double lineDashPhase = 0;

private:
    cg::Path path_;
};

}  // namespace ui
