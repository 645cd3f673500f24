/*
 * Scales a picture to cover a target size and cuts the overflow by drawing it, centred, into a
 * canvas of exactly that size. The second overload rounds the corners of the first one's result.
 */
#include "app/uifoundation/UIImage+Cut.h"

#include "app/uifoundation/ZelImageCanvas.h"

namespace Cut {

ui::ImagePtr clipImageWithScaleWithsize(const ui::Image& image, cg::Size size) {
    const double W = size.width, H = size.height;
    const cg::Size own = image.size();
    const double w = own.width, h = own.height;
    // Written as !(x > 0) so that NaN is refused along with zero and negative sides, before the
    // divisions below.
    if (!(W > 0) || !(H > 0) || !(w > 0) || !(h > 0)) return nullptr;
    ZelImageCanvas canvas(size);
    cg::Context& ctx = canvas.context();
    ctx.clipToRect({0, 0, W, H});
    ctx.setFillColor(ui::Color::clearColor());
    ctx.fillRect({0, 0, W, H});
    if (W / H > w / h) {
        // Full width: top and bottom are cut.
        const double e = W * h / w;
        image.drawInRect({0, (H - e) / 2, W, e});
    } else {
        // Full height: the sides are cut.
        const double d = H * w / h;
        // A 200 x 100 image cut to 100 x 100 gives d = 200 and x = -50, losing 50 points on each
        // side.
        image.drawInRect({(W - d) / 2, 0, d, H});
    }
    return canvas.image();
}

ui::ImagePtr clipImageWithScaleWithsize(const ui::Image& image, cg::Size size, int roundedCornerImage, int borderSize) {
    auto clipped = clipImageWithScaleWithsize(image, size);
    return clipped ? clipped->roundedCornerImage(roundedCornerImage, borderSize) : nullptr;
}

}  // namespace Cut
