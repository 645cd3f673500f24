#pragma once
// Stretchable backgrounds.

#include "ui/EdgeInsets.h"
#include "ui/Image.h"

namespace resizableImage {

// Cap insets on system 5 and later; before, the stretchable form with the
// left and top insets (truncated) as caps.
ui::ImagePtr customizeResizeableImageWithCapInsets(const ui::Image& image, const ui::EdgeInsets& capInsets);

}  // namespace resizableImage
