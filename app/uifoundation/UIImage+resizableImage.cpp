/*
 * Picks the stretching call by system version; the older one takes only left and top caps, so the
 * right and bottom insets are ignored there.
 */
#include "app/uifoundation/UIImage+resizableImage.h"

#include "app/services/UIDevice+systemVersions.h"

namespace resizableImage {

ui::ImagePtr customizeResizeableImageWithCapInsets(const ui::Image& image, const ui::EdgeInsets& capInsets) {
    if (systemVersions::support50LaterSDK()) return image.resizableImageWithCapInsets(capInsets);
    return image.stretchableImageWithLeftCapWidth(static_cast<long>(capInsets.left), static_cast<long>(capInsets.top));
}

}  // namespace resizableImage
