#pragma once
// A row of option views that the delegate supplies, laid side by side, with
// a white bar under the selected one. The options are asked for again on
// every draw, so the owner changes them and asks for a redraw. Main thread.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "ui/TapGestureRecognizer.h"
#include "ui/View.h"

class CustomSegmentView;

class CustomSegmentViewDelegate {
public:
    virtual ~CustomSegmentViewDelegate() = default;
    virtual std::int64_t numberOfOptionsInSegmentControl() = 0;
    virtual ui::ViewPtr segmentControlAtIndex(CustomSegmentView& control, std::int64_t index) = 0;
    virtual void segmentControlClickedAtIndex(CustomSegmentView& control, ui::View& view, std::int64_t index) = 0;
};

class CustomSegmentView : public ui::View {
    ZEL_OBJECT(CustomSegmentView, ui::View)
public:
    static std::shared_ptr<CustomSegmentView> createWithFrame(
        const cg::Rect& frame, const std::shared_ptr<CustomSegmentViewDelegate>& delegate, std::int64_t defaultIndex);
    using ui::View::initWithFrame;
    virtual void initWithFrame(const cg::Rect& frame, const std::shared_ptr<CustomSegmentViewDelegate>& delegate,
                               std::int64_t defaultIndex);

    // The layout pass.
    void drawRect(const cg::Rect& rect) override;
    void tapView(ui::TapGestureRecognizer& tap);

    std::int64_t currentIndex() const { return currentIndex_; }
    const std::vector<ui::ViewPtr>& segmentViewArray() const { return segmentViewArray_; }
    const ui::ViewPtr& indexView() const { return indexView_; }
    void setIndexView(ui::ViewPtr v) { indexView_ = std::move(v); }
    // Held weakly.
    std::shared_ptr<CustomSegmentViewDelegate> delegate() const { return delegate_.lock(); }

private:
    std::int64_t currentIndex_ = 0;
    std::vector<ui::ViewPtr> segmentViewArray_;
    ui::ViewPtr indexView_;
    std::weak_ptr<CustomSegmentViewDelegate> delegate_;
    // The recognisers this view put on the option views.
    std::vector<std::pair<std::weak_ptr<ui::View>, std::shared_ptr<ui::TapGestureRecognizer>>> taps_;
};

using CustomSegmentViewPtr = std::shared_ptr<CustomSegmentView>;
