#pragma once
// One split-flap digit: ten digit pictures ("<prefix>_0.png" .. "_9.png")
// cut once into upper and lower halves, and a flap that folds the upper half
// away and unfolds the new lower half, one step up or down at a time, on
// request or on a repeating step timer. Values wrap modulo maxValue + 1.
// Main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ca/Animation.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/View.h"

namespace ns {
class Timer;
}

class ZelFlipNumberView;

// Both optional.
class ZelFlipNumberViewDelegate {
public:
    virtual ~ZelFlipNumberViewDelegate() = default;
    // A change towards value starts now.
    virtual void flipNumberViewWillChangeToValue(ZelFlipNumberView& view, std::uint64_t value) {
        (void)view, (void)value;
    }
    // The value shown changed: animated after a completed flip, not after a direct set.
    virtual void flipNumberViewDidChangeValue(ZelFlipNumberView& view, std::uint64_t value, bool animated) {
        (void)view, (void)value, (void)animated;
    }
};

class ZelFlipNumberView : public ui::View, public ca::AnimationDelegate {
    ZEL_VIEW(ZelFlipNumberView, ui::View)
public:
    enum Direction : int { Up = 0, Down = 1 };
    static constexpr const char* kFlipAnimationKey = "kFlipAnimationKey";

    // nullptr (with a log line) when a digit picture is missing.
    static std::shared_ptr<ZelFlipNumberView> createWithNumberImage(const std::string& prefix);
    static std::shared_ptr<ZelFlipNumberView> createWithIntValue(std::uint64_t value, const std::string& prefix);
    // A digit whose pictures are the digits drawn as text, for a missing set of pictures.
    static std::shared_ptr<ZelFlipNumberView> createWithTextDigits(std::uint64_t value);

    ~ZelFlipNumberView() override;

    std::shared_ptr<ZelFlipNumberViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZelFlipNumberViewDelegate> d) { delegate_ = std::move(d); }
    int currentDirection() const { return mCurrentDirection; }
    double currentAnimationDuration() const { return mCurrentAnimationDuration; }
    const std::string& imageString() const { return imageString_; }
    void setImageString(std::string s) { imageString_ = std::move(s); }

    std::uint64_t intValue() const { return mCurrentValue; }
    // Shows the value at once (a running flip goes on).
    void setIntValue(std::uint64_t value);
    std::uint64_t maxValue() const { return mMaxValue; }
    // A plain store: neither re-wraps the value nor redraws.
    void setMaxValue(std::uint64_t value) { mMaxValue = value; }
    std::uint64_t nextValue() const;
    std::uint64_t previousValue() const;
    std::uint64_t validValueFromInt(std::int64_t value) const;

    // A third of the step timer's interval while there is one, else 0.15 s.
    double defaultAnimationDuration() const;
    void animateToNextNumber();
    void animateToPreviousNumber();
    void animateToNextNumberWithDuration(double duration);
    void animateToPreviousNumberWithDuration(double duration);
    // A repeating step (at least 0.001 s apart) after stopping what runs.
    void animateUpWithTimeInterval(double interval);
    void animateDownWithTimeInterval(double interval);
    void stopAnimation();
    bool hasStepTimer() const { return mTimer != nullptr; }

    // Perspective of the flap: the sublayer transform's m34 is -1 / distance.
    void setZDistance(std::uint64_t distance);

    cg::Size sizeThatFits(cg::Size size) const override;
    void setFrame(const cg::Rect& frame) override { setFrameAllowUpscaling(frame, false); }
    void setFrameAllowUpscaling(const cg::Rect& frame, bool allowUpscaling);
    void removeFromSuperview() override;

    // The stage of the running flip: 0 idle or first, 1 second.
    int currentState() const { return mCurrentState; }
    const ui::ImageViewPtr& topView() const { return mImageViewTop; }
    const ui::ImageViewPtr& bottomView() const { return mImageViewBottom; }
    const ui::ImageViewPtr& flipView() const { return mImageViewFlip; }
    const std::vector<ui::ImagePtr>& topImages() const { return mTopImages; }
    const std::vector<ui::ImagePtr>& bottomImages() const { return mBottomImages; }

    // ca::AnimationDelegate: the end of a stage.
    void animationDidStop(const ca::AnimationPtr& animation, bool finished) override;

private:
    bool initWithIntValue(std::uint64_t value, const std::string& prefix, bool textDigits);
    bool initImages(bool textDigits);
    void animateIntoCurrentDirectionWithDuration(double duration);
    void updateFlipViewFrame();
    void nextValueWithoutAnimation();
    void startStepTimer(double interval, bool up);
    std::uint64_t modulus() const { return mMaxValue + 1; }

    std::weak_ptr<ZelFlipNumberViewDelegate> delegate_;
    std::shared_ptr<ns::Timer> mTimer;
    std::vector<ui::ImagePtr> mTopImages, mBottomImages;
    ui::ImageViewPtr mImageViewTop, mImageViewBottom, mImageViewFlip;
    std::uint64_t mMaxValue = 9;
    std::uint64_t mCurrentValue = 0;
    int mCurrentState = 0;
    int mCurrentDirection = Up;
    double mCurrentAnimationDuration = 0.25;
    std::string imageString_;
};

using ZelFlipNumberViewPtr = std::shared_ptr<ZelFlipNumberView>;
