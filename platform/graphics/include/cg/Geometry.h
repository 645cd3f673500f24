#pragma once
// Points, sizes and rectangles in doubles, with Core Graphics' rules: a
// rectangle may have a negative size (the getters standardise it), the null
// rectangle stands for "no rectangle" (an empty intersection), and the
// operations return null where Core Graphics does.

#include <cmath>
#include <limits>

namespace cg {

// The two-value constructors let Point(x, y) build on compilers without
// parenthesised aggregate initialisation (clang before 16).

struct Point {
    double x = 0;
    double y = 0;

    constexpr Point() = default;
    constexpr Point(double x_, double y_) : x(x_), y(y_) {}
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;

    constexpr Size() = default;
    constexpr Size(double width_, double height_) : width(width_), height(height_) {}
    bool operator==(const Size&) const = default;
};

struct Vector {
    double dx = 0;
    double dy = 0;

    constexpr Vector() = default;
    constexpr Vector(double dx_, double dy_) : dx(dx_), dy(dy_) {}
    bool operator==(const Vector&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}
    constexpr Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}

    static Rect null();
    static Rect infinite();

    double minX() const { return size.width < 0 ? origin.x + size.width : origin.x; }
    double maxX() const { return size.width < 0 ? origin.x : origin.x + size.width; }
    double midX() const { return origin.x + size.width / 2; }
    double minY() const { return size.height < 0 ? origin.y + size.height : origin.y; }
    double maxY() const { return size.height < 0 ? origin.y : origin.y + size.height; }
    double midY() const { return origin.y + size.height / 2; }
    double width() const { return std::fabs(size.width); }
    double height() const { return std::fabs(size.height); }

    bool isNull() const { return std::isinf(origin.x) || std::isinf(origin.y); }
    // Null, or zero width or height.
    bool isEmpty() const { return isNull() || size.width == 0 || size.height == 0; }
    bool isInfinite() const;

    Rect standardized() const;
    // Insets each side; null when that leaves a negative width or height.
    Rect insetBy(double dx, double dy) const;
    Rect offsetBy(double dx, double dy) const;
    Rect unionWith(const Rect& o) const;
    // Null when the two do not overlap.
    Rect intersection(const Rect& o) const;
    // The smallest rectangle with integral edges that contains this one.
    Rect integral() const;
    // Half-open: the min edges are inside, the max edges outside.
    bool contains(Point p) const;
    bool contains(const Rect& r) const;
    bool intersects(const Rect& r) const { return !intersection(r).isNull(); }
    // Equal after standardising (two nulls are equal).
    bool equalTo(const Rect& r) const;

    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

inline constexpr Point PointZero{};
inline constexpr Size SizeZero{};
inline constexpr Rect RectZero{};

inline Rect Rect::null() {
    constexpr double inf = std::numeric_limits<double>::infinity();
    return Rect(inf, inf, 0, 0);
}
inline Rect Rect::infinite() {
    constexpr double big = std::numeric_limits<double>::max() / 2;
    return Rect(-big / 2, -big / 2, big, big);
}
inline bool Rect::isInfinite() const { return standardized() == infinite(); }

// Core Graphics' spellings, for code written against them.
inline constexpr Point PointMake(double x, double y) { return {x, y}; }
inline constexpr Size SizeMake(double w, double h) { return {w, h}; }
inline constexpr Rect RectMake(double x, double y, double w, double h) { return {x, y, w, h}; }
inline Rect RectNull() { return Rect::null(); }
inline double RectGetMinX(const Rect& r) { return r.minX(); }
inline double RectGetMidX(const Rect& r) { return r.midX(); }
inline double RectGetMaxX(const Rect& r) { return r.maxX(); }
inline double RectGetMinY(const Rect& r) { return r.minY(); }
inline double RectGetMidY(const Rect& r) { return r.midY(); }
inline double RectGetMaxY(const Rect& r) { return r.maxY(); }
inline double RectGetWidth(const Rect& r) { return r.width(); }
inline double RectGetHeight(const Rect& r) { return r.height(); }
inline bool RectIsNull(const Rect& r) { return r.isNull(); }
inline bool RectIsEmpty(const Rect& r) { return r.isEmpty(); }
inline Rect RectStandardize(const Rect& r) { return r.standardized(); }
inline Rect RectInset(const Rect& r, double dx, double dy) { return r.insetBy(dx, dy); }
inline Rect RectOffset(const Rect& r, double dx, double dy) { return r.offsetBy(dx, dy); }
inline Rect RectUnion(const Rect& a, const Rect& b) { return a.unionWith(b); }
inline Rect RectIntersection(const Rect& a, const Rect& b) { return a.intersection(b); }
inline Rect RectIntegral(const Rect& r) { return r.integral(); }
inline bool RectContainsPoint(const Rect& r, Point p) { return r.contains(p); }
inline bool RectContainsRect(const Rect& a, const Rect& b) { return a.contains(b); }
inline bool RectIntersectsRect(const Rect& a, const Rect& b) { return a.intersects(b); }
inline bool RectEqualToRect(const Rect& a, const Rect& b) { return a.equalTo(b); }
inline bool PointEqualToPoint(Point a, Point b) { return a == b; }
inline bool SizeEqualToSize(Size a, Size b) { return a == b; }

}  // namespace cg
