#pragma once
// Picture views the user can zoom:
// - ScrollImageView bakes each pinch into the content size: after a pinch it
//   builds its scroll view again at the new size, with zoom limits worked
//   out anew against the new width;
// - ScrollImageViewController shows one full screen or in a given area and
//   closes on a tap;
// - EditImageView is a picture with a delete mark in its top right corner.
// Main thread.

#include <cstdint>
#include <memory>

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/ScrollView.h"
#include "ui/ViewController.h"

class ScrollImageViewDelegate {
public:
    virtual ~ScrollImageViewDelegate() = default;
    virtual void scrollImageViewClicked() = 0;
};

class ScrollImageView : public ui::View, public ui::ScrollViewDelegate {
    ZEL_VIEW(ScrollImageView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;

    void setImage(const ui::ImagePtr& image);
    void createScrollView(const cg::Rect& scrollFrame, cg::Point contentOffset, const cg::Rect& contentFrame,
                          float scalingFactor);
    void imageTap();

    std::shared_ptr<ScrollImageViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ScrollImageViewDelegate> d) { delegate_ = std::move(d); }
    const ui::ImagePtr& img() const { return img_; }
    void setImg(ui::ImagePtr image) { img_ = std::move(image); }
    std::int32_t w() const { return w_; }
    std::int32_t h() const { return h_; }
    std::int32_t kMinWidth() const { return kMinWidth_; }
    std::int32_t kMaxWidth() const { return kMaxWidth_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }

    ui::ViewPtr viewForZoomingInScrollView(ui::ScrollView& scrollView) override;
    void scrollViewDidEndZooming(ui::ScrollView& scrollView, ui::View* view, double scale) override;

private:
    std::weak_ptr<ScrollImageViewDelegate> delegate_;
    ui::ImagePtr img_;
    std::int32_t w_ = 0, h_ = 0, kMinWidth_ = 0, kMaxWidth_ = 0;
    std::shared_ptr<ui::ScrollView> scrollView_;
};

class ScrollImageViewController : public ui::ViewController, public ScrollImageViewDelegate {
    ZEL_OBJECT(ScrollImageViewController, ui::ViewController)
public:
    // Full screen.
    static std::shared_ptr<ScrollImageViewController> createWithImage(const ui::ImagePtr& image);
    static std::shared_ptr<ScrollImageViewController> createWithImage(const ui::ImagePtr& image,
                                                                      const cg::Rect& imageFrame);
    virtual void initWithImage(const ui::ImagePtr& image, const cg::Rect& imageFrame);

    void updateImage(const ui::ImagePtr& image, const cg::Rect& imageFrame);
    void scrollImageViewClicked() override;
    void dismissButtonClicked(ui::Control& sender);
    const std::shared_ptr<ScrollImageView>& contentView() const { return contentView_; }

private:
    std::shared_ptr<ScrollImageView> contentView_;
};

class EditImageView : public ui::ImageView {
    ZEL_VIEW(EditImageView, ui::ImageView)
public:
    void initWithFrame(const cg::Rect& frame) override;
    bool isDone() const { return isDone_; }
    // Done hides the delete mark; not done shows it.
    void setIsDone(bool done);
    // Tags the delete mark, not the view.
    void setTag(long tag) override;
    const std::shared_ptr<ui::ImageView>& deleteImageView() const { return deleteImageView_; }
    void setDeleteImageView(std::shared_ptr<ui::ImageView> v) { deleteImageView_ = std::move(v); }

private:
    std::shared_ptr<ui::ImageView> deleteImageView_;
    bool isDone_ = false;
};
