#pragma once
// A full-screen strip of views, one page per screen width, supplied by a
// delegate; it reports the page that is tapped or comes to rest. The pages
// are built again each time the strip is placed into a view. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ui/ScrollView.h"

class HorizontalScroller;

class HorizontalScrollerDelegate {
public:
    virtual ~HorizontalScrollerDelegate() = default;
    virtual std::int64_t numberOfViewsForHorizontalScroller(HorizontalScroller& scroller) = 0;
    virtual ui::ViewPtr horizontalScrollerViewAtIndex(HorizontalScroller& scroller, std::int64_t index) = 0;
    virtual void horizontalScrollerClickedViewAtIndex(HorizontalScroller& scroller, std::int64_t index) = 0;
    // nullopt: does not answer.
    virtual std::optional<std::int64_t> initialViewIndexForHorizontalScroller(HorizontalScroller& scroller) {
        (void)scroller;
        return std::nullopt;
    }
};

class HorizontalScroller : public ui::View, public ui::ScrollViewDelegate {
    ZEL_VIEW(HorizontalScroller, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;

    // Held weakly.
    std::shared_ptr<HorizontalScrollerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<HorizontalScrollerDelegate> d) { delegate_ = std::move(d); }
    const std::shared_ptr<ui::ScrollView>& scroller() const { return scroller_; }

    // Without a delegate the pages stay as they are.
    void reload();
    void centerCurrentView();

    void didMoveToSuperview() override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

private:
    void scrollerTapped(ui::GestureRecognizer& tap);

    std::shared_ptr<ui::ScrollView> scroller_;
    std::vector<ui::ViewPtr> pages_;
    std::weak_ptr<HorizontalScrollerDelegate> delegate_;
};
