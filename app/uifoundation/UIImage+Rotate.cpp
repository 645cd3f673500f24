#include "app/uifoundation/UIImage+Rotate.h"

#include "app/uifoundation/ZelImageCanvas.h"
#include "cg/AffineTransform.h"

namespace Rotate {

ui::ImagePtr rotate(const ui::ImagePtr& image, double byRadians) {
    if (!image || !image->CGImage()) return nullptr;
    const cg::Size own = image->size();
    const double w = own.width, h = own.height;
    // The frame a view of the image's size would have with the turn applied.
    const cg::Size box = cg::RectApplyAffineTransform({0, 0, w, h}, cg::AffineTransformMakeRotation(byRadians)).size;
    ZelImageCanvas canvas(box);
    cg::Context& ctx = canvas.context();
    ctx.translateCTM(box.width / 2, box.height / 2);
    ctx.rotateCTM(byRadians);
    // drawImage puts the bitmap upside down in a top-left context.
    ctx.scaleCTM(1, -1);
    ctx.drawImage({-w / 2, -h / 2, w, h}, *image->CGImage());
    return canvas.image();
}

}  // namespace Rotate
