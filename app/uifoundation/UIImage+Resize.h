#pragma once
// Resized copies, sharp at the main screen's scale.

#include "cg/Geometry.h"
#include "ui/Image.h"

namespace Resize {

ui::ImagePtr scaleToSize(const ui::Image& image, cg::Size size);
// The other side follows the aspect ratio, floored.
ui::ImagePtr scaleToHeightAspectFit(const ui::Image& image, double height);
ui::ImagePtr scaleToWidthAspectFit(const ui::Image& image, double width);

}  // namespace Resize
