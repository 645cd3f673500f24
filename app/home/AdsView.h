#pragma once
// The banner strip: one page (AdsCellView) per item; while rotating it brings
// the next page in every changeDuration seconds with a short fade. A tap hands
// the page's item to the owner. The owner stops the rotation before dropping
// the strip (the timer holds it).

#include <functional>
#include <memory>
#include <vector>

#include "app/home/AdsCellView.h"
#include "ns/Timer.h"
#include "ns/Value.h"
#include "ui/EdgeInsets.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

class AdsView : public ui::View {
    ZEL_VIEW(AdsView, ui::View)
public:
    // Pages a strip shows at most, whatever the reply lists.
    static constexpr std::size_t kMaxPages = 20;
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
