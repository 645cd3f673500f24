#include "app/uifoundation/UIImage+Resize.h"

#include <cmath>

#include "app/uifoundation/ZelImageCanvas.h"

namespace Resize {

ui::ImagePtr scaleToSize(const ui::Image& image, cg::Size size) {
    if (!image.CGImage()) return nullptr;
    // At the screen's scale, so the copy stays sharp on a dense screen.
    ZelImageCanvas canvas(size, 0);
    cg::Context& ctx = canvas.context();
    // drawImage puts the bitmap upside down in a top-left context: flip it back.
    ctx.translateCTM(0, size.height);
    ctx.scaleCTM(1, -1);
    ctx.drawImage({0, 0, size.width, size.height}, *image.CGImage());
    return canvas.image();
}

ui::ImagePtr scaleToHeightAspectFit(const ui::Image& image, double height) {
    const cg::Size own = image.size();
    const float width = static_cast<float>(own.width * height / own.height);
    return scaleToSize(image, {std::floor(width), height});
}

ui::ImagePtr scaleToWidthAspectFit(const ui::Image& image, double width) {
    const cg::Size own = image.size();
    const float height = static_cast<float>(own.height * width / own.width);
    return scaleToSize(image, {width, std::floor(height)});
}

}  // namespace Resize
