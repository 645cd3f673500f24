#pragma once
// The advertising banner: pages of pictures (AdsCellView) that change on
// their own every changeDuration seconds, also follow a swipe, show a dotted
// indicator on a dark strip at the foot and hand the tapped item to the
// owner. The pages lie on top of one another under a transparent paging
// scroll view; scrolling swaps which page shows instead of sliding them.
// The automatic change runs only while the banner is in a window.
// Main thread.

#include <functional>
#include <memory>

#include "app/home/AdsCellView.h"
#include "ns/Value.h"
#include "ui/PageControl.h"
#include "ui/ScrollView.h"

class ASScroll : public ui::View, public ui::ScrollViewDelegate {
    ZEL_VIEW(ASScroll, ui::View)
public:
    using TapBlock = std::function<void(const ns::Value& item)>;

    ~ASScroll() override;
    void initWithFrame(const cg::Rect& frame) override;

    // Builds the banner from the items (each with "picUrl" and, when the
    // texts are shown, "text"); a later call replaces the earlier pages.
    void setArrOfDatas(const ns::Value& items, bool showText);
    // Stores only.
    void setArrOfDatas(const ns::Value& items) { arrOfDatas_ = items; }
    const ns::Value& arrOfDatas() const { return arrOfDatas_; }
    float changeDuration() const { return changeDuration_; }
    void setChangeDuration(float seconds) { changeDuration_ = seconds; }
    const TapBlock& adsViewImageTapBlock() const { return tapBlock_; }
    void setAdsViewImageTapBlock(TapBlock block) { tapBlock_ = std::move(block); }

    // One automatic change, and the request for the next.
    void startAnimatingScrl();
    void cancelScrollAnimation();

    const std::shared_ptr<ui::PageControl>& pageControl() const { return pageControl_; }
    const ui::ViewPtr& pageBack() const { return pageBack_; }
    const std::shared_ptr<ui::ScrollView>& scrollview() const { return scrollview_; }
    const std::vector<std::shared_ptr<AdsCellView>>& pages() const { return pages_; }
    // The page the scroll offset shows.
    std::size_t shownPage() const;

    void didMoveToWindow() override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

private:
    void requestNextChange();
    void pageControlChanged();
    void bannerTapped();
    std::size_t itemCount() const { return arrOfDatas_.isArray() ? arrOfDatas_.count() : 0; }

    std::shared_ptr<ui::PageControl> pageControl_;
    ui::ViewPtr pageBack_;
    std::shared_ptr<ui::ScrollView> scrollview_;
    float changeDuration_ = 3;
    ns::Value arrOfDatas_;
    TapBlock tapBlock_;
    std::vector<std::shared_ptr<AdsCellView>> pages_;
};

using ASScrollPtr = std::shared_ptr<ASScroll>;
