#pragma once
// A segment control of the extensions: a stretchable background, a
// selection picture that slides under the chosen segment, and one
// ZelSegmentCell per segment on top, each dressed by the delegate.

#include <cstdint>
#include <memory>
#include <vector>

#include "extensions/common/ZelSegmentCell.h"
#include "ui/ImageView.h"
#include "ui/View.h"

class ZelSegmentControl;

class ZelSegmentControlDelegate {
public:
    virtual ~ZelSegmentControlDelegate() = default;
    virtual std::int64_t numberOfOptionsInSegmentControl() = 0;
    virtual void segmentControlCustomizeCell(ZelSegmentControl& control, ZelSegmentCell& cell, std::int64_t index) = 0;
    // Also when the segment was chosen already.
    virtual void segmentControlClickedAtIndex(std::int64_t index) = 0;
};

class ZelSegmentControl : public ui::View, public ZelSegmentCellDelegate {
    ZEL_VIEW(ZelSegmentControl, ui::View)
public:
    // initWithFrame:delegate:defaultIndex: (the delegate is held weakly and
    // asked for the number of segments once).
    static std::shared_ptr<ZelSegmentControl> createWithFrame(
        const cg::Rect& frame, const std::shared_ptr<ZelSegmentControlDelegate>& delegate, std::int64_t defaultIndex);

    std::int64_t currentIndex() const { return currentIndex_; }
    std::int64_t numberOfOptions() const { return numberOfOptions_; }
    const std::vector<std::shared_ptr<ZelSegmentCell>>& cellArray() const { return cellArray_; }
    const ui::ImageViewPtr& btnImageView() const { return btnImageView_; }
    std::shared_ptr<ZelSegmentControlDelegate> delegate() const { return delegate_.lock(); }

    // Segment i: (i W/n, 0, W/n, H).
    cg::Rect cellFrameAtIndex(std::int64_t index) const;
    // The selection picture under segment i: one point in from the left of
    // the first segment, one short of the next, 32 high, centred.
    cg::Rect buttonFrameAtIndex(std::int64_t index) const;
    void initUI();
    // Moves the selection to segment i (in 0.2 s when animated).
    void updateSelectedIndex(std::int64_t index, bool animated);

    void onSegmentCellClicked(ZelSegmentCell& cell) override;

private:
    std::int64_t currentIndex_ = 0;
    std::int64_t numberOfOptions_ = 0;
    std::vector<std::shared_ptr<ZelSegmentCell>> cellArray_;
    ui::ImageViewPtr btnImageView_;
    std::weak_ptr<ZelSegmentControlDelegate> delegate_;
};
