/*
 * Lays the delegate's views side by side in a paging scroll view and keeps them in pages_, where
 * the position in the vector is the page number. Placement in a superview leads to reload(), which
 * asks for the count, then each view, then an optional start page. Taps and the end of a drag both
 * finish in a call to the delegate with a page index. The delegate should be set before the view
 * is placed, or reload() has to be called afterwards.
 */
#include "app/widgets/HorizontalScroller.h"

#include <cmath>

#include "app/uifoundation/ZelGestureAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/TapGestureRecognizer.h"

ZEL_DEFINE_CLASS(HorizontalScroller)

void HorizontalScroller::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    const double SH = ZelScreenMetrics::screenHeight();
    // The same height as the SH - 64 that reload() gives each page, so a page fills the scroller
    // exactly.
    scroller_ = ui::ScrollView::createWithFrame({0, 0, frame.width(), SH - 20 - 44});
    auto me = self<HorizontalScroller>();
    scroller_->setPagingEnabled(true);
    scroller_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(me));
    scroller_->addGestureRecognizer(ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>(
        zelGestureAction(me, &HorizontalScroller::scrollerTapped)));
    addSubview(scroller_);
}

void HorizontalScroller::didMoveToSuperview() {
    ui::View::didMoveToSuperview();
    // This hook also runs on removal, when superview() is null and there is nothing to build.
    if (superview()) reload();
}

void HorizontalScroller::reload() {
    auto d = delegate();
    if (!d) return;
    for (const auto& p : pages_) p->removeFromSuperview();
    pages_.clear();
    const double W = ZelScreenMetrics::screenWidth(), SH = ZelScreenMetrics::screenHeight();
    const std::int64_t n = d->numberOfViewsForHorizontalScroller(*this);
    for (std::int64_t i = 0; i < n; ++i) {
        ui::ViewPtr v = d->horizontalScrollerViewAtIndex(*this, i);
        // An empty view stands in for a missing one, so positions in pages_ keep matching the
        // delegate's indexes.
        if (!v) v = ui::View::createWithFrame({});
        v->setFrame({double(i) * W, 0, W, SH - 64});
        scroller_->addSubview(v);
        pages_.push_back(v);
    }
    // Three pages on a 375-point screen give a width of 1125; the zero height leaves nothing to
    // scroll vertically.
    scroller_->setContentSize({double(n) * W, 0});
    if (auto start = d->initialViewIndexForHorizontalScroller(*this))
        scroller_->setContentOffset({double(*start) * W, 0}, true);
}

void HorizontalScroller::scrollerTapped(ui::GestureRecognizer& tap) {
    // Taken in the scroller's content coordinates, so it compares directly with the page frames
    // whatever the current offset.
    const cg::Point p = tap.locationInView(scroller_.get());
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        const cg::Rect f = pages_[i]->frame();
        if (!f.contains(p)) continue;
        if (auto d = delegate()) d->horizontalScrollerClickedViewAtIndex(*this, std::int64_t(i));
        scroller_->setContentOffset({f.minX() - bounds().width() / 2 + f.width() / 2, 0}, true);
        return;
    }
}

void HorizontalScroller::centerCurrentView() {
    const double W = ZelScreenMetrics::screenWidth();
    // Cuts down to a whole page: an offset of 800 with W = 375 gives 2, and the strip moves to
    // 750.
    const std::int64_t d = std::int64_t(std::trunc(std::trunc(scroller_->contentOffset().x) / W));
    scroller_->setContentOffset({std::trunc(double(d) * W), 0}, true);
    if (auto del = delegate()) del->horizontalScrollerClickedViewAtIndex(*this, d);
}

void HorizontalScroller::scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) {
    // When the strip still glides, scrollViewDidEndDecelerating does this instead, so one drag is
    // not reported twice.
    if (!willDecelerate) centerCurrentView();
}

void HorizontalScroller::scrollViewDidEndDecelerating(ui::ScrollView&) { centerCurrentView(); }
