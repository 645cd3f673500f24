#include "app/widgets/ScrollImageView.h"

#include <algorithm>

#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelGestureAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/TapGestureRecognizer.h"

ZEL_DEFINE_CLASS(ScrollImageView)
ZEL_DEFINE_CLASS(ScrollImageViewController)
ZEL_DEFINE_CLASS(EditImageView)

namespace scroll_image_view_detail {
inline constexpr long kImageTag = 100;
}

void ScrollImageView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(ui::Color::clearColor());
}

void ScrollImageView::setImage(const ui::ImagePtr& image) {
    img_ = image;
    if (!image || image->size().width <= 0 || image->size().height <= 0) return;
    const double SW = ZelScreenMetrics::screenWidth(), SH = ZelScreenMetrics::screenHeight();
    const cg::Size size = image->size();
    w_ = std::min(std::int32_t(size.width), std::int32_t(SW));
    h_ = std::int32_t(size.height * (double(w_) / size.width));
    kMinWidth_ = std::int32_t(size.width * ((SH - 20) / size.height));
    kMaxWidth_ = 2 * w_;
    createScrollView({0, 0, SW, SH - 20}, {0, 0}, {0, 0, double(w_), double(h_)}, 0);
}

void ScrollImageView::createScrollView(const cg::Rect& scrollFrame, cg::Point contentOffset,
                                       const cg::Rect& contentFrame, float scalingFactor) {
    auto imageView = ui::ImageView::createWithImage(img_);
    imageView->setFrame(contentFrame);
    if (scalingFactor != 0) imageView->setTransform(cg::AffineTransform::makeScale(scalingFactor, scalingFactor));

    scrollView_ = ui::ScrollView::createWithFrame(scrollFrame);
    scrollView_->addGestureRecognizer(ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>(
        zelGestureAction(self<ScrollImageView>(), &ScrollImageView::imageTap)));
    addSubview(scrollView_);
    if (contentFrame.width() > 0) {
        scrollView_->setMinimumZoomScale(kMinWidth_ / contentFrame.width());
        scrollView_->setMaximumZoomScale(kMaxWidth_ / contentFrame.width());
    }
    imageView->setTag(scroll_image_view_detail::kImageTag);
    scrollView_->addSubview(imageView);
    scrollView_->setContentSize(contentFrame.size);
    scrollView_->setContentOffset(contentOffset);
    scrollView_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(self<ScrollImageView>()));

    std::weak_ptr<ui::ScrollView> scroll = scrollView_;
    std::weak_ptr<ui::ImageView> picture = imageView;
    ui::View::animateWithDuration(0.3, [scroll, picture, contentOffset, scalingFactor] {
        if (auto s = scroll.lock()) s->setContentOffset(contentOffset);
        if (auto p = picture.lock(); p && scalingFactor != 0) p->setTransform(cg::AffineTransform());
    });
}

ui::ViewPtr ScrollImageView::viewForZoomingInScrollView(ui::ScrollView& scrollView) {
    return scrollView.viewWithTag(scroll_image_view_detail::kImageTag);
}

// The zoom is baked into the content: build again at the new size.
void ScrollImageView::scrollViewDidEndZooming(ui::ScrollView& scrollView, ui::View*, double scale) {
    const cg::Point offset = scrollView.contentOffset();
    // The scroll view may be the one being torn down below; keep it alive
    // until this call returns.
    auto keep = scrollView_;
    if (auto picture = scrollView.viewWithTag(scroll_image_view_detail::kImageTag)) picture->removeFromSuperview();
    scrollView.removeFromSuperview();
    w_ = std::int32_t(w_ * scale);
    h_ = std::int32_t(h_ * scale);
    const double SW = ZelScreenMetrics::screenWidth(), SH = ZelScreenMetrics::screenHeight();
    createScrollView({0, 0, SW, SH - 20}, offset, {0, 0, double(w_), double(h_)}, 0);
}

void ScrollImageView::imageTap() {
    if (auto d = delegate()) d->scrollImageViewClicked();
}

std::shared_ptr<ScrollImageViewController> ScrollImageViewController::createWithImage(const ui::ImagePtr& image) {
    return createWithImage(image, {0, 0, ZelScreenMetrics::screenWidth(), ZelScreenMetrics::screenHeight()});
}

std::shared_ptr<ScrollImageViewController> ScrollImageViewController::createWithImage(const ui::ImagePtr& image,
                                                                                      const cg::Rect& imageFrame) {
    auto c = std::make_shared<ScrollImageViewController>();
    c->initWithImage(image, imageFrame);
    return c;
}

void ScrollImageViewController::initWithImage(const ui::ImagePtr& image, const cg::Rect& imageFrame) {
    ui::ViewController::init();
    const auto& root = view();
    root->setBackgroundColor(ui::Color::whiteColor());
    auto dismiss = ui::Button::buttonWithType(ui::ButtonType::Custom);
    dismiss->setFrame({0, 0, ZelScreenMetrics::screenWidth(), ZelScreenMetrics::screenHeight()});
    zelAddAction(*dismiss, zelAction(self<ScrollImageViewController>(), &ScrollImageViewController::dismissButtonClicked));
    root->addSubview(dismiss);
    contentView_ = ScrollImageView::createWithFrame({});
    contentView_->setDelegate(std::static_pointer_cast<ScrollImageViewDelegate>(self<ScrollImageViewController>()));
    root->addSubview(contentView_);
    updateImage(image, imageFrame);
}

void ScrollImageViewController::updateImage(const ui::ImagePtr& image, const cg::Rect& imageFrame) {
    contentView_->setFrame(imageFrame);
    contentView_->setImage(image);
}

void ScrollImageViewController::scrollImageViewClicked() { dismissViewControllerAnimated(true); }

void ScrollImageViewController::dismissButtonClicked(ui::Control&) { dismissViewControllerAnimated(true); }

void EditImageView::initWithFrame(const cg::Rect& frame) {
    ui::ImageView::initWithFrame(frame);
    deleteImageView_ = ui::ImageView::createWithImage(ui::Image::imageNamed("close.png"));
    deleteImageView_->setFrame({frame.width() - 10, -10, 20, 20});
    deleteImageView_->setUserInteractionEnabled(true);
    deleteImageView_->setHidden(true);
    addSubview(deleteImageView_);
    isDone_ = false;
}

void EditImageView::setIsDone(bool done) {
    isDone_ = done;
    deleteImageView_->setHidden(done);
}

void EditImageView::setTag(long tag) {
    if (deleteImageView_) deleteImageView_->setTag(tag);
}
