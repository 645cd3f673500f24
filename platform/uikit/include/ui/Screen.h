#pragma once
// UIScreen: the main screen's size and scale, read from the settings
// ("screen.width", "screen.height", "screen.scale"; 320 x 568 at 2 by
// default) at each call, and its brightness.

#include <memory>

#include "cg/Geometry.h"
#include "ns/Object.h"

namespace ui {

class Screen : public ns::Object {
    ZEL_OBJECT(Screen, ns::Object)
public:
    // Status bar height in points.
    static constexpr double kStatusBarHeight = 20;

    static std::shared_ptr<Screen> mainScreen();

    // (0, 0, width, height) in points.
    cg::Rect bounds() const;
    // Pixels per point.
    double scale() const;
    // The bounds less the status bar when the application shows it.
    cg::Rect applicationFrame() const;

    // 0 to 1 (values outside are clamped); 0.5 at start.
    double brightness() const { return brightness_; }
    void setBrightness(double value);

private:
    double brightness_ = 0.5;
};

using ScreenPtr = std::shared_ptr<Screen>;

}  // namespace ui
