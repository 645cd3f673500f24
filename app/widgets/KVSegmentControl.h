#pragma once
// The program's common one-of-n switcher: a rounded dark-green bar split into
// n equal cells that the owner fills, with a lighter block under the
// selected cell that slides to a tapped one. n is asked of the delegate once,
// at creation. Main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/Control.h"
#include "ui/ImageView.h"

class KVSegmentCell;

class KVSegmentCellDelegate {
public:
    virtual ~KVSegmentCellDelegate() = default;
    virtual void onSegmentCellClicked(KVSegmentCell& cell) = 0;
};

// One cell; the owner puts its titles and pictures into it.
class KVSegmentCell : public ui::Control {
    ZEL_VIEW(KVSegmentCell, ui::Control)
public:
    void initWithFrame(const cg::Rect& frame) override;
    std::shared_ptr<KVSegmentCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<KVSegmentCellDelegate> d) { delegate_ = std::move(d); }
    void onCellClicked();

private:
    std::weak_ptr<KVSegmentCellDelegate> delegate_;
};

class KVSegmentControl;

class KVSegmentControlDelegate {
public:
    virtual ~KVSegmentControlDelegate() = default;
    virtual std::int64_t numberOfOptionsInSegmentControl() = 0;
    virtual void segmentControlCustomizeCell(KVSegmentControl& control, KVSegmentCell& cell, std::int64_t index) = 0;
    virtual void segmentControlClickedAtIndex(std::int64_t index) = 0;
};

class KVSegmentControl : public ui::View, public KVSegmentCellDelegate {
    ZEL_OBJECT(KVSegmentControl, ui::View)
public:
    static std::shared_ptr<KVSegmentControl> createWithFrame(const cg::Rect& frame,
                                                             const std::shared_ptr<KVSegmentControlDelegate>& delegate,
                                                             std::int64_t defaultIndex);
    // The two pictures are accepted and not used: both bars are plain colours.
    static std::shared_ptr<KVSegmentControl> createWithFrame(const cg::Rect& frame,
                                                             const std::shared_ptr<KVSegmentControlDelegate>& delegate,
                                                             std::int64_t defaultIndex, const ui::ImagePtr& backgroundImage,
                                                             const ui::ImagePtr& buttonImage);
    using ui::View::initWithFrame;
    virtual void initWithFrame(const cg::Rect& frame, const std::shared_ptr<KVSegmentControlDelegate>& delegate,
                               std::int64_t defaultIndex);

    // Moves the block to the index (over 0.2 s when animated); the current
    // index does nothing.
    void updateSelectedIndex(std::int64_t index, bool animated);
    void onSegmentCellClicked(KVSegmentCell& cell) override;

    std::int64_t currentIndex() const { return currentIndex_; }
    // Moves no block.
    void setCurrentIndex(std::int64_t index) { currentIndex_ = index; }
    std::int64_t numberOfOptions() const { return numberOfOptions_; }
    const std::vector<std::shared_ptr<KVSegmentCell>>& cellArray() const { return cellArray_; }
    const std::shared_ptr<ui::ImageView>& btnImageView() const { return btnImageView_; }
    const std::shared_ptr<ui::ImageView>& bgImageView() const { return bgImageView_; }
    // Held weakly.
    std::shared_ptr<KVSegmentControlDelegate> delegate() const { return delegate_.lock(); }

    cg::Rect cellFrameAtIndex(std::int64_t index) const;
    cg::Rect buttonFrameAtIndex(std::int64_t index) const;

private:
    std::int64_t currentIndex_ = 0;
    std::int64_t numberOfOptions_ = 0;
    std::vector<std::shared_ptr<KVSegmentCell>> cellArray_;
    std::shared_ptr<ui::ImageView> btnImageView_;
    std::shared_ptr<ui::ImageView> bgImageView_;
    std::weak_ptr<KVSegmentControlDelegate> delegate_;
};

using KVSegmentControlPtr = std::shared_ptr<KVSegmentControl>;
