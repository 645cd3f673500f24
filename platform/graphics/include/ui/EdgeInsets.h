/*
 * Holds four edge distances, zero unless set, and moves the sides of a rectangle by them.
 */
#pragma once
// UIEdgeInsets.

#include "cg/Geometry.h"

namespace ui {

struct EdgeInsets {
    double top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const EdgeInsets&) const = default;
};

inline constexpr EdgeInsets EdgeInsetsZero{};

inline constexpr EdgeInsets EdgeInsetsMake(double top, double left, double bottom, double right) {
    return {top, left, bottom, right};
}

// The rectangle with each side moved inwards by its inset.
inline cg::Rect EdgeInsetsInsetRect(const cg::Rect& r, const EdgeInsets& i) {
    // The differences are not clamped: width 10 with left and right 6 passes on -2, and negative
    // insets grow the rectangle.
    return cg::Rect(r.origin.x + i.left, r.origin.y + i.top, r.size.width - i.left - i.right,
                    r.size.height - i.top - i.bottom);
}

inline bool EdgeInsetsEqualToEdgeInsets(const EdgeInsets& a, const EdgeInsets& b) { return a == b; }

}  // namespace ui
