/*
 * Snapshots a source view, cuts out and blurs the part under a rect, and shows it in an image view
 * that can wipe in from one edge. Adding and updating share show, which records the animation type
 * that hiding later reads to choose the edge to leave by. Both directions take their thin end
 * position from edgeOf. Radius, tint and saturation are read when the picture is made, so a change
 * shows only at the next update.
 */
#include "app/widgets/ZelBlurView.h"

#include <cmath>

#include "app/uifoundation/UIView+ZelScreenshot.h"
#include "ui/ImageEffects.h"

ZEL_DEFINE_CLASS(ZelBlurView)

void ZelBlurView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    animationType_ = None;
    tint_ = ui::Color::colorWithWhite(0.9, 0.73);
    blurRadius_ = 5.0;
    saturationDeltaFactor_ = 1.8;
    animateWithDuration_ = 0.3;
}

// An edge type collapses the frame to a line and shifts the picture so that it keeps its place in
// the container. With r at y 100 and 200 high, and a picture 200 high, FromBottom gives a frame at
// y 300 and a picture origin of -200, which is still 100 in the container.
ZelBlurView::Edge ZelBlurView::edgeOf(int type, const cg::Rect& r, cg::Size p) const {
    switch (type) {
        case FromTop:
            return {cg::Rect(r.origin.x, r.origin.y, r.size.width, 0), {0, 0}};
        case FromBottom:
            return {cg::Rect(r.origin.x, r.maxY(), r.size.width, 0), {0, -p.height}};
        case FromLeft:
            return {cg::Rect(r.origin.x, r.origin.y, 0, r.size.height), {0, 0}};
        case FromRight:
            return {cg::Rect(r.maxX(), r.origin.y, 0, r.size.height), {-p.width, 0}};
        default:
            return {r, {0, 0}};
    }
}

void ZelBlurView::addToView(ui::View& container, const cg::Rect& rect, const ui::View& source, int animation) {
    show(container, rect, source, animation, true);
}

void ZelBlurView::updateView(ui::View& container, const cg::Rect& rect, const ui::View& source, int animation) {
    // show makes a new image view each time and sends it to the back, so an old one left here
    // would cover the fresh copy.
    if (imageView_) imageView_->removeFromSuperview();
    show(container, rect, source, animation, false);
}

void ZelBlurView::show(ui::View& container, const cg::Rect& rect, const ui::View& source, int animation, bool insert) {
    animationType_ = animation;
    // The snapshot covers the source's bounds at one pixel a point.
    auto shot = ZelScreenshot::zelScreenshot(source);
    const cg::Rect inSource = source.convertRectFromView(rect, &container);
    // The crop counts from the snapshot's corner, so a source whose bounds start elsewhere, such
    // as a scrolled one, needs its origin subtracted.
    const cg::Rect cut(inSource.origin.x - source.bounds().origin.x, inSource.origin.y - source.bounds().origin.y,
                       inSource.size.width, inSource.size.height);
    auto region =
        shot ? shot->imageCroppedToPixelRect(cg::Rect(cut.origin.x * shot->scale(), cut.origin.y * shot->scale(),
                                                      cut.size.width * shot->scale(), cut.size.height * shot->scale()))
             : nullptr;
    auto blurred = region ? ui::applyBlurWithRadius(*region, blurRadius_, tint_, saturationDeltaFactor_) : nullptr;
    if (insert) container.insertSubviewAtIndex(self<ZelBlurView>(), 5);
    imageView_ = ui::ImageView::createWithImage(blurred);
    // Without an image to size it, the image view takes the rect's size, which the wipe reads
    // below.
    if (!blurred) imageView_->setFrame(cg::Rect({0, 0}, rect.size));
    addSubview(imageView_);
    sendSubviewToBack(imageView_.get());
    // Clipped, so that growing in from an edge shows as a wipe while the picture stays put.
    setClipsToBounds(animation != None);
    const cg::Size picture = imageView_->frame().size;
    const Edge start = edgeOf(animation, rect, picture);
    setFrame(start.frame);
    imageView_->setFrame(cg::Rect(start.picture, picture));
    if (animation == None) return;
    std::weak_ptr<ZelBlurView> weak = self<ZelBlurView>();
    ui::View::animateWithDuration(
        animateWithDuration_, 0, 0,
        [weak, rect, picture] {
            if (auto s = weak.lock()) {
                s->setFrame(rect);
                s->imageView_->setFrame(cg::Rect({0, 0}, picture));
            }
        },
        nullptr);
}

// A view without animation is hidden at once. Otherwise it shrinks from its current frame to the
// edge, and removal waits for the completion, as removing it earlier would cut the wipe short.
void ZelBlurView::hideViewAndRemoved(bool removed) {
    if (animationType_ == None) {
        setHidden(true);
        if (removed) removeFromSuperview();
        return;
    }
    const cg::Size picture = imageView_ ? imageView_->frame().size : cg::Size{};
    const Edge end = edgeOf(animationType_, frame(), picture);
    const bool knownType = animationType_ >= FromTop && animationType_ <= FromRight;
    std::weak_ptr<ZelBlurView> weak = self<ZelBlurView>();
    ui::View::animateWithDuration(
        animateWithDuration_, 0, 0,
        [weak, end, picture, knownType] {
            auto s = weak.lock();
            if (!s) return;
            if (knownType) s->setFrame(end.frame);
            if (s->imageView_) s->imageView_->setFrame(cg::Rect(end.picture, picture));
        },
        [weak, removed](bool) {
            if (auto s = weak.lock(); s && removed) s->removeFromSuperview();
        });
}
