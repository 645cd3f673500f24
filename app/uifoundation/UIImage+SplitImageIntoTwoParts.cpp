/*
 * Tears a picture into two images by drawing it twice, each time clipped to one side of the same
 * zig-zag. Both parts keep the full picture size, so laying one over the other at the same origin
 * lines up the tear.
 */
#include "app/uifoundation/UIImage+SplitImageIntoTwoParts.h"

#include "app/uifoundation/ZelImageCanvas.h"

namespace SplitImageIntoTwoParts {
namespace split_image_detail {

// One part: the clip runs from the outer top corner along the tear to the
// outer bottom corner.
ui::ImagePtr part(const ui::Image& image, double outerX, double scale) {
    const cg::Size own = image.size();
    const double w = own.width, h = own.height;
    const double dx = w / 20, dy = h / 10, m = w / 2;
    ZelImageCanvas canvas({scale * w, scale * h});
    cg::Context& ctx = canvas.context();
    ctx.scaleCTM(scale, scale);
    ctx.beginPath();
    ctx.moveToPoint(outerX, 0);
    // Eleven points from top to bottom, even ones left of the middle. For 200 x 100 they run (90,
    // 0), (110, 10), (90, 20) and so on to (90, 100).
    for (int i = 0; i <= 10; ++i) ctx.addLineToPoint(i % 2 == 0 ? m - dx : m + dx, i * dy);
    ctx.addLineToPoint(outerX, h);
    ctx.closePath();
    ctx.clip();
    image.drawAtPoint({0, 0});
    auto bitmap = ctx.createImage();
    // Passing the scale makes the part's size w x h points again, although the bitmap holds scale
    // times as many pixels.
    return bitmap ? ui::Image::imageWithCGImage(std::move(bitmap), scale, ui::ImageOrientation::Up) : nullptr;
}

}  // namespace split_image_detail

std::vector<ui::ImagePtr> splitImageIntoTwoParts(const ui::ImagePtr& image) {
    if (!image || !(image->size().width > 0) || !(image->size().height > 0)) return {};
    const double s = ui::mainScreenScale();
    auto left = split_image_detail::part(*image, 0, s);
    auto right = split_image_detail::part(*image, image->size().width, s);
    if (!left || !right) return {};
    return {left, right};
}

}  // namespace SplitImageIntoTwoParts
