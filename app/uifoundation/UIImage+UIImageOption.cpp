/*
 * Turns pictures by an angle or redraws them upright. The angle form converts degrees and leaves
 * the drawing to Rotate::rotate. The upright form picks a transform and canvas size from the
 * orientation, flips the context to suit, and draws the raw bitmap through both.
 */
#include "app/uifoundation/UIImage+UIImageOption.h"

#include <numbers>

#include "app/uifoundation/UIImage+Rotate.h"
#include "app/uifoundation/ZelImageCanvas.h"
#include "cg/AffineTransform.h"

namespace UIImageOption {

ui::ImagePtr imageRotatedWithDegrees(const ui::Image& image, double degrees) {
    auto self = std::const_pointer_cast<ui::Image>(image.self<ui::Image>());
    // The factor is pi / 180, so 90 degrees becomes about 1.5708 radians.
    return Rotate::rotate(self, degrees * 0.017453292519943295);
}

ui::ImagePtr rotateImage(const ui::ImagePtr& image) {
    if (!image || !image->CGImage()) return nullptr;
    const cg::ImageRef& bitmap = image->CGImage();
    // Pixel sides of the stored bitmap, before any orientation is applied; the sideways cases swap
    // them for the canvas.
    const double w = double(bitmap->width()), h = double(bitmap->height());
    constexpr double pi = std::numbers::pi;

    using cg::AffineTransformMakeTranslation, cg::AffineTransformRotate, cg::AffineTransformScale;
    cg::AffineTransform transform = cg::AffineTransformIdentity;
    cg::Size canvasSize{w, h};
    bool sideways = false;
    switch (image->imageOrientation()) {
        case ui::ImageOrientation::Up:
            break;
        case ui::ImageOrientation::Down:
            // The operation added last acts on the points first: the half turn moves the bitmap to
            // negative coordinates, then the translation by (w, h) brings it back.
            transform = AffineTransformRotate(AffineTransformMakeTranslation(w, h), pi);
            break;
        case ui::ImageOrientation::Left:
            transform = AffineTransformRotate(AffineTransformMakeTranslation(0, w), 3 * pi / 2);
            canvasSize = {h, w};
            sideways = true;
            break;
        case ui::ImageOrientation::Right:
            transform = AffineTransformRotate(AffineTransformMakeTranslation(h, 0), pi / 2);
            canvasSize = {h, w};
            sideways = true;
            break;
        case ui::ImageOrientation::UpMirrored:
            transform = AffineTransformScale(AffineTransformMakeTranslation(w, 0), -1, 1);
            break;
        case ui::ImageOrientation::DownMirrored:
            transform = AffineTransformScale(AffineTransformMakeTranslation(0, h), 1, -1);
            break;
        case ui::ImageOrientation::LeftMirrored:
            transform =
                AffineTransformRotate(AffineTransformScale(AffineTransformMakeTranslation(h, w), -1, 1), 3 * pi / 2);
            canvasSize = {h, w};
            break;
        case ui::ImageOrientation::RightMirrored:
            transform = AffineTransformRotate(cg::AffineTransformMakeScale(-1, 1), pi / 2);
            canvasSize = {h, w};
            break;
    }

    ZelImageCanvas canvas(canvasSize);
    cg::Context& ctx = canvas.context();
    if (sideways) {
        // Mirrors x within the canvas width h. For Left, the transform takes (x, y) to (y, w - x)
        // and this makes it (h - y, w - x), a quarter turn anticlockwise on screen.
        ctx.scaleCTM(-1, 1);
        ctx.translateCTM(-h, 0);
    } else {
        // The canvas height, not the bitmap's: for the mirrored sideways
        // turns the bitmap's would leave the picture half off the canvas.
        ctx.scaleCTM(1, -1);
        ctx.translateCTM(0, -canvasSize.height);
    }
    // Must follow the flip above, so that points pass through the orientation transform first and
    // the flip second.
    ctx.concatCTM(transform);
    ctx.drawImage({0, 0, w, h}, *bitmap);
    return canvas.image();
}

}  // namespace UIImageOption
