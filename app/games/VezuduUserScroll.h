#pragma once
// "兑换名单": who has exchanged a gift, in pages of a few rows that lie on
// top of one another under a transparent paging scroller. The pages advance
// on their own every changeDuration seconds (3 at first), wrap to the first
// after the last and follow a swipe; the page dots sit on a dark strip at
// the foot. The advance runs only while the list is in a window.

#include <memory>
#include <vector>

#include "ns/Value.h"
#include "ui/PageControl.h"
#include "ui/ScrollView.h"
#include "ui/View.h"

// One page: the title, the header row and one row per winner entry
// ("nickName", "mobile", "date", shown as sent); it sizes its height to fit.
class VezuduUserListView : public ui::View {
    ZEL_VIEW(VezuduUserListView, ui::View)
public:
    static std::shared_ptr<VezuduUserListView> createWithFrame(const cg::Rect& frame, const ns::Value& entries);
    void initWithFrame(const cg::Rect& frame, const ns::Value& entries);
    // The header marker {"header": 1} first, then the entries.
    const ns::Value& dataList() const { return dataList_; }

private:
    using ui::View::initWithFrame;
    ns::Value dataList_;
};

class VezuduUserScroll : public ui::View, public ui::ScrollViewDelegate {
    ZEL_VIEW(VezuduUserScroll, ui::View)
public:
    ~VezuduUserScroll() override;
    void initWithFrame(const cg::Rect& frame) override;

    float changeDuration() const { return changeDuration_; }
    void setChangeDuration(float seconds) { changeDuration_ = seconds; }
    // Builds the pages (each an array of entries) and starts the advance; a
    // later call replaces the pages.
    void setArrOfDatas(const ns::Value& pages);
    const ns::Value& arrOfDatas() const { return arrOfDatas_; }

    void startAnimatingScrl();
    void cancelScrollAnimation();

    const std::shared_ptr<ui::ScrollView>& scrollview() const { return scrollview_; }
    const std::shared_ptr<ui::PageControl>& pageControl() const { return pageControl_; }
    const ui::ViewPtr& pageBack() const { return pageBack_; }
    const std::vector<std::shared_ptr<VezuduUserListView>>& pages() const { return pages_; }
    bool didEndAnimate() const { return didEndAnimate_; }

    void didMoveToWindow() override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

private:
    void requestNextAdvance();
    void pgCntlChanged();
    std::size_t pageCount() const { return pages_.size(); }

    ns::Value arrOfDatas_;
    float changeDuration_ = 3;
    std::shared_ptr<ui::ScrollView> scrollview_;
    std::shared_ptr<ui::PageControl> pageControl_;
    ui::ViewPtr pageBack_;
    std::vector<std::shared_ptr<VezuduUserListView>> pages_;
    bool didEndAnimate_ = false;
    float previousTouchPoint_ = 0;
};
