#pragma once
// Grey copies (logos of past journeys and flights) and scaled copies
// (photos before upload). Each returns a new image, or the input itself
// where said; nullptr in gives nullptr out.

#include <cstdint>

#include "ui/Image.h"

namespace grayscale {

// grey = 0.3 R + 0.59 G + 0.11 B, truncated, on a bitmap of the image's
// point size at scale 1; alpha kept.
ui::ImagePtr convertToGrayscale(const ui::Image& image);
// Pixel size times the factor, at scale 1; a factor of 0 or less gives the
// image itself. A picture whose best JPEG is 10,001,000 bytes or more gets
// 0.8 of the factor.
ui::ImagePtr scaleImage(const ui::ImagePtr& image, float scale);
// The image itself when neither pixel side exceeds resolution, else a copy
// whose longer side is resolution, at scale 1.
ui::ImagePtr scaleImageToResolution(const ui::ImagePtr& image, std::int32_t resolution);

}  // namespace grayscale
