/*
 * Turns design lengths into points for the main screen, reading its bounds anew on each call, so
 * no factor is stored.
 */
#include "app/uifoundation/ZelScreenMetrics.h"

#include <cmath>

#include "ui/Screen.h"

double ZelScreenMetrics::screenWidth() { return ui::Screen::mainScreen()->bounds().size.width; }
double ZelScreenMetrics::screenHeight() { return ui::Screen::mainScreen()->bounds().size.height; }

double ZelScreenMetrics::scaleX() {
    double w = screenWidth();
    return w > 320 ? w / 320 : 1;
}

// Height decides whether to scale, but width gives the factor: 375 x 667 yields 1.171875, 320 x
// 568 yields 1.
double ZelScreenMetrics::scaleY() { return screenHeight() >= 667 ? screenWidth() / 320 : 1; }

double ZelScreenMetrics::length320(double length) {
    double w = screenWidth();
    return w > 320 ? length * w / 320 : length;
}

double ZelScreenMetrics::fontSize320(double size) {
    double w = screenWidth();
    return w > 320 ? std::floor(size * w / 320) : size;
}

double ZelScreenMetrics::length375(double length) {
    double w = screenWidth();
    return w == 375 ? length : length * w / 375;
}

// Unlike the 320 rule this also shrinks: size 15 on a 320-point screen is 12.8, floored to 12.
double ZelScreenMetrics::fontSize375(double size) {
    double w = screenWidth();
    return w == 375 ? size : std::floor(size * w / 375);
}

cg::Rect AdaptiveRectMake(double x, double y, double width, double height) {
    double sx = ZelScreenMetrics::scaleX(), sy = ZelScreenMetrics::scaleY();
    return cg::Rect{x * sx, y * sy, width * sx, height * sy};
}
