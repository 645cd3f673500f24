#pragma once
// One segment of ZelSegmentControl: a control that tells its delegate when a
// touch ends inside it. Its look is set by the control's delegate.

#include <memory>

#include "ui/Control.h"

class ZelSegmentCell;

class ZelSegmentCellDelegate {
public:
    virtual ~ZelSegmentCellDelegate() = default;
    virtual void onSegmentCellClicked(ZelSegmentCell& cell) = 0;
};

class ZelSegmentCell : public ui::Control {
    ZEL_VIEW(ZelSegmentCell, ui::Control)
public:
    void initWithFrame(const cg::Rect& frame) override;

    // Held weakly.
    std::shared_ptr<ZelSegmentCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZelSegmentCellDelegate> delegate) { delegate_ = std::move(delegate); }

    void onCellClicked();

private:
    std::weak_ptr<ZelSegmentCellDelegate> delegate_;
};
