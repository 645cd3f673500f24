/*
 * Makes grey and reduced copies of pictures. The grey copy is computed pixel by pixel in a bitmap
 * of known byte order, while both scaling functions work out a target size from the pixel size and
 * share drawnAtSize.
 */
#include "app/uifoundation/UIImage+grayscale.h"

#include <cstddef>

#include "app/uifoundation/ZelImageCanvas.h"
#include "cg/BitmapContext.h"

namespace grayscale {
namespace grayscale_detail {

constexpr std::size_t kJpegLimit = 10'001'000;

ui::ImagePtr drawnAtSize(const ui::Image& image, cg::Size size) {
    ZelImageCanvas canvas(size);
    image.drawInRect({0, 0, size.width, size.height});
    return canvas.image();
}

}  // namespace grayscale_detail

ui::ImagePtr convertToGrayscale(const ui::Image& image) {
    const auto w = static_cast<std::size_t>(image.size().width);
    const auto h = static_cast<std::size_t>(image.size().height);
    // Fractions of a point were cut off above, so a side below 1 counts as 0 and ends here.
    if (!w || !h || !image.CGImage()) return nullptr;
    // Little-endian words with alpha last: each pixel's bytes are A, B, G, R.
    auto ctx = cg::BitmapContext::create(nullptr, w, h, 8, w * 4, cg::ColorSpace::DeviceRGB,
                                         cg::ImageAlphaPremultipliedLast | cg::BitmapByteOrder32Little);
    if (!ctx) return nullptr;
    ctx->drawImage({0, 0, double(w), double(h)}, *image.CGImage());
    std::uint8_t* row = ctx->data();
    for (std::size_t y = 0; y < h; ++y, row += ctx->bytesPerRow())
        for (std::size_t x = 0; x < w; ++x) {
            std::uint8_t* p = row + x * 4;
            // p[0] is alpha and stays untouched. Red 200, green 100, blue 50 give 60 + 59 + 5.5 =
            // 124.5, stored as 124. The colours are premultiplied and the weights add up to 1, so
            // grey does not exceed alpha.
            const auto grey = static_cast<std::uint8_t>(p[3] * 0.3 + p[2] * 0.59 + p[1] * 0.11);
            p[1] = p[2] = p[3] = grey;
        }
    return ui::Image::imageWithCGImage(ctx->createImage(), 1);
}

ui::ImagePtr scaleImage(const ui::ImagePtr& image, float scale) {
    if (!image) return nullptr;
    const cg::Size px = image->pixelSize();
    // Very large pictures are taken down a little further.
    auto jpeg = ui::ImageJPEGRepresentation(*image, 1.0);
    // With a factor of 0.5, a 4000 x 3000 picture over the limit is drawn at 0.4, as 1600 x 1200.
    if (jpeg && jpeg->size() >= grayscale_detail::kJpegLimit) scale *= 0.8f;
    if (scale <= 0) return image;
    return grayscale_detail::drawnAtSize(*image, {px.width * scale, px.height * scale});
}

ui::ImagePtr scaleImageToResolution(const ui::ImagePtr& image, std::int32_t resolution) {
    if (!image) return nullptr;
    const cg::Size px = image->pixelSize();
    if (px.width <= resolution && px.height <= resolution) return image;
    const double r = px.width / px.height;
    const double limit = resolution;
    // The longer side takes the limit: for 1000, 4000 x 3000 becomes 1000 x 750 and 3000 x 4000
    // becomes 750 x 1000.
    cg::Size size = r > 1 ? cg::Size{limit, limit / r} : cg::Size{limit * r, limit};
    return grayscale_detail::drawnAtSize(*image, size);
}

}  // namespace grayscale
