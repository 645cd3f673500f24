/*
 * Draws the star from two pictures, each cut at the same fraction and stretched into its share of
 * the view. setPercent only stores the value and requests a redraw; drawRect does the cutting
 * through segmentImage.
 */
#include "app/widgets/StarView.h"

#include <cstdio>

#include "app/uifoundation/ZelImageCanvas.h"
#include "ui/GraphicsContext.h"

ZEL_DEFINE_CLASS(StarView)

std::shared_ptr<StarView> StarView::createWithFrame(const cg::Rect& frame, const std::optional<std::string>& prefix) {
    auto v = ui::View::createWithFrame<StarView>(frame);
    if (prefix) {
        auto named = [&](const char* format) {
            char name[256];
            std::snprintf(name, sizeof name, format, prefix->c_str());
            return ui::Image::imageNamed(name);
        };
        v->starHighLightImage_ = named("%s_yes.png");
        v->starNormalImage_ = named("%s_no.png");
    }
    return v;
}

// The value is a fraction, not clamped here: 0.3 means 30 percent filled.
void StarView::setPercent(double percent) {
    percent_ = percent;
    setNeedsDisplay();
}

ui::ImagePtr StarView::segmentImage(const ui::ImagePtr& image, double fraction, bool fromLeft) {
    if (!image) return nullptr;
    const cg::Size s = image->size();
    const double w = s.width * fraction;
    // Written as negated comparisons so that a NaN size is refused as well as zero and negative
    // ones.
    if (!(w > 0) || !(s.height > 0)) return nullptr;
    ZelImageCanvas canvas({w, s.height}, 0);
    // The picture is drawn at full size and the narrower canvas crops it. For the right quarter of
    // a 40-point picture, w is 10 and x is -30.
    image->drawInContext(canvas.context(), cg::Rect(fromLeft ? 0 : w - s.width, 0, s.width, s.height));
    return canvas.image();
}

void StarView::drawRect(const cg::Rect&) {
    if (!starHighLightImage_) starHighLightImage_ = ui::Image::imageNamed("Star_highlight.png");
    if (!starNormalImage_) starNormalImage_ = ui::Image::imageNamed("Star");
    cg::Context* ctx = ui::GraphicsGetCurrentContext();
    if (!ctx) return;
    const double w = bounds().size.width, h = bounds().size.height, p = percent_;
    if (p == 1) {
        if (starHighLightImage_) starHighLightImage_->drawInContext(*ctx, cg::Rect(0, 0, w, h));
    } else if (p == 0) {
        if (starNormalImage_) starNormalImage_->drawInContext(*ctx, cg::Rect(0, 0, w, h));
    } else {
        // In a view 20 wide, 0.3 puts the filled part at 0 to 6 and the empty part at 6 to 20.
        if (auto left = segmentImage(starHighLightImage_, p, true)) left->drawInContext(*ctx, cg::Rect(0, 0, w * p, h));
        if (auto right = segmentImage(starNormalImage_, 1 - p, false))
            right->drawInContext(*ctx, cg::Rect(w * p, 0, w - w * p, h));
    }
}
