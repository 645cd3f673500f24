#include "extensions/common/ZelSegmentControl.h"

#include <algorithm>

#include "app/uifoundation/uiutil/UIImageUtil.h"

ZEL_DEFINE_CLASS(ZelSegmentControl)

std::shared_ptr<ZelSegmentControl> ZelSegmentControl::createWithFrame(
    const cg::Rect& frame, const std::shared_ptr<ZelSegmentControlDelegate>& delegate, std::int64_t defaultIndex) {
    auto control = ui::View::createWithFrame<ZelSegmentControl>(frame);
    control->delegate_ = delegate;
    control->numberOfOptions_ = delegate ? std::max<std::int64_t>(0, delegate->numberOfOptionsInSegmentControl()) : 0;
    control->currentIndex_ = defaultIndex;
    control->initUI();
    return control;
}

cg::Rect ZelSegmentControl::cellFrameAtIndex(std::int64_t index) const {
    const cg::Size size = bounds().size;
    const double width = numberOfOptions_ > 0 ? size.width / static_cast<double>(numberOfOptions_) : 0;
    return {static_cast<double>(index) * width, 0, width, size.height};
}

cg::Rect ZelSegmentControl::buttonFrameAtIndex(std::int64_t index) const {
    const cg::Rect cell = cellFrameAtIndex(index);
    return {cell.origin.x + (index == 0 ? 1 : 0), (cell.size.height - 32) / 2, cell.size.width - 1, 32};
}

void ZelSegmentControl::initUI() {
    auto background = ui::ImageView::createWithFrame(bounds());
    background->setImage(UIImageUtil::imageWithName("kvsegmentcontrol_bg.png", 8, 8));
    addSubview(background);
    btnImageView_ = ui::ImageView::createWithFrame(buttonFrameAtIndex(currentIndex_));
    btnImageView_->setImage(UIImageUtil::imageWithName("kvsegmentcontrol_button.png", 8, 8));
    addSubview(btnImageView_);
    auto self = this->self<ZelSegmentControl>();
    for (std::int64_t i = 0; i < numberOfOptions_; ++i) {
        auto cell = ui::View::createWithFrame<ZelSegmentCell>(cg::Rect());
        if (auto d = delegate()) d->segmentControlCustomizeCell(*this, *cell, i);
        cell->setFrame(cellFrameAtIndex(i));
        cell->setDelegate(std::static_pointer_cast<ZelSegmentCellDelegate>(self));
        cellArray_.push_back(cell);
        addSubview(cell);
    }
}

void ZelSegmentControl::updateSelectedIndex(std::int64_t index, bool animated) {
    if (index == currentIndex_) return;
    currentIndex_ = index;
    const cg::Rect frame = buttonFrameAtIndex(index);
    if (!animated) {
        btnImageView_->setFrame(frame);
        return;
    }
    ui::View::beginAnimations("animationID");
    ui::View::setAnimationDuration(0.2);
    btnImageView_->setFrame(frame);
    ui::View::commitAnimations();
}

void ZelSegmentControl::onSegmentCellClicked(ZelSegmentCell& cell) {
    auto it = std::find_if(cellArray_.begin(), cellArray_.end(), [&cell](const auto& c) { return c.get() == &cell; });
    if (it == cellArray_.end()) return;
    const auto index = static_cast<std::int64_t>(it - cellArray_.begin());
    updateSelectedIndex(index, true);
    if (auto d = delegate()) d->segmentControlClickedAtIndex(index);
}
