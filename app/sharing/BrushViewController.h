#pragma once
// The brush editor of a trip share in screenshot mode: the screenshot with a
// canvas over it, a pen, an eraser and a width slider; share renders both
// into one picture and hands it, with the share text, to the delegate.

#include <memory>
#include <string>

#include "app/sharing/Canvas.h"
#include "app/sharing/ShareDelegate.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "app/widgets/KVSegmentControl.h"
#include "ui/Button.h"
#include "ui/Slider.h"

class BrushViewController : public ZelUIViewController, public KVSegmentControlDelegate {
    ZEL_OBJECT(BrushViewController, ZelUIViewController)
public:
    static std::shared_ptr<BrushViewController> createWithImage(ui::ImagePtr image, ns::Value shareData);

    void setPlatIndex(long long index) { platIndex_ = index; }
    long long platIndex() const { return platIndex_; }
    void setPlatformStr(std::string p) { platformStr_ = std::move(p); }
    const std::string& platformStr() const { return platformStr_; }
    void setDelegate(std::weak_ptr<ShareDelegate> d) { delegate_ = std::move(d); }
    const ns::Value& shareDictionary() const { return shareDictionary_; }
    const ui::ImagePtr& screenImage() const { return screenImage_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void back();
    void share();
    void sliderChanged();

    const std::shared_ptr<Canvas>& canvas() const { return canvas_; }
    const std::shared_ptr<ui::Slider>& slider() const { return slider_; }
    const std::shared_ptr<KVSegmentControl>& segment() const { return segment_; }
    const ui::ViewPtr& workView() const { return workView_; }

    // KVSegmentControlDelegate
    std::int64_t numberOfOptionsInSegmentControl() override { return 2; }
    void segmentControlCustomizeCell(KVSegmentControl& control, KVSegmentCell& cell, std::int64_t index) override;
    void segmentControlClickedAtIndex(std::int64_t index) override;

private:
    ui::ImagePtr shareImage_, pickedImage_, screenImage_;
    ns::Value shareDictionary_;
    long long platIndex_ = 0;
    std::string platformStr_;
    std::weak_ptr<ShareDelegate> delegate_;
    ui::ViewPtr workView_, toolView_;
    std::shared_ptr<Canvas> canvas_;
    std::shared_ptr<ui::Slider> slider_;
    std::shared_ptr<KVSegmentControl> segment_;
};
