#pragma once
// A zooming scroll view for one picture: fitted to the width on show, a
// double tap enlarges it to twice the fitted scale around the tap and the
// next one fits it again; a single tap is reported 0.2 s later unless a
// second tap makes it a double tap. The picture stays centred while smaller
// than the view. Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "ui/ImageView.h"
#include "ui/ScrollView.h"
#include "ui/TapGestureRecognizer.h"

class UIImageScrollViewDelegate {
public:
    virtual ~UIImageScrollViewDelegate() = default;
    virtual void viewWasSingleTaped() {}
};

class ImageScrollView : public ui::ScrollView, public ui::ScrollViewDelegate, public ui::GestureRecognizerDelegate {
    ZEL_VIEW(ImageScrollView, ui::ScrollView)
public:
    ~ImageScrollView() override;
    void initWithFrame(const cg::Rect& frame) override;

    // Takes the image view (starting its frame animation when it has one).
    void showImage(const ui::ImageViewPtr& imageView);
    void displayImage(const ui::ImagePtr& image);
    void setMaxMinZoomScalesForCurrentBounds();
    cg::Rect getImageFrame() const;

    void handleSingleTap(ui::TapGestureRecognizer& tap);
    void handleDoubleTap(ui::TapGestureRecognizer& tap);
    void singleTap();
    // Tap points in the image view's coordinates.
    void zoomToFit(cg::Point point);
    void zoomToLarge(cg::Point point);
    void zoomToFitOrSmall(cg::Point point);
    cg::Rect zoomRectForScale(float scale, cg::Point center) const;

    // Rotation helpers.
    cg::Point pointToCenterAfterRotation() const;
    float scaleToRestoreAfterRotation() const;
    cg::Point maximumContentOffset() const;
    cg::Point minimumContentOffset() const;
    void restoreCenterPoint(cg::Point oldCenter, float oldScale);
    // Tiled pictures are not shown.
    void displayTiledImageNamed(const std::string& name, cg::Size size) { (void)name, (void)size; }

    std::uint64_t index() const { return index_; }
    void setIndex(std::uint64_t i) { index_ = i; }
    std::shared_ptr<UIImageScrollViewDelegate> imageScrollDelegate() const { return imageScrollDelegate_.lock(); }
    void setImageScrollDelegate(std::weak_ptr<UIImageScrollViewDelegate> d) { imageScrollDelegate_ = std::move(d); }
    const ui::ImageViewPtr& imageView() const { return imageView_; }
    void setImageView(ui::ImageViewPtr v) { imageView_ = std::move(v); }
    bool unlimitedScale() const { return unlimitedScale_; }
    void setUnlimitedScale(bool on) { unlimitedScale_ = on; }
    bool isFitted() const { return fit_; }
    const std::shared_ptr<ui::TapGestureRecognizer>& singleTapRecognizer() const { return singleTap_; }
    const std::shared_ptr<ui::TapGestureRecognizer>& doubleTapRecognizer() const { return doubleTap_; }

    void layoutSubviews() override;
    ui::ViewPtr viewForZoomingInScrollView(ui::ScrollView& scrollView) override;
    // The two taps are told apart by time, so both recognisers watch every tap.
    std::optional<bool> gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        ui::GestureRecognizer& g, ui::GestureRecognizer& other) override;

private:
    void addTapRecognizers();

    ui::ImageViewPtr imageView_;
    std::uint64_t index_ = 0;
    bool fit_ = false;
    std::weak_ptr<UIImageScrollViewDelegate> imageScrollDelegate_;
    bool unlimitedScale_ = false;
    std::shared_ptr<ui::TapGestureRecognizer> singleTap_, doubleTap_;
};
