#include "ui/ImageView.h"

#include "TemplateImage.h"

#include "ui/GraphicsContext.h"

namespace ui {

ZEL_DEFINE_CLASS_NAMED(ImageView, "UIImageView", [](auto& c) {
    c.property("image", &ImageView::image, &ImageView::setImage);
    c.property("highlightedImage", &ImageView::highlightedImage, &ImageView::setHighlightedImage);
    c.property("highlighted", &ImageView::isHighlighted, &ImageView::setHighlighted);
})

namespace image_view_detail {
constexpr double kDefaultFrameTime = 1.0 / 30;
}  // namespace image_view_detail

ImageView::~ImageView() {
    if (timer_) timer_->invalidate();
}

void ImageView::initWithFrame(const cg::Rect& frame) {
    View::initWithFrame(frame);
    setUserInteractionEnabled(false);
}

void ImageView::initWithImage(ImagePtr image, ImagePtr highlightedImage) {
    const cg::Size size = image ? image->size() : cg::SizeZero;
    initWithFrame({0, 0, size.width, size.height});
    highlightedImage_ = std::move(highlightedImage);
    setImage(std::move(image));
}

void ImageView::setImage(ImagePtr image) {
    if (image == image_) return;
    image_ = std::move(image);
    updateContents();
}

void ImageView::setHighlightedImage(ImagePtr image) {
    if (image == highlightedImage_) return;
    highlightedImage_ = std::move(image);
    updateContents();
}

void ImageView::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    updateContents();
}

void ImageView::setContentMode(ViewContentMode mode) {
    View::setContentMode(mode);
    renderedSize_ = {-1, -1};
    updateContents();
}

void ImageView::layoutSubviews() {
    View::layoutSubviews();
    // A resizable image is drawn at the view's size.
    if (shown_ && shown_->isResizable() && !(bounds().size == renderedSize_)) showImage(shown_);
}

cg::Size ImageView::sizeThatFits(cg::Size) const { return image_ ? image_->size() : cg::SizeZero; }

void ImageView::updateContents() {
    if (isAnimating()) return;
    showImage(highlighted_ && highlightedImage_ ? highlightedImage_ : image_);
}

void ImageView::tintColorDidChange() {
    if (shown_ && template_image::isTemplate(*shown_, false)) showImage(shown_);
}

void ImageView::showImage(const ImagePtr& source) {
    shown_ = source;
    if (!source || !source->CGImage()) {
        layer()->setContents(nullptr);
        return;
    }
    ImagePtr image = source;
    if (template_image::isTemplate(*source, false))
        if (auto t = template_image::filled(*source, tintColor())) image = t;
    if (image->isResizable() && contentMode() != ViewContentMode::Center) {
        // Caps stay, the middle stretches: drawn at the bounds' size.
        const cg::Size size = bounds().size;
        renderedSize_ = size;
        if (size.width <= 0 || size.height <= 0) {
            layer()->setContents(nullptr);
            return;
        }
        GraphicsBeginImageContextWithOptions(size, false, image->scale());
        image->drawInRect({0, 0, size.width, size.height});
        auto drawn = GraphicsGetImageFromCurrentImageContext();
        GraphicsEndImageContext();
        layer()->setContentsScale(image->scale());
        layer()->setContents(drawn ? drawn->CGImage() : nullptr);
        return;
    }
    const ImagePtr upright =
        image->imageOrientation() == ImageOrientation::Up ? image : image->imageWithUpOrientation();
    layer()->setContentsScale(upright->scale());
    layer()->setContents(upright->CGImage());
}

void ImageView::setAnimationImages(std::vector<ImagePtr> images) {
    stopAnimating();
    animationImages_ = std::move(images);
}

void ImageView::startAnimating() {
    if (isAnimating() || animationImages_.empty()) return;
    const double perFrame = animationDuration_ > 0 ? animationDuration_ / double(animationImages_.size())
                                                   : image_view_detail::kDefaultFrameTime;
    frame_ = 0;
    cyclesDone_ = 0;
    showImage(animationImages_[0]);
    std::weak_ptr<ImageView> weak = self<ImageView>();
    timer_ = ns::Timer::timerWithTimeInterval(perFrame, true, [weak](ns::Timer&) {
        if (auto v = weak.lock()) v->animationStep();
    });
    // It plays on while a scroll view is dragged.
    ns::RunLoop::main().addTimer(timer_, ns::RunLoop::kCommonModes);
}

void ImageView::animationStep() {
    if (++frame_ >= animationImages_.size()) {
        frame_ = 0;
        if (animationRepeatCount_ > 0 && ++cyclesDone_ >= animationRepeatCount_) {
            stopAnimating();
            return;
        }
    }
    showImage(animationImages_[frame_]);
}

void ImageView::stopAnimating() {
    if (!timer_) return;
    timer_->invalidate();
    timer_.reset();
    updateContents();
}

}  // namespace ui
