#pragma once
// Aspect-fill cuts: the image scaled to cover the size, centred, the
// overflow cut off, on a canvas of that size at scale 1.

#include "cg/Geometry.h"
#include "ui/Image.h"

namespace Cut {

ui::ImagePtr clipImageWithScaleWithsize(const ui::Image& image, cg::Size size);
// Then rounded corners of cornerSize pixels inside a transparent border of borderSize pixels.
ui::ImagePtr clipImageWithScaleWithsize(const ui::Image& image, cg::Size size, int roundedCornerImage, int borderSize);

}  // namespace Cut
