#pragma once
// A span of whole hours between 0 and 24 chosen with two round knobs on a
// thin track, the part between them drawn in a second picture. The delegate
// hears of every drag step and reads range(). Main thread.

#include <memory>
#include <utility>

#include "ui/ImageView.h"
#include "ui/View.h"

class UITimeRangeControl;
class TimeRangeButton;

class UITimeRangeControlDelegate {
public:
    virtual ~UITimeRangeControlDelegate() = default;
    virtual void timeRangeControlChanged(UITimeRangeControl& control) { (void)control; }
};

class TimeRangeButtonDelegate {
public:
    virtual ~TimeRangeButtonDelegate() = default;
    virtual void buttonWillMove(TimeRangeButton& button, double diff) = 0;
};

// One knob: a 45 x 45 view with the round knob picture; finger moves on it
// are reported to its control.
class TimeRangeButton : public ui::View {
    ZEL_VIEW(TimeRangeButton, ui::View)
public:
    static std::shared_ptr<TimeRangeButton> createWithFrame(const cg::Rect& frame,
                                                            std::weak_ptr<TimeRangeButtonDelegate> delegate) {
        auto b = std::make_shared<TimeRangeButton>();
        b->initWithFrame(frame, std::move(delegate));
        return b;
    }
    virtual void initWithFrame(const cg::Rect& frame, std::weak_ptr<TimeRangeButtonDelegate> delegate);
    void touchesMoved(const ui::TouchSet& touches, const ui::EventPtr& event) override;
    const ui::ImageViewPtr& knob() const { return knob_; }

private:
    std::weak_ptr<TimeRangeButtonDelegate> delegate_;
    ui::ImageViewPtr knob_;
};

class UITimeRangeControl : public ui::View, public TimeRangeButtonDelegate {
    ZEL_VIEW(UITimeRangeControl, ui::View)
public:
    // (start hour, end hour).
    using Range = std::pair<unsigned, unsigned>;
    static constexpr double kKnobSize = 45;

    static std::shared_ptr<UITimeRangeControl> createWithFrame(const cg::Rect& frame,
                                                               std::weak_ptr<UITimeRangeControlDelegate> delegate) {
        auto c = std::make_shared<UITimeRangeControl>();
        c->initWithFrame(frame, std::move(delegate));
        return c;
    }
    virtual void initWithFrame(const cg::Rect& frame, std::weak_ptr<UITimeRangeControlDelegate> delegate);

    void setRange(unsigned startHour, unsigned endHour);
    Range range() const;
    void buttonWillMove(TimeRangeButton& button, double diff) override;

    // Points per hour.
    double step() const;
    const ui::ImageViewPtr& backgroundView() const { return backgroundView_; }
    void setBackgroundView(ui::ImageViewPtr v) { backgroundView_ = std::move(v); }
    const ui::ImageViewPtr& forgroundView() const { return forgroundView_; }
    void setForgroundView(ui::ImageViewPtr v) { forgroundView_ = std::move(v); }
    const std::shared_ptr<TimeRangeButton>& startButton() const { return startButton_; }
    const std::shared_ptr<TimeRangeButton>& endButton() const { return endButton_; }

private:
    std::weak_ptr<UITimeRangeControlDelegate> delegate_;
    std::shared_ptr<TimeRangeButton> startButton_, endButton_;
    ui::ImageViewPtr backgroundView_, forgroundView_;
};

using UITimeRangeControlPtr = std::shared_ptr<UITimeRangeControl>;
