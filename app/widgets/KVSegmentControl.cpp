/*
 * Draws a row of equal segments with a coloured block behind the selected one. The control asks
 * its delegate once for the number of options and lets it customise each cell. A tap travels from
 * the cell to the control, which finds the cell's index, slides the block and then informs its own
 * delegate. Selecting through updateSelectedIndex moves the block without informing anyone.
 */
#include "app/widgets/KVSegmentControl.h"

#include "app/uifoundation/UIColor+qorinColor.h"

ZEL_DEFINE_CLASS(KVSegmentCell)
ZEL_DEFINE_CLASS(KVSegmentControl)

void KVSegmentCell::initWithFrame(const cg::Rect& frame) {
    ui::Control::initWithFrame(frame);
    // The cell stores this action, so a strong pointer here would make the cell keep itself alive.
    std::weak_ptr<KVSegmentCell> weak = self<KVSegmentCell>();
    addTarget(
        [weak] {
            if (auto me = weak.lock()) me->onCellClicked();
        },
        ui::ControlEventTouchUpInside);
}

void KVSegmentCell::onCellClicked() {
    if (auto d = delegate()) d->onSegmentCellClicked(*this);
}

std::shared_ptr<KVSegmentControl> KVSegmentControl::createWithFrame(
    const cg::Rect& frame, const std::shared_ptr<KVSegmentControlDelegate>& delegate, std::int64_t defaultIndex) {
    auto c = std::make_shared<KVSegmentControl>();
    c->initWithFrame(frame, delegate, defaultIndex);
    return c;
}

// Accepts the two images but does not use them; the result is the same as from the shorter
// overload.
std::shared_ptr<KVSegmentControl> KVSegmentControl::createWithFrame(
    const cg::Rect& frame, const std::shared_ptr<KVSegmentControlDelegate>& delegate, std::int64_t defaultIndex,
    const ui::ImagePtr&, const ui::ImagePtr&) {
    return createWithFrame(frame, delegate, defaultIndex);
}

cg::Rect KVSegmentControl::cellFrameAtIndex(std::int64_t i) const {
    const cg::Rect f = frame();
    // Three options in a width of 300 give cells 100 wide. With no options the full width is used,
    // which avoids a division by zero.
    const double w = numberOfOptions_ > 0 ? f.width() / double(numberOfOptions_) : f.width();
    return {double(i) * w, 0, w, f.height()};
}

cg::Rect KVSegmentControl::buttonFrameAtIndex(std::int64_t i) const {
    const cg::Rect f = frame();
    const double w = numberOfOptions_ > 0 ? f.width() / double(numberOfOptions_) : f.width();
    // The block is one point narrower than its cell, and the first one starts at 1 to leave the
    // left edge showing. With three options in 300 points, the blocks span 1 to 100, 100 to 199
    // and 200 to 299.
    return {i == 0 ? 1 : double(i) * w, (f.height() - 28) * 0.5, w - 1, 28};
}

void KVSegmentControl::initWithFrame(const cg::Rect& frame, const std::shared_ptr<KVSegmentControlDelegate>& delegate,
                                     std::int64_t defaultIndex) {
    ui::View::initWithFrame(frame);
    delegate_ = delegate;
    // Must be set before any frame is worked out, since both frame methods divide by it. Without a
    // delegate no cells are made.
    numberOfOptions_ = delegate ? delegate->numberOfOptionsInSegmentControl() : 0;
    currentIndex_ = defaultIndex;

    bgImageView_ = ui::ImageView::createWithFrame(bounds());
    bgImageView_->setBackgroundColor(qorinColor::hexColor("#0b873a"));
    bgImageView_->layer()->setCornerRadius(2);
    addSubview(bgImageView_);

    // Added between the background and the cells, so it covers the first and lies under the
    // contents of the second.
    btnImageView_ = ui::ImageView::createWithFrame(buttonFrameAtIndex(currentIndex_));
    btnImageView_->setBackgroundColor(qorinColor::hexColor("#76bc55"));
    btnImageView_->layer()->setCornerRadius(2);
    addSubview(btnImageView_);

    auto me = std::static_pointer_cast<KVSegmentCellDelegate>(self<KVSegmentControl>());
    for (std::int64_t i = 0; i < numberOfOptions_; ++i) {
        auto cell = KVSegmentCell::createWithFrame({});
        // Called while the cell's frame is still empty and before it joins cellArray_, so
        // customising cannot rely on the cell's size; a frame set there is replaced on the next
        // line.
        if (delegate) delegate->segmentControlCustomizeCell(*this, *cell, i);
        cell->setFrame(cellFrameAtIndex(i));
        cell->setDelegate(me);
        cellArray_.push_back(cell);
        addSubview(cell);
    }
}

void KVSegmentControl::updateSelectedIndex(std::int64_t index, bool animated) {
    if (index == currentIndex_) return;
    // Stored at once, before the slide has finished. The index is not checked against the number
    // of options, so callers must pass one from 0 to the count minus 1.
    currentIndex_ = index;
    const cg::Rect to = buttonFrameAtIndex(index);
    if (animated) {
        // Held weakly, so the animation block does not keep the image view alive.
        std::weak_ptr<ui::ImageView> block = btnImageView_;
        ui::View::animateWithDuration(0.2, [block, to] {
            if (auto b = block.lock()) b->setFrame(to);
        });
    } else {
        btnImageView_->setFrame(to);
    }
}

void KVSegmentControl::onSegmentCellClicked(KVSegmentCell& cell) {
    for (std::size_t i = 0; i < cellArray_.size(); ++i) {
        // Cells are matched by address, and their place in cellArray_ is the option index because
        // they were added in that order.
        if (cellArray_[i].get() != &cell) continue;
        // The selection changes before the delegate is told, so the delegate already finds the new
        // index in place.
        updateSelectedIndex(std::int64_t(i), true);
        // Told even when the tapped cell was already selected.
        if (auto d = delegate()) d->segmentControlClickedAtIndex(std::int64_t(i));
        return;
    }
}
