#pragma once
// A plus or minus button that repeats valueChanged to its delegate while it
// is held (highlighted), or while keepHighLighted(true) keeps it going: every
// fillTimerSpeed * fillPercent seconds, the first one interval after the
// press. At most one repeat timer runs; it stops when the highlight falls
// (unless kept), and always when the button leaves its window. The single
// step of a tap is the client's own touch-up-inside action.

#include <functional>
#include <memory>

#include "ns/Timer.h"
#include "ui/Button.h"

class CountButton;

// Every operation is optional; the button sends only valueChanged.
class CountButtonDelegate {
public:
    virtual ~CountButtonDelegate() = default;
    virtual void buttonIsEmpty(const std::shared_ptr<CountButton>&) {}
    virtual void numUpdate222(const std::shared_ptr<CountButton>&) {}
    virtual void valueChangedIsIncrement(const std::shared_ptr<CountButton>&, bool) {}
    virtual void valueChanged(const std::shared_ptr<CountButton>&) {}
};

class CountButton : public ui::Button {
    ZEL_VIEW(CountButton, ui::Button)
public:
    using Callback = std::function<void()>;

    ~CountButton() override;

    void initWithFrame(const cg::Rect& frame) override;

    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;
    // Sets the selected state and keepHighlighted, and starts or stops the repeat.
    void keepHighLighted(bool keep);
    void configureToSelected(bool selected);
    void createTimer(bool start);
    // One repeat: valueChanged to the delegate.
    void buttonTouched();

    bool emptyButtonPressing() const { return emptyButtonPressing_; }
    void setEmptyButtonPressing(bool on) { emptyButtonPressing_ = on; }
    bool keepHighlighted() const { return keepHighlighted_; }
    void setKeepHighlighted(bool on) { keepHighlighted_ = on; }
    // Which way the client counts; the button itself never reads it.
    bool isIncrement() const { return isIncrement_; }
    void setIsIncrement(bool on) { isIncrement_ = on; }
    float animationButtonDuration() const { return animationButtonDuration_; }
    void setAnimationButtonDuration(float seconds) { animationButtonDuration_ = seconds; }
    float fillTimerSpeed() const { return fillTimerSpeed_; }
    void setFillTimerSpeed(float speed) { fillTimerSpeed_ = speed; }
    float fillPercent() const { return fillPercent_; }
    void setFillPercent(float percent) { fillPercent_ = percent; }
    // The repeat interval in seconds, in single precision.
    float repeatInterval() const { return fillTimerSpeed_ / (1.0f / fillPercent_); }

    std::shared_ptr<CountButtonDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<CountButtonDelegate> delegate) { delegate_ = std::move(delegate); }

    // Kept for clients; the button never calls them.
    const Callback& valueChangedCallback() const { return valueChangedCallback_; }
    void setValueChangedCallback(Callback c) { valueChangedCallback_ = std::move(c); }
    const Callback& incrementCallback() const { return incrementCallback_; }
    void setIncrementCallback(Callback c) { incrementCallback_ = std::move(c); }
    const Callback& decrementCallback() const { return decrementCallback_; }
    void setDecrementCallback(Callback c) { decrementCallback_ = std::move(c); }

    const std::shared_ptr<ns::Timer>& pressingTimer() const { return pressingTimer_; }
    void setPressingTimer(std::shared_ptr<ns::Timer> timer) { pressingTimer_ = std::move(timer); }

    void didMoveToWindow() override;

private:
    bool emptyButtonPressing_ = false;
    bool keepHighlighted_ = false;
    bool isIncrement_ = false;
    float animationButtonDuration_ = 0.2f;
    float fillTimerSpeed_ = 4.0f;
    float fillPercent_ = 0.01f;
    std::weak_ptr<CountButtonDelegate> delegate_;
    Callback valueChangedCallback_, incrementCallback_, decrementCallback_;
    std::shared_ptr<ns::Timer> pressingTimer_;
};

using CountButtonPtr = std::shared_ptr<CountButton>;
