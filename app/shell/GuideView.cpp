/*
 * Lays four full-size pages side by side in a paging scroll view and tells the delegate when the
 * start button is pressed. Both ways a scroll can end lead to settle, which raises or resets the
 * last page's button by the page at rest. The delegate is held weakly and may be gone by then.
 */
#include "app/shell/GuideView.h"

#include <cmath>

#include "app/shell/UsageStatistics.h"

ZEL_DEFINE_CLASS(GuideView)

void GuideView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    const double w = frame.size.width;
    const double h = frame.size.height;
    pageScrollView_ = ui::ScrollView::createWithFrame({0, 0, w, h});
    pageScrollView_->setBackgroundColor(ui::Color::clearColor());
    pageScrollView_->setContentSize({kPages * w, h});
    pageScrollView_->setBounces(false);
    pageScrollView_->setShowsHorizontalScrollIndicator(false);
    pageScrollView_->setPagingEnabled(true);
    pageScrollView_->setDelegate(std::dynamic_pointer_cast<ui::ScrollViewDelegate>(self<GuideView>()));
    addSubview(pageScrollView_);

    pageOne_ = ScrollPageOne::createWithFrame(pageScrollView_->bounds());
    pageScrollView_->addSubview(pageOne_);
    pageTwo_ = ScrollPageTwo::createWithFrame({w, 0, w, h});
    pageScrollView_->addSubview(pageTwo_);
    pageThree_ = ScrollPageThree::createWithFrame({2 * w, 0, w, h});
    pageScrollView_->addSubview(pageThree_);
    pageFive_ = ScrollPageFive::createWithFrame({3 * w, 0, w, h});
    pageFive_->setDelegate(std::dynamic_pointer_cast<ScrollPageFiveDelegate>(self<GuideView>()));
    pageScrollView_->addSubview(pageFive_);

    UsageStatistics::event(kBuiltEvent);
}

void GuideView::settle(ui::ScrollView& scrollView) {
    const double w = bounds().size.width;
    if (w <= 0) return;
    // With a width of 320, an offset of 960 is page 3 and starts the button's animation, 640 is
    // page 2 and resets it, and 500 gives 1.5625 and is passed over.
    const double page = scrollView.contentOffset().x / w;
    // Only whole pages count, as a paging scroll view rests on them.
    if (std::fabs(page - std::round(page)) > 1e-6) return;
    const long index = std::lround(page);
    if (index == kPages - 1)
        pageFive_->showPageFiveAnimation();
    else if (index == kPages - 2)
        pageFive_->resetUI();
}

void GuideView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) { settle(scrollView); }

void GuideView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) {
    // If the view will still decelerate, the end of the deceleration settles it instead.
    if (!willDecelerate) settle(scrollView);
}

void GuideView::startButtonClick(ui::Button&) {
    // The locked pointer keeps the delegate alive through the call; without a delegate the finish
    // event is not counted either.
    auto d = delegate();
    if (!d) return;
    UsageStatistics::event(kFinishedEvent);
    d->finishGuideView(*this);
}
