#pragma once
// The frosted-glass effect of overlays: a picture blurred, its saturation
// changed and a tint laid over it, optionally only where a mask is opaque.
//
// The blur is three box blurs in a row, which comes close to a Gaussian of
// the radius (in points; the picture's scale turns it into pixels); edges
// repeat their outermost pixels, so the borders do not darken. The saturation
// factor scales the colour's distance from its grey (1: unchanged, 0: grey).

#include <optional>

#include "ui/Color.h"
#include "ui/Image.h"

namespace ui {

// applyBlurWithRadius:tintColor:saturationDeltaFactor:maskImage: -- a new
// picture of the same size and scale, or nullptr for a picture without a
// bitmap. The mask (its alpha, stretched over the picture) limits the blur
// and the tint; outside it the picture stays as it was. A radius below one
// pixel and a factor of 1 leave out those steps.
ImagePtr applyBlurWithRadius(const Image& image, double radius, const std::optional<Color>& tintColor,
                             double saturationDeltaFactor, const ImagePtr& maskImage = nullptr);

// The plain box blurs on premultiplied 32-bit pixels (rows of stride bytes),
// in place: three passes of a box of boxSize pixels (made odd) across and
// then down. For tests and the benchmark.
void boxBlurPixels(unsigned char* pixels, int width, int height, int stride, int boxSize);

}  // namespace ui
