#pragma once
// The two screen-size rules of the program's layouts (W, H: the main
// screen's bounds in points).
// 320-point design: rectangles through AdaptiveRectMake; a length becomes
// length * W / 320 when W > 320; a font size floor(size * W / 320) when W > 320.
// 375-point design: length * W / 375 unless W is exactly 375; font sizes floored.

#include "cg/Geometry.h"

// x and width scale by W / 320 when W > 320; y and height by the same factor
// when H >= 667; otherwise the values are returned unchanged.
cg::Rect AdaptiveRectMake(double x, double y, double width, double height);

class ZelScreenMetrics {
public:
    static double screenWidth();
    static double screenHeight();
    // W / 320 when W > 320, else 1 (the horizontal factor of AdaptiveRectMake).
    static double scaleX();
    // W / 320 when H >= 667, else 1 (its vertical factor).
    static double scaleY();

    static double length320(double length);
    static double fontSize320(double size);
    static double length375(double length);
    static double fontSize375(double size);
};
