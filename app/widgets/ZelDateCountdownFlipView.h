#pragma once
// A time span in flip numbers, running once a second: hours, minutes and
// seconds with colons, or for a span of a day or more the whole days and
// "天". It counts down towards zero or up from a start. Every step is
// checked against the span's own end (or start), so a late run loop does not
// make the display drift. Its delegate hears when 58 seconds are shown with
// hours and minutes at zero. Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "app/widgets/ZelGroupedFlipNumberView.h"
#include "ns/Date.h"
#include "ui/Color.h"
#include "ui/Label.h"

class ZelDateCountdownFlipView : public ui::View, public ZelGroupedFlipNumberViewDelegate {
    ZEL_VIEW(ZelDateCountdownFlipView, ui::View)
public:
    // The screens pass 1000 ms and set the real span later.
    static std::shared_ptr<ZelDateCountdownFlipView> createWithTargetCountdown(double milliseconds,
                                                                               const cg::Rect& frame,
                                                                               const ui::Color& numberColor);
    // The view only; the number is not used.
    static std::shared_ptr<ZelDateCountdownFlipView> createWithTargetStaticNum(double number, const cg::Rect& frame,
                                                                               const ui::Color& numberColor);
    static std::shared_ptr<ZelDateCountdownFlipView> createWithTargetDate(const ns::Date& date, const cg::Rect& frame,
                                                                          const ui::Color& numberColor);
    // Counts down to now from a zero rect: an empty clock.
    static std::shared_ptr<ZelDateCountdownFlipView> createWithNumberColor(const ui::Color& numberColor);

    // Milliseconds left; shows the span and counts down. Below zero shows zero.
    void setTargetCountdown(double milliseconds);
    // Milliseconds elapsed; shows the span and counts up.
    void setTargetTime(double milliseconds);
    // Counts down to the date.
    void setTargetDate(const ns::Date& date);
    // Hours and minutes of hourNum and minuteNum, still.
    void setStaticTargetCountdown();
    // Hours 2, minutes 2 and seconds 4 with those maxima, the seconds stepping down.
    void setDebugValues();
    void stopAnimation();
    void setZDistance(std::uint64_t distance);

    // The picture prefix of a colour: "blueNumber" for #39a5f1, "d" for #ffffff, else "orangeNumber".
    static std::string numberImageForColor(const ui::Color& color);

    double space() const { return space_; }
    void setSpace(double s) { space_ = s; }
    double spaceFontNum() const { return spaceFontNum_; }
    void setSpaceFontNum(double s) { spaceFontNum_ = s; }
    const ui::Color& numberColor() const { return numberColor_; }
    void setNumberColor(const ui::Color& c) { numberColor_ = c; }
    std::shared_ptr<ZelGroupedFlipNumberViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZelGroupedFlipNumberViewDelegate> d) { delegate_ = std::move(d); }
    std::uint64_t hourNum() const { return hourNum_; }
    void setHourNum(std::uint64_t v) { hourNum_ = v; }
    std::uint64_t minuteNum() const { return minuteNum_; }
    void setMinuteNum(std::uint64_t v) { minuteNum_ = v; }
    std::uint64_t secondNum() const { return secondNum_; }
    void setSecondNum(std::uint64_t v) { secondNum_ = v; }

    const ZelGroupedFlipNumberViewPtr& mFlipNumberViewHour() const { return hour_; }
    void setMFlipNumberViewHour(ZelGroupedFlipNumberViewPtr g) { hour_ = std::move(g); }
    const ZelGroupedFlipNumberViewPtr& mFlipNumberViewMinute() const { return minute_; }
    void setMFlipNumberViewMinute(ZelGroupedFlipNumberViewPtr g) { minute_ = std::move(g); }
    const ZelGroupedFlipNumberViewPtr& mFlipNumberViewSecond() const { return second_; }
    void setMFlipNumberViewSecond(ZelGroupedFlipNumberViewPtr g) { second_ = std::move(g); }
    const ZelGroupedFlipNumberViewPtr& mFlipNumberViewDay() const { return day_; }
    void setMFlipNumberViewDay(ZelGroupedFlipNumberViewPtr g) { day_ = std::move(g); }
    const ui::LabelPtr& dayLabel() const { return dayLabel_; }
    const ui::LabelPtr& leftSpaceLabel() const { return leftSpaceLabel_; }
    const ui::LabelPtr& rightSpaceLabel() const { return rightSpaceLabel_; }
    bool isCountingUp() const { return countingUp_; }

    // What the clock display shows, "HH:MM:SS", or "<days>天" for the day display.
    std::string displayText() const;

    // ZelGroupedFlipNumberViewDelegate.
    void groupedFlipNumberViewWillChangeToValue(ZelGroupedFlipNumberView& view, std::uint64_t value) override;
    void groupedFlipNumberViewDidChangeValue(ZelGroupedFlipNumberView& view, std::uint64_t value,
                                             bool animated) override;

private:
    void showSpan(double milliseconds, bool countingUp);
    void showClock(std::uint64_t h, std::uint64_t m, std::uint64_t s);
    void showDays(std::uint64_t days, double restSeconds);
    void makeClockGroups();
    // The span from the anchor at this moment, in milliseconds.
    double currentSpan() const;
    void checkDrift();
    static bool showsZero(const ZelGroupedFlipNumberViewPtr& g) { return !g || g->intValue() == 0; }

    ZelGroupedFlipNumberViewPtr hour_, minute_, second_, day_;
    ui::LabelPtr dayLabel_, rightSpaceLabel_, leftSpaceLabel_;
    double space_ = 0, spaceFontNum_ = 0;
    ui::Color numberColor_;
    std::uint64_t hourNum_ = 0, minuteNum_ = 0, secondNum_ = 0;
    std::weak_ptr<ZelGroupedFlipNumberViewDelegate> delegate_;
    bool countingUp_ = false;
    // The end (counting down) or the start (counting up) on the clock's media time.
    double anchor_ = 0;
    bool driftCheckQueued_ = false;
};

using ZelDateCountdownFlipViewPtr = std::shared_ptr<ZelDateCountdownFlipView>;
