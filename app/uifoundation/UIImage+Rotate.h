#pragma once
// Turned pictures (weather pictures, the moving aircraft mark).

#include "ui/Image.h"

namespace Rotate {

// The image turned by the angle (radians, as Core Graphics turns: clockwise
// on screen) on a canvas just large enough for it, at scale 1.
ui::ImagePtr rotate(const ui::ImagePtr& image, double byRadians);

}  // namespace Rotate
