/*
 * Renders a view's layer into an off-screen canvas and returns the picture, either of the whole
 * view or of one part.
 */
#include "app/uifoundation/UIView+ZelScreenshot.h"

#include <cmath>

#include "app/uifoundation/ZelImageCanvas.h"
#include "ca/Layer.h"

namespace ZelScreenshot {

ui::ImagePtr zelScreenshot(const ui::View& view) {
    ui::ImagePtr drawn;
    {
        ZelImageCanvas canvas(view.bounds().size);
        view.layer()->renderInContext(canvas.context());
        drawn = canvas.image();
    }
    auto jpeg = ui::ImageJPEGRepresentation(drawn, 0.75);
    return jpeg ? ui::Image::imageWithData(*jpeg) : nullptr;
}

ui::ImagePtr screenImage(const ui::View& view, const cg::Rect& rect) {
    ZelImageCanvas canvas(rect.size);
    // Shifts the drawing so that the part's corner lands at the canvas origin: (10.7, 20.2) moves
    // it by (-10, -20).
    canvas.context().translateCTM(-std::trunc(rect.origin.x), -std::trunc(rect.origin.y));
    view.layer()->renderInContext(canvas.context());
    return canvas.image();
}

}  // namespace ZelScreenshot
