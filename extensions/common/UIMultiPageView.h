#pragma once
// A view that pages horizontally through views its delegate makes: it
// holds the current page and, while dragged, its neighbour; a drag past
// half the width or a flick faster than 300 points a second turns the page.
// A drag that ends before the first or past the last page, or is cancelled,
// slides back.

#include <cstdint>
#include <memory>

#include "ui/GestureRecognizer.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/View.h"

class UIMultiPageView;

class UIMultiPageViewDelegate {
public:
    virtual ~UIMultiPageViewDelegate() = default;
    virtual std::int64_t pageViewNumberOfPages(UIMultiPageView& view) = 0;
    virtual ui::ViewPtr pageViewViewForPageAtIndex(UIMultiPageView& view, std::int64_t index) = 0;
    // Optional: after every settled drag, also back on the same page.
    virtual void pageViewDidScrollToIndex(UIMultiPageView& view, std::int64_t index) {
        (void)view;
        (void)index;
    }
};

class UIMultiPageView : public ui::View, public ui::GestureRecognizerDelegate {
    ZEL_VIEW(UIMultiPageView, ui::View)
public:
    // initWithFrame:delegate: (the delegate is held weakly and asked for the
    // number of pages once).
    static std::shared_ptr<UIMultiPageView> createWithFrame(const cg::Rect& frame,
                                                            const std::shared_ptr<UIMultiPageViewDelegate>& delegate);

    std::int64_t currentIndex() const { return currentIndex_; }
    // In range: shows that page afresh.
    void setCurrentIndex(std::int64_t index);
    bool isIndexInRange(std::int64_t index) const { return index >= 0 && index < numberOfPages_; }
    std::int64_t numberOfPages() const { return numberOfPages_; }

    const ui::ViewPtr& activeViewLeft() const { return activeViewLeft_; }
    const ui::ViewPtr& activeView() const { return activeView_; }
    const ui::ViewPtr& activeViewRight() const { return activeViewRight_; }
    const std::shared_ptr<ui::PanGestureRecognizer>& panGesture() const { return panGesture_; }

    // d: -1 the previous page, 0 the current one, 1 the next.
    void initContentForOffset(int d);
    void updateViewFrameAccordingToTranslation(double translation);
    static int dragDirection(double translationX);
    int finalDirectionAccordingToGesture(ui::PanGestureRecognizer& gesture) const;
    void onPanGesture(ui::PanGestureRecognizer& gesture);
    void updatePageStatusAfterGestureEnd(ui::PanGestureRecognizer& gesture);
    void animationDidStop(int d);

private:
    // Slides to the page d away (or back, for 0) in 0.2 s.
    void settle(int d);

    std::int64_t numberOfPages_ = 0;
    std::int64_t currentIndex_ = 0;
    std::weak_ptr<UIMultiPageViewDelegate> delegate_;
    ui::ViewPtr activeViewLeft_, activeView_, activeViewRight_;
    std::shared_ptr<ui::PanGestureRecognizer> panGesture_;
};
