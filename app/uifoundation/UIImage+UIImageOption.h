#pragma once
// Turning by degrees, and redrawing a picture upright.

#include "ui/Image.h"

namespace UIImageOption {

ui::ImagePtr imageRotatedWithDegrees(const ui::Image& image, double degrees);
// The bitmap redrawn with its orientation applied (orientation up, scale 1).
ui::ImagePtr rotateImage(const ui::ImagePtr& image);

}  // namespace UIImageOption
