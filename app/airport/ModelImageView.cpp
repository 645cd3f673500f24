/*
 * Fits a picture to the view and puts it in a scroll view that can zoom it. setImage works out the
 * fitted size and the width limits, then createScrollView replaces the scroll view and turns those
 * limits into zoom scales. The view is the scroll view's delegate, which is how the zoom finds
 * imageView_.
 */
#include "app/airport/ModelImageView.h"

#include "ui/TapGestureRecognizer.h"

ZEL_DEFINE_CLASS(ModelImageView)

void ModelImageView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(ui::Color::clearColor());
}

void ModelImageView::setImage(const ui::ImagePtr& image) {
    img_ = image;
    if (!image) return;
    const cg::Size size = image->size();
    // A picture without width or height has no fitted size to zoom from.
    if (size.width <= 0 || size.height <= 0) return;
    // Takes the smaller of picture and view width, so a narrow picture is not enlarged. A view
    // without width stops below, so it needs its frame before the picture.
    w_ = int(size.width);
    if (bounds().size.width < size.width) w_ = int(bounds().size.width);
    if (w_ <= 0) return;
    h_ = int(size.height * (w_ / size.width));
    // The width at which the picture is 460 tall. For 640 x 1280 in a view 320 wide, the fitted
    // size is 320 x 640 and the limits are 230 and 640.
    kMinWidth_ = int(size.width * (460 / size.height));
    kMaxWidth_ = 2 * w_;
    createScrollView(frame(), {0, 0}, {0, 0, double(w_), double(h_)}, 0);
}

void ModelImageView::createScrollView(const cg::Rect& scrollRect, cg::Point contentOffset, const cg::Rect& contentFrame,
                                      double scalingFactor) {
    if (scrollView_) scrollView_->removeFromSuperview();
    imageView_ = ui::ImageView::createWithImage(img_.lock());
    imageView_->setFrame(contentFrame);
    // A factor of 0 means no scale animation; any other starts the picture at that scale, and the
    // animation below returns it to normal.
    if (scalingFactor != 0) imageView_->setTransform(cg::AffineTransform::makeScale(scalingFactor, scalingFactor));
    scrollView_ = ui::ScrollView::createWithFrame(scrollRect);
    std::weak_ptr<ModelImageView> weak = self<ModelImageView>();
    scrollView_->addGestureRecognizer(
        ui::TapGestureRecognizer::createWithAction<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
            auto s = weak.lock();
            if (auto d = s ? s->delegate_.lock() : nullptr) d->scrollImageViewClicked();
        }));
    addSubview(scrollView_);
    // Avoids dividing by zero. In the example above the zoom scales become 230 / 320 = 0.71875 and
    // 640 / 320 = 2.
    const double width = contentFrame.size.width > 0 ? contentFrame.size.width : 1;
    scrollView_->setMinimumZoomScale(kMinWidth_ / width);
    scrollView_->setMaximumZoomScale(kMaxWidth_ / width);
    scrollView_->addSubview(imageView_);
    scrollView_->setContentSize(contentFrame.size);
    scrollView_->setContentOffset(contentOffset);
    scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self<ModelImageView>()));
    // The animation holds its own references, so it keeps working on this pair even if a new
    // picture replaces both members.
    auto image = imageView_;
    auto scroll = scrollView_;
    ui::View::animateWithDuration(0.3, [scroll, image, contentOffset, scalingFactor] {
        scroll->setContentOffset(contentOffset);
        if (scalingFactor != 0) image->setTransform(cg::AffineTransform::identity());
    }, nullptr);
}
