#pragma once
// Template rendering shared by the views that tint their images.

#include "ui/Color.h"
#include "ui/Image.h"

namespace ui::template_image {

// Whether a view draws the image as a template: its mode says so, or the
// mode is automatic and templates are the view's default.
inline bool isTemplate(const Image& image, bool byDefault) {
    return image.renderingMode() == ImageRenderingMode::AlwaysTemplate ||
           (byDefault && image.renderingMode() == ImageRenderingMode::Automatic);
}

// The image's shape (its alpha) filled with the colour, same size, scale,
// caps and mode; null for an empty image. Frames of an animated image are
// not kept.
ImagePtr filled(const Image& image, const Color& color);

}  // namespace ui::template_image
