/*
 * Shows one image view inside a scroll view that acts as its own zoom delegate. Showing a picture
 * resets the zoom, derives the limits from the ratio of view width to picture width, and installs
 * the tap recognisers once. Taps go through the main run loop: a single tap waits under a key, and
 * a double tap cancels it and switches between the fitted and the enlarged state held in fit_.
 * Around a rotation, the centre and scale are read before the bounds change and handed to
 * restoreCenterPoint afterwards.
 */
#include "app/widgets/ImageScrollView.h"

#include <algorithm>
#include <cfloat>
#include <iostream>

#include "app/uifoundation/ZelGestureAction.h"
#include "ns/Log.h"
#include "ns/RunLoop.h"

ZEL_DEFINE_CLASS(ImageScrollView)

namespace image_scroll_view_detail {
inline constexpr const char* kSingleTapKey = "singleTap";
}

// Drops the delayed requests still queued for this object, a waiting single tap among them.
ImageScrollView::~ImageScrollView() { ns::RunLoop::main().cancelPreviousPerformRequests(this); }

void ImageScrollView::initWithFrame(const cg::Rect& frame) {
    ui::ScrollView::initWithFrame(frame);
    setShowsVerticalScrollIndicator(false);
    setShowsHorizontalScrollIndicator(false);
    setBouncesZoom(true);
    // The view must stay its own delegate: viewForZoomingInScrollView names the picture to zoom,
    // and without that answer pinching and zoomToRect have nothing to scale.
    setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(self<ImageScrollView>()));
}

void ImageScrollView::addTapRecognizers() {
    if (singleTap_) return;  // one pair, however many pictures are shown
    auto me = self<ImageScrollView>();
    singleTap_ = ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>(
        zelGestureAction(me, &ImageScrollView::handleSingleTap));
    doubleTap_ = ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>(
        zelGestureAction(me, &ImageScrollView::handleDoubleTap));
    doubleTap_->setNumberOfTapsRequired(2);
    for (const auto& g : {singleTap_, doubleTap_}) {
        g->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(me));
        addGestureRecognizer(g);
    }
}

void ImageScrollView::showImage(const ui::ImageViewPtr& imageView) {
    if (imageView_) imageView_->removeFromSuperview();
    imageView_ = imageView;
    // Back to 1 before the new picture is added, so that the old picture's zoom does not carry
    // over to it. A null image view stops after this step and leaves the scroller empty.
    setZoomScale(1);
    if (!imageView_) return;
    imageView_->setUserInteractionEnabled(true);
    addSubview(imageView_);
    setMaxMinZoomScalesForCurrentBounds();
    addTapRecognizers();
    if (!imageView_->animationImages().empty()) imageView_->startAnimating();
}

void ImageScrollView::displayImage(const ui::ImagePtr& image) {
    if (imageView_) imageView_->removeFromSuperview();
    imageView_ = ui::ImageView::createWithImage(image);
    setZoomScale(1);
    imageView_->setUserInteractionEnabled(true);
    addSubview(imageView_);
    setMaxMinZoomScalesForCurrentBounds();
    addTapRecognizers();
}

void ImageScrollView::setMaxMinZoomScalesForCurrentBounds() {
    // The picture's own width: its frame already carries the zoom, and a
    // second fit against it would undo the first.
    if (!imageView_ || imageView_->bounds().width() <= 0) return;
    // The scale at which the picture fills the width: a 750-point picture in a 375-point view
    // gives 0.5, with limits of 0.25 and 1.
    const float r = float(bounds().width() / imageView_->bounds().width());
    // A picture narrower than a quarter of the view would be blown up too far, so it is shown at
    // its own size: 75 points in 375 gives r = 5 and lands here unless unlimitedScale_ is set.
    if (!unlimitedScale_ && r > 4) {
        setMaximumZoomScale(4);
        setMinimumZoomScale(0.5);
        setZoomScale(1);
    } else {
        // The limits come before the scale, because a zoom scale is held within the limits in
        // force when it is set.
        setMaximumZoomScale(2 * r);
        setMinimumZoomScale(r / 2);
        setZoomScale(r);
        fit_ = true;
    }
}

cg::Rect ImageScrollView::getImageFrame() const { return imageView_ ? imageView_->frame() : cg::Rect{}; }

void ImageScrollView::layoutSubviews() {
    ui::ScrollView::layoutSubviews();
    if (!imageView_) return;
    const cg::Size b = bounds().size;
    const cg::Rect f = imageView_->frame();
    // A side shorter than the view gets half the spare room as its margin; a longer side starts at
    // 0 so that all of it can be scrolled to. A picture 250 high in a view 667 high gets y =
    // 208.5.
    const double x = f.width() < b.width ? (b.width - f.width()) / 2 : 0;
    const double y = f.height() < b.height ? (b.height - f.height()) / 2 : 0;
    // Through the centre: the zoomed view's bounds and transform stay.
    imageView_->setCenter({x + f.width() / 2, y + f.height() / 2});
}

ui::ViewPtr ImageScrollView::viewForZoomingInScrollView(ui::ScrollView&) { return imageView_; }

std::optional<bool> ImageScrollView::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
    ui::GestureRecognizer& g, ui::GestureRecognizer& other) {
    // Answers only for this view's own pair of taps; for other recognisers it gives no answer.
    const bool ours = (&g == singleTap_.get() || &g == doubleTap_.get()) &&
                      (&other == singleTap_.get() || &other == doubleTap_.get());
    return ours ? std::optional(true) : std::nullopt;
}

