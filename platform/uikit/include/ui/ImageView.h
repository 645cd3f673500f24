#pragma once
// UIImageView: shows an image (or the highlighted image while highlighted)
// as its layer's contents, placed by the content mode; resizable images are
// drawn nine-sliced at the view's size. A list of animation images plays on
// a timer of the run loop's clock. Takes no touches by default.

#include <memory>
#include <vector>

#include "ns/Timer.h"
#include "ui/Image.h"
#include "ui/View.h"

namespace ui {

class ImageView : public View {
    ZEL_VIEW(ImageView, View)
public:
    // The frame is (0, 0, image size).
    template <class Self_ = ImageView>
    static std::shared_ptr<Self_> createWithImage(ImagePtr image, ImagePtr highlightedImage = nullptr) {
        auto v = std::make_shared<Self_>();
        v->initWithImage(std::move(image), std::move(highlightedImage));
        return v;
    }

    ~ImageView() override;

    void initWithFrame(const cg::Rect& frame) override;
    virtual void initWithImage(ImagePtr image, ImagePtr highlightedImage);

    const ImagePtr& image() const { return image_; }
    virtual void setImage(ImagePtr image);
    const ImagePtr& highlightedImage() const { return highlightedImage_; }
    virtual void setHighlightedImage(ImagePtr image);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);

    // Played in order over animationDuration (0: 1/30 s an image),
    // animationRepeatCount times (0: for ever). Setting the images stops a
    // running animation.
    const std::vector<ImagePtr>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<ImagePtr> images);
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
    long animationRepeatCount() const { return animationRepeatCount_; }
    void setAnimationRepeatCount(long count) { animationRepeatCount_ = count; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return timer_ != nullptr; }

    // The image's size (zero without one).
    cg::Size sizeThatFits(cg::Size size) const override;
    void setContentMode(ViewContentMode mode) override;
    void layoutSubviews() override;
    // A template image (AlwaysTemplate) is drawn in the tint colour.
    void tintColorDidChange() override;

private:
    void updateContents();
    void showImage(const ImagePtr& image);
    void animationStep();

    ImagePtr image_, highlightedImage_;
    bool highlighted_ = false;
    std::vector<ImagePtr> animationImages_;
    double animationDuration_ = 0;
    long animationRepeatCount_ = 0;
    std::shared_ptr<ns::Timer> timer_;
    std::size_t frame_ = 0;
    long cyclesDone_ = 0;
    ImagePtr shown_;
    cg::Size renderedSize_{-1, -1};  // the size a resizable image was drawn at
};

using ImageViewPtr = std::shared_ptr<ImageView>;

}  // namespace ui
