/*
 * Loads images that stretch around fixed caps, and draws layers into pictures. The snapshots share
 * one helper that opens an image context, renders the layer and closes the context; callers differ
 * in the layer, size and scale they pass. A null image from a failed step is passed on to the
 * caller.
 */
#include "app/uifoundation/uiutil/UIImageUtil.h"

#include "ns/Device.h"
#include "ui/Application.h"
#include "ui/EdgeInsets.h"
#include "ui/GraphicsContext.h"
#include "ui/Window.h"

namespace ui_image_util_detail {

constexpr double kStatusBarHeight = 20;

// The layer drawn into a fresh image context of size points.
ui::ImagePtr render(ca::Layer& layer, cg::Size size, bool opaque, double scale) {
    ui::GraphicsBeginImageContextWithOptions(size, opaque, scale);
    ui::ImagePtr image;
    if (cg::Context* ctx = ui::GraphicsGetCurrentContext()) {
        layer.renderInContext(*ctx);
        // The picture has to be taken while the context is still current, so this comes before the
        // end call.
        image = ui::GraphicsGetImageFromCurrentImageContext();
    }
    // Reached with or without a context, so each begin is paired with one end.
    ui::GraphicsEndImageContext();
    return image;
}

}  // namespace ui_image_util_detail

ui::ImagePtr UIImageUtil::imageWithName(std::string_view name, long leftCapWidth, long topCapHeight) {
    auto image = ui::Image::imageNamed(name);
    if (!image) return nullptr;
    // This library may not reach the services' version helpers, so the
    // version is read here.
    if (ns::Device::current()->systemVersionFloat() >= 5) {
        const auto left = static_cast<double>(leftCapWidth);
        const auto top = static_cast<double>(topCapHeight);
        // The same cap serves both opposite edges: a left cap of 10 and a top cap of 5 give insets
        // 5, 10, 5, 10.
        return image->resizableImageWithCapInsets(ui::EdgeInsetsMake(top, left, top, left));
    }
    return image->stretchableImageWithLeftCapWidth(leftCapWidth, topCapHeight);
}

ui::ImagePtr UIImageUtil::currentScreenImage() {
    auto window = ui::Application::sharedApplication()->keyWindow();
    if (!window) return nullptr;
    const cg::Rect bounds = window->bounds();
    auto full = ui_image_util_detail::render(*window->layer(), bounds.size, false, 1);
    if (!full) return nullptr;
    // At scale 1 points are pixels; the cut is clipped to the picture.
    cg::Rect below = bounds;
    // Only the origin moves, so the rectangle hangs over the bottom by 20. For a 320 by 480 window
    // it spans y 20 to 500, and clipping leaves 460 rows.
    below.origin.y += ui_image_util_detail::kStatusBarHeight;
    return full->imageCroppedToPixelRect(below);
}

ui::ImagePtr UIImageUtil::viewSnap(const ui::View& view) {
    return ui_image_util_detail::render(*view.layer(), view.frame().size, false, 0);
}

ui::ImagePtr UIImageUtil::screenSnap() {
    auto window = ui::Application::sharedApplication()->keyWindow();
    if (!window) return nullptr;
    return ui_image_util_detail::render(*window->layer(), window->layer()->frame().size, false, 0);
}
