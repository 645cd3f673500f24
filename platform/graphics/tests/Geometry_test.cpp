/*
 * Checks rectangles, affine and 3D transforms, and paths against numbers worked out by hand. Each
 * test builds its own values, so none depends on another or on a drawing context. Path tests look
 * at the current point, the bounding boxes and hit tests, since together these show the shape
 * without rendering it. Coordinates that come out of sines, curves or a matrix round trip are
 * compared within a small tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ca/Transform3D.h"
#include "cg/AffineTransform.h"
#include "cg/Geometry.h"
#include "cg/Path.h"
#include "ui/BezierPath.h"

namespace geometry_test {

using cg::Point;
using cg::Rect;

TEST(Geometry, RectOperationsFollowCoreGraphics) {
    Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.minX(), 10);
    EXPECT_EQ(r.midX(), 25);
    EXPECT_EQ(r.maxY(), 60);
    // A negative size is standardised by the getters and operations.
    Rect neg(40, 60, -30, -40);
    // The width of -30 runs back from 40 to 10 and the height of -40 from 60 to 20, the same area
    // as `r`.
    EXPECT_EQ(neg.minX(), 10);
    EXPECT_EQ(neg.standardized(), r);
    EXPECT_TRUE(neg.equalTo(r));

    EXPECT_EQ(r.insetBy(5, 10), Rect(15, 30, 20, 20));
    // Insetting by 20 on both sides leaves a width of 30 - 40 = -10, which gives the null
    // rectangle and not a flipped one.
    EXPECT_TRUE(r.insetBy(20, 0).isNull());  // over-inset gives null
    EXPECT_EQ(r.offsetBy(-10, 5), Rect(0, 25, 30, 40));
    EXPECT_EQ(r.unionWith(Rect(0, 0, 5, 5)), Rect(0, 0, 40, 60));
    // Null is neutral in a union; treating it as a rectangle at some position would stretch the
    // result.
    EXPECT_EQ(r.unionWith(Rect::null()), r);
    EXPECT_EQ(r.intersection(Rect(30, 50, 100, 100)), Rect(30, 50, 10, 10));
    EXPECT_TRUE(r.intersection(Rect(100, 100, 1, 1)).isNull());
    EXPECT_TRUE(r.intersection(Rect(40, 20, 10, 10)).isNull());  // touching edges
    EXPECT_FALSE(r.intersects(Rect(40, 20, 10, 10)));
    // The edges move outwards, not the size: x runs from 0.5 to 2.6 and becomes 0 to 3, y from 1.2
    // to 4.2 becomes 1 to 5.
    EXPECT_EQ(Rect(0.5, 1.2, 2.1, 3.0).integral(), Rect(0, 1, 3, 4));
    EXPECT_TRUE(r.contains(Point{10, 20}));
    EXPECT_FALSE(r.contains(Point{40, 30}));  // max edge is outside
    EXPECT_TRUE(r.contains(Rect(10, 20, 30, 40)));
    EXPECT_TRUE(Rect(1, 1, 0, 5).isEmpty());
    EXPECT_TRUE(Rect::null().isEmpty());
    // A zero rectangle is empty but still has a position, so it must not count as null.
    EXPECT_FALSE(cg::RectZero.isNull());
}

TEST(Geometry, AffineTransformsComposeInCoreGraphicsOrder) {
    // (1, 1) is scaled to (2, 2) and then moved to (12, 2).
    auto t = cg::AffineTransform::makeTranslation(10, 0).scaled(2, 2);  // scale first, then move
    Point p = t.apply(Point{1, 1});
    EXPECT_DOUBLE_EQ(p.x, 12);
    EXPECT_DOUBLE_EQ(p.y, 2);
    // `concat` applies its first argument first, so this is the same mapping as `t`.
    auto c = cg::concat(cg::AffineTransform::makeScale(2, 2), cg::AffineTransform::makeTranslation(10, 0));
    EXPECT_EQ(c.apply(Point{1, 1}).x, 12);
    auto r = cg::AffineTransform::makeRotation(M_PI / 2);
    Point q = r.apply(Point{1, 0});
    EXPECT_NEAR(q.x, 0, 1e-12);
    EXPECT_NEAR(q.y, 1, 1e-12);  // towards +y: clockwise on a top-left screen
    // Applying a transform to a rectangle gives the upright box around the turned corners, so a
    // quarter turn swaps width and height.
    Rect box = r.apply(Rect(0, 0, 100, 50));
    EXPECT_NEAR(box.width(), 50, 1e-9);
    EXPECT_NEAR(box.height(), 100, 1e-9);
    auto inv = c.inverted();
    Point back = inv.apply(c.apply(Point{3, 4}));
    EXPECT_NEAR(back.x, 3, 1e-12);
    EXPECT_NEAR(back.y, 4, 1e-12);
    auto singular = cg::AffineTransform::makeScale(0, 1);
    // A zero scale has determinant 0 and no inverse; the matrix comes back unchanged.
    EXPECT_EQ(singular.inverted(), singular);
    EXPECT_TRUE(cg::concat(c, inv).isIdentity() || std::fabs(cg::concat(c, inv).tx) < 1e-12);
}

TEST(Geometry, Transform3DRotationPerspectiveAndAffineForm) {
    // About z it equals the affine rotation.
    auto z = ca::Transform3D::makeRotation(0.3, 0, 0, 1);
    EXPECT_TRUE(z.isAffine());
    auto a = z.affineTransform(), b = cg::AffineTransform::makeRotation(0.3);
    EXPECT_NEAR(a.a, b.a, 1e-12);
    EXPECT_NEAR(a.b, b.b, 1e-12);
    EXPECT_NEAR(a.c, b.c, 1e-12);
    // Translate prepends: the point moves first, then turns.
    auto t = ca::Transform3D::makeRotation(M_PI / 2, 0, 0, 1).translated(10, 0, 0);
    // The origin moves to (10, 0), and the quarter turn takes it to (0, 10).
    cg::Point p = t.apply(cg::Point{0, 0});
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, 10, 1e-9);
    // Perspective: a point turned towards the viewer grows.
    ca::Transform3D persp;
    // This makes the divisor 1 - z / 500, so points with positive z are enlarged.
    persp.m34 = -1.0 / 500;
    auto flap = ca::concat(ca::Transform3D::makeRotation(-M_PI / 4, 1, 0, 0), persp);
    EXPECT_FALSE(flap.isAffine());
    // The turn gives y = -50 a z of about 35.4, so the divisor is about 0.93 and x grows from 10
    // to about 10.8.
    cg::Point top = flap.apply(cg::Point{10, -50});
    EXPECT_GT(std::fabs(top.x), 10);
    auto inv = flap.inverted();
    auto v = inv.apply(flap.apply(ca::Vector3{3, 4, 5}));
    EXPECT_NEAR(v.x, 3, 1e-9);
    EXPECT_NEAR(v.z, 5, 1e-9);
    // An axis of length zero has no direction and cannot be normalised, so the result is the
    // identity.
    EXPECT_TRUE(ca::Transform3D::makeRotation(1, 0, 0, 0).isIdentity());
}

TEST(Geometry, ArcsSweepAsCoreGraphicsDoes) {
    struct Case {
        double start, end;
        bool clockwise;
        double sweep;  // expected signed sweep
    };
    const Case cases[] = {
        {0, M_PI / 2, false, M_PI / 2},       // increasing
        {0, M_PI / 2, true, -3 * M_PI / 2},   // the long way round, decreasing
        {0, -M_PI / 2, false, 3 * M_PI / 2},  // wraps up
        {0, 2 * M_PI, false, 2 * M_PI},       // a full circle
        {0, 5 * M_PI, false, 2 * M_PI},       // more than a turn: once round
        {1, 1, false, 0},
    };
    for (const auto& c : cases) {
        cg::Path p;
        p.addArc({0, 0}, 10, c.start, c.end, c.clockwise);
        Point end = p.currentPoint();
        // The end point alone cannot tell a sweep of a quarter turn from three quarters the other
        // way, since both stop at the same place. The bounds checks below separate them.
        EXPECT_NEAR(end.x, 10 * std::cos(c.start + c.sweep), 1e-9);
        EXPECT_NEAR(end.y, 10 * std::sin(c.start + c.sweep), 1e-9);
        // The swept area shows in the bounds: a quarter arc from 0 stays in the first quadrant.
        if (c.sweep == M_PI / 2) {
            Rect b = p.pathBoundingBox();
            EXPECT_NEAR(b.minX(), 0, 1e-9);
            EXPECT_NEAR(b.maxY(), 10, 1e-9);
            EXPECT_NEAR(b.minY(), 0, 1e-9);
        }
        // The long way round passes through angle -π/2, where y is -10. Comparing doubles exactly
        // works because the table uses the same expression.
        if (c.sweep == -3 * M_PI / 2) {
            EXPECT_NEAR(p.pathBoundingBox().minY(), -10, 1e-6);
        }
    }
    // UIKit's clockwise is Core Graphics' counter-clockwise.
    auto ui = ui::BezierPath::bezierPathWithArcCenter({0, 0}, 10, 0, M_PI / 2, true);
    EXPECT_NEAR(ui.CGPath().pathBoundingBox().maxY(), 10, 1e-9);
    EXPECT_NEAR(ui.CGPath().pathBoundingBox().minY(), 0, 1e-9);
}

TEST(Geometry, PathHitTestsBoundsAndTransforms) {
    cg::Path ring;
    ring.addEllipseInRect(Rect(0, 0, 100, 100));
    ring.addEllipseInRect(Rect(25, 25, 50, 50));
    // The centre lies inside two circles: a winding count of 2 is nonzero, but even, so the
    // even-odd rule leaves it out.
    EXPECT_TRUE(ring.containsPoint({50, 50}));         // nonzero: both circles turn the same way
    EXPECT_FALSE(ring.containsPoint({50, 50}, true));  // even-odd: the hole
    EXPECT_TRUE(ring.containsPoint({10, 50}, true));
    EXPECT_FALSE(ring.containsPoint({2, 2}));  // outside the circle, inside its box
    Rect tight = ring.pathBoundingBox();
    EXPECT_NEAR(tight.minX(), 0, 1e-9);
    EXPECT_NEAR(tight.maxX(), 100, 1e-9);

    cg::Path curve;
    curve.moveTo(0, 0);
    curve.addCurve({0, 100}, {100, 100}, {100, 0});
    EXPECT_NEAR(curve.boundingBox().maxY(), 100, 1e-9);     // control points
    // At the midpoint the two control points weigh 3/8 each, so y is 3/8 x 100 + 3/8 x 100 = 75.
    EXPECT_NEAR(curve.pathBoundingBox().maxY(), 75, 1e-9);  // the curve itself
    cg::Path moved = curve.transformed(cg::AffineTransform::makeTranslation(5, 5));
    EXPECT_NEAR(moved.pathBoundingBox().minX(), 5, 1e-9);

    cg::Path corner;
    corner.moveTo(0, 0);
    // The arc touches both legs of the right angle 20 units from the corner, so it runs from (80,
    // 0) to (100, 20), where the path then stands.
    corner.addArcToPoint({100, 0}, {100, 100}, 20);
    EXPECT_NEAR(corner.currentPoint().x, 100, 1e-9);
    EXPECT_NEAR(corner.currentPoint().y, 20, 1e-9);

    auto rounded = ui::BezierPath::bezierPathWithRoundedRect(
        Rect(0, 0, 100, 40), ui::RectCornerTopLeft | ui::RectCornerBottomRight, {20, 20});
    // The corner circle is centred at (20, 20); (1, 1) is about 26.9 away, beyond the radius of
    // 20.
    EXPECT_FALSE(rounded.containsPoint({1, 1}));  // rounded corner
    EXPECT_TRUE(rounded.containsPoint({99, 1}));  // square corner
    EXPECT_FALSE(rounded.containsPoint({99, 39}));
    EXPECT_TRUE(rounded.containsPoint({1, 39}));
    auto oval = ui::BezierPath::bezierPathWithRoundedRect(Rect(0, 0, 40, 40), 100);  // radius clamped to 20
    // The clamped radius makes a circle around (20, 20): (20, 1) is 19 away and inside, (3, 3)
    // about 24 away and outside.
    EXPECT_TRUE(oval.containsPoint({20, 1}));
    EXPECT_FALSE(oval.containsPoint({3, 3}));
}

}  // namespace geometry_test
