/*
 * Stacks a cell's views with the plain background at the bottom, the selected background above it
 * and the content view on top. The setters insert their views in that order, and layoutSubviews
 * keeps all three at the cell's full size. Selection and highlighting are separate flags that both
 * feed the visibility of the selected background.
 */
#include "ui/CollectionViewCell.h"

namespace ui {

ZEL_DEFINE_CLASS_NAMED(CollectionReusableView, "UICollectionReusableView")
ZEL_DEFINE_CLASS_NAMED(CollectionViewCell, "UICollectionViewCell")

void CollectionViewCell::initWithFrame(const cg::Rect& frame) {
    CollectionReusableView::initWithFrame(frame);
    contentView_ = View::createWithFrame(bounds());
    contentView_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    addSubview(contentView_);
}

void CollectionViewCell::setBackgroundView(ViewPtr view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        backgroundView_->setFrame(bounds());
        // Index 0 keeps this view at the bottom even when a selected background is already in
        // place.
        insertSubviewAtIndex(backgroundView_, 0);
    }
}

void CollectionViewCell::setSelectedBackgroundView(ViewPtr view) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    if (selectedBackgroundView_) {
        selectedBackgroundView_->setFrame(bounds());
        insertSubviewBelowSubview(selectedBackgroundView_, contentView_.get());
    }
    updateSelectedBackground();
}

void CollectionViewCell::setSelected(bool selected) {
    selected_ = selected;
    updateSelectedBackground();
}

void CollectionViewCell::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    updateSelectedBackground();
}

void CollectionViewCell::updateSelectedBackground() {
    // Either flag is enough, so a selected cell stays marked when its highlight ends.
    if (selectedBackgroundView_) selectedBackgroundView_->setHidden(!(selected_ || highlighted_));
}

void CollectionViewCell::layoutSubviews() {
    CollectionReusableView::layoutSubviews();
    const cg::Rect b = bounds();
    if (!(contentView_->frame() == b)) contentView_->setFrame(b);
    if (backgroundView_) backgroundView_->setFrame(b);
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(b);
}

}  // namespace ui
