#pragma once
// Banners: AdsCellView is one page (a picture with an optional caption) whose
// picture is kept as a PNG file in the documents folder, one per URL, so later
// launches show it without the network; AdsView holds one page per item and,
// while rotating, brings the next one in every changeDuration seconds with a
// short fade. A tap hands the page's item to the owner.
//
// Pictures are fetched over http and https only; a cache file that is no
// picture is fetched again. The owner stops the rotation before dropping the
// strip (the timer holds it).

#include <functional>
#include <memory>
#include <vector>

#include "ns/Timer.h"
#include "ns/Value.h"
#include "ui/EdgeInsets.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

class AdsCellView : public ui::View {
    ZEL_VIEW(AdsCellView, ui::View)
public:
    static std::shared_ptr<AdsCellView> createWithFrameAndData(const cg::Rect& frame, const cg::Rect& imageFrame,
                                                               const cg::Rect& labelFrame, const ns::Value& data,
                                                               bool showText);
    // The picture of the URL: from its file when there is one, else the
    // placeholder while it is fetched in the background.
    static void loadPicFromURL(const std::string& url, const ui::ImageViewPtr& imageView, ui::ImagePtr placeholder);
    // Documents/<digest of the URL>.png
    static std::string cachePathForURL(const std::string& url);

    void imageTaped();
    std::function<void()> imageTapBlock;

    const ui::ImageViewPtr& imageView() const { return imageView_; }
    const ui::LabelPtr& textLabel() const { return textLabel_; }

private:
    ui::ImageViewPtr imageView_;
    ui::LabelPtr textLabel_;
};

class AdsView : public ui::View {
    ZEL_VIEW(AdsView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;
    // One page per item ("picUrl", "text"); a running rotation goes on from the
    // new first page.
    void initView(const ns::Value& items, const ui::EdgeInsets& imageEdgeInsets, const ui::EdgeInsets& labelEdgeInsets);
    void startAnimation();
    void stopAnimation();
    void changeLayoutView();

    double changeDuration() const { return changeDuration_; }
    void setChangeDuration(double seconds) { changeDuration_ = seconds; }
    std::function<void(const ns::Value& item)> adsViewImageTapBlock;
    const ns::Value& layoutDataArray() const { return layoutDataArray_; }
    const std::vector<std::shared_ptr<AdsCellView>>& pages() const { return pages_; }
    long selectedIndex() const { return selectedIndex_; }
    bool isRotating() const { return timer_ != nullptr; }

private:
    std::vector<std::shared_ptr<AdsCellView>> pages_;
    std::shared_ptr<AdsCellView> currentPage_;
    std::shared_ptr<ns::Timer> timer_;
    long selectedIndex_ = 0;
    double changeDuration_ = 3.0;
    ns::Value layoutDataArray_;
};
