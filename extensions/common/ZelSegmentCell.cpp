#include "extensions/common/ZelSegmentCell.h"

ZEL_DEFINE_CLASS(ZelSegmentCell)

void ZelSegmentCell::initWithFrame(const cg::Rect& frame) {
    Super::initWithFrame(frame);
    std::weak_ptr<ZelSegmentCell> weak = self<ZelSegmentCell>();
    addTarget(
        [weak] {
            if (auto cell = weak.lock()) cell->onCellClicked();
        },
        ui::ControlEventTouchUpInside);
}

void ZelSegmentCell::onCellClicked() {
    if (auto d = delegate()) d->onSegmentCellClicked(*this);
}
