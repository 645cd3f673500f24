#pragma once
// The paging card view: a horizontal row of card pages of one size, the
// current card centred and its neighbours showing at the sides, smaller by
// minimumPageScale. A swipe moves one card; the delegate hears which card
// came to rest. PagingCardPage is the base of its pages. Main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/ScrollView.h"

class PagingCardPage : public ui::View {
    ZEL_VIEW(PagingCardPage, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;
};

class PagingCardView;

class PagingCardViewDataSource {
public:
    virtual ~PagingCardViewDataSource() = default;
    virtual std::int64_t numberOfPagesInCardView(PagingCardView& view) = 0;
    virtual std::shared_ptr<PagingCardPage> cardViewPageAtIndex(PagingCardView& view, std::int64_t index) = 0;
};

class PagingCardViewDelegate {
public:
    virtual ~PagingCardViewDelegate() = default;
    virtual void cardViewDidScrollToPage(PagingCardView& view, std::int64_t index) { (void)view, (void)index; }
};

class PagingCardView : public ui::View, public ui::ScrollViewDelegate {
    ZEL_VIEW(PagingCardView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;

    // Held weakly.
    void setDataSource(std::weak_ptr<PagingCardViewDataSource> d) { dataSource_ = std::move(d); }
    void setDelegate(std::weak_ptr<PagingCardViewDelegate> d) { delegate_ = std::move(d); }
    // The card size (the view's size by default).
    cg::Size pageSize() const { return pageSize_; }
    void setPageSize(cg::Size size);
    double minimumPageScale() const { return minimumPageScale_; }
    void setMinimumPageScale(double scale) { minimumPageScale_ = scale; }

    // Asks the data source for every page again and shows the first.
    void reloadData();
    void scrollToPage(std::int64_t index, bool animated);
    std::int64_t currentPageIndex() const { return currentPage_; }
    const std::vector<std::shared_ptr<PagingCardPage>>& pages() const { return pages_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }

    void layoutSubviews() override;
    // Touches beside the strip (on the neighbours' sides) move it too.
    ui::ViewPtr hitTest(cg::Point point, const ui::EventPtr& event) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

private:
    void placePages();
    void settle();

    std::shared_ptr<ui::ScrollView> scrollView_;
    std::vector<std::shared_ptr<PagingCardPage>> pages_;
    std::weak_ptr<PagingCardViewDataSource> dataSource_;
    std::weak_ptr<PagingCardViewDelegate> delegate_;
    cg::Size pageSize_;
    double minimumPageScale_ = 0.9;
    std::int64_t currentPage_ = 0;
};

// The card list's page: a title label (tag 1), a picture (tag 2) and a
// scroll view (tag 10) whose scrolling the list turns off, built in code.
class MyPageView : public PagingCardPage {
    ZEL_VIEW(MyPageView, PagingCardPage)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void layoutSubviews() override;
    bool isInitialized() const { return isInitialized_; }
    void setIsInitialized(bool on) { isInitialized_ = on; }

private:
    bool isInitialized_ = false;
    ui::ViewPtr title_, picture_, scroll_;
};
