/*
 * Lays out the option views that the delegate hands over and moves a bar under the chosen one.
 * initWithFrame only stores the index and makes the bar; drawRect rebuilds the row and gives each
 * option a tap recogniser that leads to tapView. The tag set in drawRect is how tapView learns the
 * option's index, so nothing else may change it.
 */
#include "app/widgets/CustomSegmentView.h"

#include "app/uifoundation/ZelGestureAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"

ZEL_DEFINE_CLASS(CustomSegmentView)

std::shared_ptr<CustomSegmentView> CustomSegmentView::createWithFrame(
    const cg::Rect& frame, const std::shared_ptr<CustomSegmentViewDelegate>& delegate, std::int64_t defaultIndex) {
    auto v = std::make_shared<CustomSegmentView>();
    v->initWithFrame(frame, delegate, defaultIndex);
    return v;
}

void CustomSegmentView::initWithFrame(const cg::Rect& frame,
                                      const std::shared_ptr<CustomSegmentViewDelegate>& delegate,
                                      std::int64_t defaultIndex) {
    ui::View::initWithFrame(frame);
    delegate_ = delegate;
    currentIndex_ = defaultIndex;
    const double W = ZelScreenMetrics::screenWidth();
    const double k = W / 375;
    // The bar is 136 points wide on screens up to 320 and grows in proportion above that: 136 *
    // 375 / 320 = 159.375 at 375.
    const double s = W <= 320 ? 136 : 136 * W / 320;
    indexView_ = ui::View::createWithFrame({0, frame.height() - 4 * k, s, 4 * k});
    indexView_->setBackgroundColor(ui::Color::whiteColor());
    addSubview(indexView_);
}

void CustomSegmentView::drawRect(const cg::Rect& rect) {
    ui::View::drawRect(rect);
    for (const auto& v : segmentViewArray_) v->removeFromSuperview();
    segmentViewArray_.clear();
    // A view handed back again must not collect a second recogniser.
    for (const auto& [view, tap] : taps_)
        if (auto v = view.lock()) v->removeGestureRecognizer(tap);
    taps_.clear();
    // The old row is already gone at this point, so without a delegate only the bar remains.
    auto d = delegate();
    if (!d) return;
    const std::int64_t n = d->numberOfOptionsInSegmentControl();
    double x = 0;
    auto me = self<CustomSegmentView>();
    for (std::int64_t i = 0; i < n; ++i) {
        ui::ViewPtr v = d->segmentControlAtIndex(*this, i);
        // A null option takes no width, but the later ones keep their own i as tag, so a tag can
        // differ from the position in segmentViewArray_.
        if (!v) continue;
        cg::Rect f = v->frame();
        f.origin.x = x;
        v->setFrame(f);
        x += f.width();
        v->setUserInteractionEnabled(true);
        v->setTag(long(i));
        auto tap = ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>(
            zelGestureAction(me, &CustomSegmentView::tapView));
        v->addGestureRecognizer(tap);
        taps_.emplace_back(v, tap);
        addSubview(v);
        segmentViewArray_.push_back(v);
        if (i == currentIndex_) {
            cg::Rect bar = indexView_->frame();
            // Centres the bar under the option: one at x 100, 80 wide, with a 60 wide bar gives
            // 100 + 40 - 30 = 110.
            bar.origin.x = f.minX() + f.width() / 2 - bar.width() / 2;
            indexView_->setFrame(bar);
        }
    }
    // The options were added after the bar and would otherwise lie over it.
    bringSubviewToFront(indexView_.get());
}

void CustomSegmentView::tapView(ui::TapGestureRecognizer& tap) {
    ui::View* v = tap.view();
    auto d = delegate();
    if (!v || !d) return;
    cg::Rect bar = indexView_->frame();
    bar.origin.x = v->frame().minX() + v->frame().width() / 2 - bar.width() / 2;
    std::weak_ptr<ui::View> weakBar = indexView_;
    ui::View::animateWithDuration(0.3, [weakBar, bar] {
        if (auto b = weakBar.lock()) b->setFrame(bar);
    });
    // Stored before the delegate is called, so a delegate that reads currentIndex() or asks for a
    // redraw gets the new option.
    currentIndex_ = v->tag();
    d->segmentControlClickedAtIndex(*this, *v, currentIndex_);
}
