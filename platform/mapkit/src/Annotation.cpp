/*
 * Sizes, draws and places the views that stand for annotations: a picture or a drawn pin, with a
 * text callout above it while selected. A view takes its size from its picture, and one sitting
 * directly in a map asks the map to place it again when that size changes. The callout is a
 * subview made from the annotation's title when selection calls for it and dropped when a
 * condition for it fails.
 */
#include "mk/Annotation.h"

#include "cg/Context.h"
#include "mk/MapView.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"
#include "ui/Label.h"

ZEL_DEFINE_CLASS_NAMED(mk::Annotation, "MKAnnotation")
ZEL_DEFINE_CLASS_NAMED(mk::PointAnnotation, "MKPointAnnotation")
ZEL_DEFINE_CLASS_NAMED(mk::AnnotationView, "MKAnnotationView")
ZEL_DEFINE_CLASS_NAMED(mk::PinAnnotationView, "MKPinAnnotationView")

namespace mk {

void AnnotationView::initWithAnnotation(AnnotationPtr annotation, std::string reuseIdentifier) {
    initWithFrame({{0, 0}, {0, 0}});
    annotation_ = std::move(annotation);
    reuseIdentifier_ = std::move(reuseIdentifier);
    // The map must show through wherever the picture or pin does not cover the view.
    setBackgroundColor(ui::Color::clearColor());
    setOpaque(false);
}

void AnnotationView::setImage(std::shared_ptr<ui::Image> image) {
    // Null goes on even when there is no picture yet, so the bounds still shrink to nothing.
    if (image && image == image_) return;
    image_ = std::move(image);
    // Read before the bounds change, so that a view outside a map can be put back on the same
    // centre.
    auto c = center();
    cg::Size size = image_ ? image_->size() : cg::Size{0, 0};
    setBounds({{0, 0}, size});
    // On a map, placed again: another size puts the frame elsewhere.
    if (auto* map = dynamic_cast<MapView*>(superview()); map && annotation_)
        map->placeAnnotationView(*this);
    else
        setCenter(c);
    setNeedsDisplay();
}

void AnnotationView::drawRect(const cg::Rect&) {
    if (image_) image_->drawInRect(bounds());
}

void AnnotationView::setSelected(bool selected, bool) {
    if (selected_ == selected) return;
    selected_ = selected;
    updateCallout();
}

void AnnotationView::updateCallout() {
    auto title = annotation_ ? annotation_->title() : std::nullopt;
    bool show = selected_ && canShowCallout_ && title && !title->empty();
    if (!show) {
        if (callout_) callout_->removeFromSuperview();
        callout_.reset();
        return;
    }
    if (!callout_) {
        callout_ = ui::Label::createWithFrame({{0, 0}, {0, 0}});
        callout_->setFont(ui::Font::systemFontOfSize(13));
        callout_->setTextColor(ui::Color::blackColor());
        callout_->setBackgroundColor(ui::Color::whiteColor());
        callout_->setTextAlignment(ui::TextAlignment::Center);
        addSubview(callout_);
    }
    callout_->setText(*title);
    callout_->sizeToFit();
    cg::Size s = callout_->bounds().size;
    s.width += 16;
    s.height += 8;
    // In this view's own coordinates, ending 4 points above its top. A label of 40 by 16 grows to
    // 56 by 24 and, over a pin 16 wide, starts at (-20, -28).
    callout_->setFrame({{bounds().size.width / 2 - s.width / 2, -s.height - 4}, s});
}

void PinAnnotationView::initWithAnnotation(AnnotationPtr annotation, std::string reuseIdentifier) {
    AnnotationView::initWithAnnotation(std::move(annotation), std::move(reuseIdentifier));
    // drawRect uses fixed coordinates for this size; the offset below is half its height.
    setBounds({{0, 0}, {16, 32}});
    // The pin's foot, not its middle, is on the point.
    setCenterOffset({0, -16});
}

void PinAnnotationView::drawRect(const cg::Rect&) {
    auto* ctx = ui::GraphicsGetCurrentContext();
    if (!ctx) return;
    ui::Color head = pinColor_ == PinAnnotationColor::Green    ? ui::Color::colorWithRed(0.20, 0.70, 0.30, 1)
                     : pinColor_ == PinAnnotationColor::Purple ? ui::Color::colorWithRed(0.60, 0.30, 0.80, 1)
                                                               : ui::Color::colorWithRed(0.90, 0.20, 0.20, 1);
    // The stem comes first, so the head, reaching down to y = 14, covers its upper end at y = 12.
    ctx->setStrokeColor(ui::Color::colorWithWhite(0.3, 1));
    ctx->setLineWidth(2);
    ctx->beginPath();
    ctx->moveToPoint(8, 12);
    ctx->addLineToPoint(8, 32);
    ctx->strokePath();
    ctx->setFillColor(head);
    ctx->fillEllipseInRect({{1, 0}, {14, 14}});
}

}  // namespace mk
