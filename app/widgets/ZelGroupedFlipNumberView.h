#pragma once
// A number of several decimal places as a row of flip digits that behave as
// one counter: only the rightmost digit steps by itself, and a digit that
// wraps carries or borrows one step into its left neighbour. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/widgets/ZelFlipNumberView.h"
#include "ns/Error.h"

class ZelGroupedFlipNumberView;

// Both optional.
class ZelGroupedFlipNumberViewDelegate {
public:
    virtual ~ZelGroupedFlipNumberViewDelegate() = default;
    // The number is about to step to value.
    virtual void groupedFlipNumberViewWillChangeToValue(ZelGroupedFlipNumberView& view, std::uint64_t value) {
        (void)view, (void)value;
    }
    // A digit changed; value is the whole number now shown.
    virtual void groupedFlipNumberViewDidChangeValue(ZelGroupedFlipNumberView& view, std::uint64_t value,
                                                     bool animated) {
        (void)view, (void)value, (void)animated;
    }
};

class ZelGroupedFlipNumberView : public ui::View, public ZelFlipNumberViewDelegate {
    ZEL_VIEW(ZelGroupedFlipNumberView, ui::View)
public:
    // Two digits.
    static std::shared_ptr<ZelGroupedFlipNumberView> createWithNumberImage(const std::string& prefix);
    // At least two digits. A digit whose pictures are missing shows its digits as text.
    static std::shared_ptr<ZelGroupedFlipNumberView> createWithFlipNumberViewCount(unsigned count,
                                                                                   const std::string& prefix);
    ~ZelGroupedFlipNumberView() override;

    std::shared_ptr<ZelGroupedFlipNumberViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZelGroupedFlipNumberViewDelegate> d) { delegate_ = std::move(d); }
    int currentDirection() const { return mCurrentDirection; }
    void setCurrentDirection(int d) { mCurrentDirection = d; }
    const std::vector<ZelFlipNumberViewPtr>& flipNumberViews() const { return mFlipNumberViews; }
    bool isTargetMode() const { return mTargetMode; }

    // The digits read as one decimal number (as a 32-bit signed value).
    std::uint64_t intValue() const;
    // The lowest places of value; digits left of it show 0.
    void setIntValue(std::uint64_t value);
    std::uint64_t maximumValue() const { return mMaxValue; }
    // The leading digit of value limits its digit, the others go to 9 (59: 5 and 9).
    void setMaximumValue(std::uint64_t value);
    void setZDistance(std::uint64_t distance);

    void animateToNextNumber();
    void animateToPreviousNumber();
    void animateUpWithTimeInterval(double interval);
    void animateDownWithTimeInterval(double interval);
    // Steps towards target (its lowest places) so that the run takes about
    // duration, and stops there. A step shorter than 1 ms cannot be kept:
    // the run goes at 1 ms a step and the error tells how long it takes.
    std::optional<ns::Error> animateToValue(std::int64_t target, double duration);
    void stopAnimation();

    void setFrame(const cg::Rect& frame) override;

    // ZelFlipNumberViewDelegate.
    void flipNumberViewWillChangeToValue(ZelFlipNumberView& view, std::uint64_t value) override;
    void flipNumberViewDidChangeValue(ZelFlipNumberView& view, std::uint64_t value, bool animated) override;

private:
    void initWithFlipNumberViewCount(unsigned count, const std::string& prefix);
    std::ptrdiff_t indexOf(const ZelFlipNumberView& view) const;

    std::vector<ZelFlipNumberViewPtr> mFlipNumberViews;
    std::uint64_t mMaxValue = 99;
    int mCurrentDirection = ZelFlipNumberView::Up;
    std::int64_t mTargetValue = 0;
    bool mTargetMode = false;
    std::weak_ptr<ZelGroupedFlipNumberViewDelegate> delegate_;
};

using ZelGroupedFlipNumberViewPtr = std::shared_ptr<ZelGroupedFlipNumberView>;