void ImageScrollView::handleSingleTap(ui::TapGestureRecognizer&) {
    ns::logDebug("handleSingleTap");
    std::weak_ptr<ImageScrollView> weak = self<ImageScrollView>();
    // The wait leaves time for a second tap, and the key lets handleDoubleTap withdraw just this
    // request. The block holds the view weakly and does nothing once it is gone.
    ns::RunLoop::main().performAfterDelay(self<ImageScrollView>(), image_scroll_view_detail::kSingleTapKey, 0.2,
                                          [weak] {
                                              if (auto me = weak.lock()) me->singleTap();
                                          });
}

void ImageScrollView::handleDoubleTap(ui::TapGestureRecognizer& tap) {
    ns::logDebug("handleDoubleTap");
    ns::RunLoop::main().cancelPreviousPerformRequests(this, image_scroll_view_detail::kSingleTapKey);
    if (!imageView_) return;
    // In the picture's own unzoomed coordinates, which is what zoomToRect expects.
    const cg::Point p = tap.locationInView(imageView_.get());
    if (fit_)
        zoomToLarge(p);
    else
        zoomToFit(p);
}

void ImageScrollView::singleTap() {
    if (auto d = imageScrollDelegate()) d->viewWasSingleTaped();
}

// Needs a picture; handleDoubleTap checks for one first. While the limits match the current
// bounds, the first branch takes the pictures capped at 4, whose resting scale is 1. Otherwise the
// rectangle spans the full picture width: a 750 by 500 picture in a 375 by 667 view gives h =
// min(1334, 500) = 500 and a scale of 0.5.
void ImageScrollView::zoomToFit(cg::Point p) {
    const cg::Size B = bounds().size, I = imageView_->bounds().size;
    if (B.width / I.width > maximumZoomScale()) {
        setZoomScale(1, true);
    } else {
        const double h = std::min(B.height * I.width / B.width, I.height);
        zoomToRect({p.x - I.width / 2, p.y - h / 2, I.width, h}, true);
    }
    fit_ = true;
}

void ImageScrollView::zoomToLarge(cg::Point p) {
    const cg::Size B = bounds().size, I = imageView_->bounds().size;
    if (B.width / I.width > maximumZoomScale()) {
        setZoomScale(maximumZoomScale(), true);
    } else {
        // Half the picture width fills the view, which doubles the fitted scale. For a 750 by 500
        // picture in a 375 by 667 view, w2 is 375 and h2 is min(667, 500) = 500, so the scale goes
        // from 0.5 to 1, the maximum set for it.
        const double w2 = I.width / 2, h2 = std::min(B.height * w2 / B.width, I.height);
        zoomToRect({p.x - w2 / 2 - imageView_->frame().minX(), p.y - h2 / 2, w2, h2}, true);
    }
    fit_ = false;
}

// The frame carries the current zoom, so the rectangle grows with it. At the fitted scale s it
// spans the picture width and the scale stays s; at 2s it spans twice the width, which brings the
// scale down to s / 2. Needs a picture.
void ImageScrollView::zoomToFitOrSmall(cg::Point p) {
    const double s = bounds().width() / imageView_->bounds().width();
    const cg::Size f = imageView_->frame().size;
    zoomToRect({p.x - f.width / s / 2, p.y - f.height / s / 2, f.width / s, f.height / s}, true);
}

// Works from the size now on screen, not the unzoomed one: a frame 750 wide with scale 2 gives a
// rectangle 375 wide around c. The scale must not be zero; without a picture the rectangle is
// empty.
cg::Rect ImageScrollView::zoomRectForScale(float scale, cg::Point c) const {
    const cg::Size f = imageView_ ? imageView_->frame().size : cg::Size{0, 0};
    const double w = f.width / scale, h = f.height / scale;
    return {c.x - w / 2, c.y - h / 2, w, h};
}

// The bounds of a scroll view move with its offset, so their middle is the visible centre.
// Expressed in the picture's coordinates, it stays meaningful after the zoom or bounds change.
cg::Point ImageScrollView::pointToCenterAfterRotation() const {
    const cg::Rect b = bounds();
    return convertPointToView({b.midX(), b.midY()}, imageView_.get());
}

float ImageScrollView::scaleToRestoreAfterRotation() const {
    const float scale = float(zoomScale());
    // Zero stands for "was at the minimum". restoreCenterPoint raises it to the minimum then in
    // force, so a fully shrunk picture stays fully shrunk even if the limits have changed. The
    // epsilon absorbs float rounding.
    return scale <= float(minimumZoomScale()) + FLT_EPSILON ? 0 : scale;
}

cg::Point ImageScrollView::maximumContentOffset() const {
    // Content 1000 wide in a 375-point view can scroll to 625. The result is negative when the
    // content is smaller than the view.
    return {contentSize().width - bounds().width(), contentSize().height - bounds().height()};
}

cg::Point ImageScrollView::minimumContentOffset() const { return {0, 0}; }

void ImageScrollView::restoreCenterPoint(cg::Point oldCenter, float oldScale) {
    // The zoom must be set first, since both the converted centre and the content size below
    // depend on it.
    setZoomScale(std::min(maximumZoomScale(), std::max(minimumZoomScale(), double(oldScale))));
    const cg::Point c = convertPointFromView(oldCenter, imageView_.get());
    cg::Point offset{c.x - bounds().width() / 2, c.y - bounds().height() / 2};
    const cg::Point lo = minimumContentOffset(), hi = maximumContentOffset();
    // The lower bound is applied last, so it wins when the upper one is negative: content smaller
    // than the view ends at offset 0.
    offset.x = std::max(lo.x, std::min(hi.x, offset.x));
    offset.y = std::max(lo.y, std::min(hi.y, offset.y));
    setContentOffset(offset);
}
