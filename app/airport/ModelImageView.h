#pragma once
// The seat-map picture of an aircraft type, fitted to the view's width,
// scrolled and zoomed between a whole picture about 460 points tall and
// twice the fitted width. A picture without size shows nothing.

#include <memory>

#include "ui/ImageView.h"
#include "ui/ScrollView.h"

class ModelImageViewDelegate {
public:
    virtual ~ModelImageViewDelegate() = default;
    virtual void scrollImageViewClicked() {}
};

class ModelImageView : public ui::View, public ui::ScrollViewDelegate {
    ZEL_VIEW(ModelImageView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void setImage(const ui::ImagePtr& image);
    void createScrollView(const cg::Rect& scrollRect, cg::Point contentOffset, const cg::Rect& contentFrame,
                          double scalingFactor);
    ui::ViewPtr viewForZoomingInScrollView(ui::ScrollView&) override { return imageView_; }

    ui::ImagePtr img() const { return img_.lock(); }
    void setDelegate(std::weak_ptr<ModelImageViewDelegate> d) { delegate_ = std::move(d); }
    int w() const { return w_; }
    int h() const { return h_; }
    int kMinWidth() const { return kMinWidth_; }
    int kMaxWidth() const { return kMaxWidth_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const ui::ImageViewPtr& imageView() const { return imageView_; }

private:
    std::weak_ptr<ui::Image> img_;
    std::weak_ptr<ModelImageViewDelegate> delegate_;
    int w_ = 0, h_ = 0, kMinWidth_ = 0, kMaxWidth_ = 0;
    std::shared_ptr<ui::ScrollView> scrollView_;
    ui::ImageViewPtr imageView_;
};
