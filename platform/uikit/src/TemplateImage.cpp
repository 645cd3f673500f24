#include "TemplateImage.h"

#include "ui/GraphicsContext.h"

namespace ui::template_image {

ImagePtr filled(const Image& image, const Color& color) {
    const cg::Size s = image.size();
    if (s.width <= 0 || s.height <= 0 || !image.CGImage()) return nullptr;
    // Drawn at its own size: caps come back below.
    ImagePtr plain = Image::imageWithCGImage(image.CGImage(), image.scale(), image.imageOrientation());
    GraphicsBeginImageContextWithOptions(s, false, image.scale());
    ImagePtr out;
    if (cg::Context* ctx = GraphicsGetCurrentContext()) {
        plain->drawInRect({0, 0, s.width, s.height});
        ctx->setBlendMode(cg::BlendMode::SourceIn);
        ctx->setFillColor(color);
        ctx->fillRect({0, 0, s.width, s.height});
        out = GraphicsGetImageFromCurrentImageContext();
    }
    GraphicsEndImageContext();
    if (!out) return nullptr;
    if (image.isResizable()) out = out->resizableImageWithCapInsets(image.capInsets(), image.resizingMode());
    return out->imageWithRenderingMode(image.renderingMode());
}

}  // namespace ui::template_image
