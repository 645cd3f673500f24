#pragma once
// A label that counts: down from a number of seconds (the timer) or up from
// an elapsed number of seconds (the stopwatch), started and paused at will,
// rewriting a display label (itself, or the label it is bound to) in its
// time format while it runs. The format's fields: HH / H the whole hours
// (not wrapped at a day), mm / m the minutes, ss / s the seconds, SS the
// hundredths; anything else is kept as it stands. Time is the program's
// clock; the label changes once a second (a hundred times with SS). Main
// thread.

#include <memory>
#include <string>

#include "ns/Date.h"
#include "ns/Timer.h"
#include "ui/Label.h"

enum class TimerLabelType { Stopwatch = 0, Timer = 1 };

class TimerLabel;

class TimerLabelDelegate {
public:
    virtual ~TimerLabelDelegate() = default;
    // A countdown reached 0.
    virtual void timerLabelFinishedCountDownTime(TimerLabel& label, double countTime) { (void)label, (void)countTime; }
    // At every change of the shown value.
    virtual void timerLabelCountingTo(TimerLabel& label, double time, TimerLabelType type) {
        (void)label, (void)time, (void)type;
    }
};

class TimerLabel : public ui::Label {
    ZEL_VIEW(TimerLabel, ui::Label)
public:
    // Drives label (held weakly) instead of itself.
    static std::shared_ptr<TimerLabel> createWithLabel(const ui::LabelPtr& label, TimerLabelType type);
    ~TimerLabel() override;

    TimerLabelType timerType() const { return type_; }
    void setTimerType(TimerLabelType type);
    // "HH:mm:ss" by default.
    const std::string& timeFormat() const { return format_; }
    void setTimeFormat(std::string format);
    std::shared_ptr<TimerLabelDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TimerLabelDelegate> d) { delegate_ = std::move(d); }
    // A finished countdown goes back to its full time (else it stays at 0).
    bool resetTimerAfterFinish() const { return resetAfterFinish_; }
    void setResetTimerAfterFinish(bool on) { resetAfterFinish_ = on; }

    // The timer's seconds, counted from the start again (negative: 0).
    void setCountDownTime(double seconds);
    // The stopwatch's seconds already elapsed, counted on from there.
    void setStopWatchTime(double seconds);

    void start();
    void pause();
    // Back to the start value (still counting when it was).
    void reset();
    bool isCounting() const { return counting_; }

    // Seconds counted since the start value; for the timer, those left.
    double getTimeCounted() const;
    double getTimeRemaining() const;
    // The value as the format shows it.
    static std::string formatSeconds(double seconds, const std::string& format);

    void updateLabel();

private:
    ui::Label& display();

    TimerLabelType type_ = TimerLabelType::Timer;
    std::string format_ = "HH:mm:ss";
    std::weak_ptr<ui::Label> bound_;
    bool hasBound_ = false;
    std::weak_ptr<TimerLabelDelegate> delegate_;
    bool resetAfterFinish_ = false;
    double startValue_ = 0;  // countdown seconds, or stopwatch seconds already elapsed
    double counted_ = 0;     // counted before the last start
    ns::Date startedAt_;
    bool counting_ = false;
    std::shared_ptr<ns::Timer> ticker_;
};

using TimerLabelPtr = std::shared_ptr<TimerLabel>;
