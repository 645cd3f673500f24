/*
 * Shows a time span in groups of flip digits and keeps it true to the clock. The span setters end
 * in showSpan, which fixes an anchor on media time, splits the span and picks the clock or the day
 * display. One group runs on a timer, the seconds or the days; minutes and hours move when
 * groupedFlipNumberViewWillChangeToValue carries a wrap into them. After a step of the seconds,
 * checkDrift compares the digits with the anchor and goes back through showSpan if they disagree.
 * Groups are built on first use from the colour and spacing held then, so those must be set
 * earlier.
 */
#include "app/widgets/ZelDateCountdownFlipView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Clock.h"
#include "ns/Dispatch.h"
#include "ns/Log.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(ZelDateCountdownFlipView)

namespace zel_countdown_detail {

constexpr double kDayMs = 86'400'000;
// What the day display hands over to when its count reaches zero: 23:59:59.
constexpr double kLastDayMs = 86'399'000;
// How late a step of the seconds may come, in seconds, before the display is set again.
constexpr double kLateStep = 0.25;

ui::LabelPtr colonLabel(const cg::Rect& frame, const ui::Color& color, double fontSize) {
    auto l = ui::Label::createWithFrame(frame);
    l->setBackgroundColor(ui::Color::clearColor());
    l->setTextColor(color);
    l->setTextAlignment(ui::TextAlignment::Center);
    l->setText(":");
    l->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(fontSize)));
    return l;
}

}  // namespace zel_countdown_detail

using namespace zel_countdown_detail;

std::shared_ptr<ZelDateCountdownFlipView> ZelDateCountdownFlipView::createWithTargetStaticNum(
    double, const cg::Rect& frame, const ui::Color& numberColor) {
    auto v = createWithFrame(frame);
    v->setBackgroundColor(ui::Color::clearColor());
    v->numberColor_ = numberColor;
    return v;
}

std::shared_ptr<ZelDateCountdownFlipView> ZelDateCountdownFlipView::createWithTargetCountdown(
    double milliseconds, const cg::Rect& frame, const ui::Color& numberColor) {
    // The colour has to be stored before the span is set, because setting the span builds the
    // groups and their picture prefix comes from numberColor_.
    auto v = createWithTargetStaticNum(0, frame, numberColor);
    v->setTargetCountdown(milliseconds);
    return v;
}

std::shared_ptr<ZelDateCountdownFlipView> ZelDateCountdownFlipView::createWithTargetDate(const ns::Date& date,
                                                                                         const cg::Rect& frame,
                                                                                         const ui::Color& numberColor) {
    auto v = createWithTargetStaticNum(0, frame, numberColor);
    v->setTargetDate(date);
    return v;
}

std::shared_ptr<ZelDateCountdownFlipView> ZelDateCountdownFlipView::createWithNumberColor(
    const ui::Color& numberColor) {
    return createWithTargetDate(ns::Date::now(), cg::Rect(), numberColor);
}

std::string ZelDateCountdownFlipView::numberImageForColor(const ui::Color& color) {
    if (color == qorinColor::hexColor("#39a5f1")) return "blueNumber";
    if (color == qorinColor::hexColor("#ffffff")) return "d";
    return "orangeNumber";
}

void ZelDateCountdownFlipView::setTargetCountdown(double milliseconds) { showSpan(milliseconds, false); }

void ZelDateCountdownFlipView::setTargetTime(double milliseconds) { showSpan(milliseconds, true); }

void ZelDateCountdownFlipView::setTargetDate(const ns::Date& date) {
    // The date itself is not kept: it becomes a span in milliseconds here, and the countdown then
    // runs on media time. A date in the past gives a negative span, which showSpan turns into
    // zero.
    setTargetCountdown(date.timeIntervalSinceNow() * 1000);
}

double ZelDateCountdownFlipView::currentSpan() const {
    const double now = ns::Clock::mediaTime();
    // The anchor is the end when counting down, so 2.5 seconds before it this gives 2500. Once the
    // end has passed the difference goes negative and is held at zero.
    return std::max(0.0, (countingUp_ ? now - anchor_ : anchor_ - now) * 1000);
}

void ZelDateCountdownFlipView::showSpan(double milliseconds, bool countingUp) {
    // A span below zero (a time already passed) shows zero.
    if (!(milliseconds > 0)) milliseconds = 0;
    countingUp_ = countingUp;
    const double now = ns::Clock::mediaTime();
    // Only the anchor is stored, never a remaining count, so currentSpan can be measured afresh at
    // any moment however late the steps come.
    anchor_ = countingUp ? now - milliseconds / 1000 : now + milliseconds / 1000;
    const auto x = std::uint64_t(milliseconds);
    // Whole seconds are cut off, not rounded. A span of 90,061,000 ms gives 1 day and a rest of
    // 3,661,000 ms, that is 1 hour, 1 minute and 1 second, so showDays gets 1 and 3661.
    const std::uint64_t days = x / std::uint64_t(kDayMs), rest = x % std::uint64_t(kDayMs);
    const std::uint64_t h = rest / 3'600'000, m = rest % 3'600'000 / 60'000, s = rest % 60'000 / 1'000;
    if (days < 1)
        showClock(h, m, s);
    else
        showDays(days, double(h * 3600 + m * 60 + s));
}

void ZelDateCountdownFlipView::makeClockGroups() {
    // The groups are built once and then reused, hidden or shown. The space and the colon font
    // size are read below this line alone, so changing them later does not move a clock that
    // already exists.
    if (hour_) return;
    const std::string prefix = numberImageForColor(numberColor_);
    // Weak, since this view owns the groups and a strong pointer back would keep both alive for
    // ever.
    std::weak_ptr<ZelGroupedFlipNumberViewDelegate> me = self<ZelDateCountdownFlipView>();
    hour_ = ZelGroupedFlipNumberView::createWithNumberImage(prefix);
    minute_ = ZelGroupedFlipNumberView::createWithNumberImage(prefix);
    second_ = ZelGroupedFlipNumberView::createWithNumberImage(prefix);
    const std::uint64_t maxima[] = {23, 59, 59};
    int i = 0;
    for (const auto& g : {hour_, minute_, second_}) {
        g->setDelegate(me);
        g->setMaximumValue(maxima[i++]);
        g->setZDistance(60);
    }
    const cg::Size size = hour_->frame().size;
    const double y = hour_->frame().origin.y;
    const double gap = space_ > 0 ? space_ : ZelScreenMetrics::length320(15);
    // The size given at creation is replaced by what the clock needs; the origin stays. With
    // groups 60 wide and a gap of 15 the view is 210 wide, the groups start at 0, 75 and 150, and
    // the colons fill the gaps at 60 and 135.
    ui::View::setFrame(cg::Rect(frame().origin, {3 * size.width + 2 * gap, size.height}));
    i = 0;
    for (const auto& g : {hour_, minute_, second_}) {
        g->setFrame(cg::Rect(i++ * (size.width + gap), y, size.width, size.height));
        addSubview(g);
    }
    const double font = spaceFontNum_ != 0 ? spaceFontNum_ : 22;
    const cg::Rect hf = hour_->frame(), mf = minute_->frame();
    leftSpaceLabel_ = colonLabel(cg::Rect(hf.maxX(), hf.origin.y, gap, hf.size.height), numberColor_, font);
    rightSpaceLabel_ = colonLabel(cg::Rect(mf.maxX(), hf.origin.y, gap, hf.size.height), numberColor_, font);
    addSubview(leftSpaceLabel_);
    addSubview(rightSpaceLabel_);
}

void ZelDateCountdownFlipView::showClock(std::uint64_t h, std::uint64_t m, std::uint64_t s) {
    if (day_) day_->stopAnimation();
    makeClockGroups();
    // An earlier day display may have hidden these; makeClockGroups does not show them again when
    // they already exist.
    for (const auto& v :
         {std::static_pointer_cast<ui::View>(hour_), std::static_pointer_cast<ui::View>(minute_),
          std::static_pointer_cast<ui::View>(second_), std::static_pointer_cast<ui::View>(leftSpaceLabel_),
          std::static_pointer_cast<ui::View>(rightSpaceLabel_)})
        v->setHidden(false);
    // The day group and its label are dropped, not hidden, so the next showDays builds them anew
    // with the colour that fits the direction at that time.
    if (day_) {
        day_->removeFromSuperview();
        day_.reset();
    }
    if (dayLabel_) {
        dayLabel_->removeFromSuperview();
        dayLabel_.reset();
    }
    hour_->setIntValue(h);
    minute_->setIntValue(m);
    second_->setIntValue(s);
    // Only the seconds get a timer. Minutes and hours stay where they are set until a carry moves
    // them.
    if (countingUp_)
        second_->animateUpWithTimeInterval(1.0);
    else if (h + m + s > 0)
        second_->animateDownWithTimeInterval(1.0);
    else
        second_->stopAnimation();  // at its end already: it would wrap to 59 on the next step
}

void ZelDateCountdownFlipView::showDays(std::uint64_t days, double restSeconds) {
    if (!day_) {
        day_ = ZelGroupedFlipNumberView::createWithFlipNumberViewCount(3, numberImageForColor(numberColor_));
        day_->setDelegate(std::weak_ptr<ZelGroupedFlipNumberViewDelegate>(self<ZelDateCountdownFlipView>()));
        day_->setMaximumValue(999);
        day_->setZDistance(60);
        day_->setCenter({bounds().size.width / 2, bounds().size.height / 2});
        addSubview(day_);
    }
    if (!dayLabel_) {
        const cg::Rect df = day_->frame();
        dayLabel_ = ui::Label::createWithFrame(cg::Rect(df.maxX() + ZelScreenMetrics::length320(7), df.origin.y,
                                                        ZelScreenMetrics::length320(20), df.size.height));
        dayLabel_->setBackgroundColor(ui::Color::clearColor());
        dayLabel_->setText("天");
        dayLabel_->setTextAlignment(ui::TextAlignment::Left);
        dayLabel_->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(14)));
        // The colour is chosen when the label is made, so countingUp_ must already hold the new
        // direction; showSpan sets it before it calls this method.
        dayLabel_->setTextColor(countingUp_ ? numberColor_ : qorinColor::hexColor("#454545"));
        addSubview(dayLabel_);
    }
    for (const auto& g : {hour_, minute_, second_})
        if (g) {
            // Stopped as well as hidden, or the seconds would go on stepping and carrying out of
            // sight. The hidden seconds also tell checkDrift that there is no clock to compare.
            g->stopAnimation();
            g->setHidden(true);
        }
    if (leftSpaceLabel_) leftSpaceLabel_->setHidden(true);
    if (rightSpaceLabel_) rightSpaceLabel_->setHidden(true);
    // Counting down, the first step is due when the part beyond whole days has run out: 2 days and
    // 1 hour shows 2 and steps to 1 after 3600 seconds. The delegate method then sets the interval
    // to a full day.
    day_->setIntValue(days);
    countingUp_ ? day_->animateUpWithTimeInterval(restSeconds) : day_->animateDownWithTimeInterval(restSeconds);
}

void ZelDateCountdownFlipView::setStaticTargetCountdown() {
    makeClockGroups();
    // The seconds and their colon leave the view but stay in their members, so displayText can
    // still read second_ whenever hour_ exists.
    second_->removeFromSuperview();
    rightSpaceLabel_->removeFromSuperview();
    for (const auto& v : {std::static_pointer_cast<ui::View>(hour_), std::static_pointer_cast<ui::View>(minute_),
                          std::static_pointer_cast<ui::View>(leftSpaceLabel_)})
        v->setHidden(false);
    if (day_) {
        day_->removeFromSuperview();
        day_.reset();
    }
    // The two numbers are read at this moment, so setHourNum and setMinuteNum have to be called
    // first.
    hour_->setIntValue(hourNum_);
    minute_->setIntValue(minuteNum_);
}

void ZelDateCountdownFlipView::setDebugValues() {
    makeClockGroups();
    hour_->setMaximumValue(2);
    minute_->setMaximumValue(2);
    second_->setMaximumValue(4);
    hour_->setIntValue(2);
    minute_->setIntValue(2);
    second_->setIntValue(4);
    second_->animateDownWithTimeInterval(1.0);
}

void ZelDateCountdownFlipView::stopAnimation() {
    // The digits stand still but anchor_ is untouched, so currentSpan runs on. Setting a
    // countdown, a time or a date starts the display again.
    for (const auto& g : {second_, day_, hour_, minute_})
        if (g) g->stopAnimation();
}

void ZelDateCountdownFlipView::setZDistance(std::uint64_t distance) {
    for (const auto& g : {hour_, minute_, second_})
        if (g) g->setZDistance(distance);
}

std::string ZelDateCountdownFlipView::displayText() const {
    char buf[32];
    // A visible day group wins over the clock groups, which may still exist behind it. With
    // neither built the text is empty.
    if (day_ && !day_->isHidden()) {
        std::snprintf(buf, sizeof buf, "%llu天", static_cast<unsigned long long>(day_->intValue()));
        return buf;
    }
    if (!hour_) return {};
    std::snprintf(buf, sizeof buf, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(hour_->intValue()),
                  static_cast<unsigned long long>(minute_->intValue()),
                  static_cast<unsigned long long>(second_->intValue()));
    return buf;
}

void ZelDateCountdownFlipView::groupedFlipNumberViewWillChangeToValue(ZelGroupedFlipNumberView& view,
                                                                      std::uint64_t value) {
    // Holds this view until the method returns, as the calls below reach other objects that might
    // let go of it.
    auto keep = self<ZelDateCountdownFlipView>();
    // Counting up has no end and its days only grow.
    if (!countingUp_ && value == 0 && showsZero(hour_) && showsZero(minute_)) {
        ns::logDebug("ToValue: %lld", static_cast<long long>(value));
        // A group still reports its old value at this point, so a minute going from 1 to 0 does
        // not pass the test; the seconds reaching 0 under zero hours and minutes do. A group that
        // was never built counts as zero.
        stopAnimation();
    }
    if (day_ && &view == day_.get()) {
        // The first interval was only the rest of a day, so each step sets a full day for the next
        // one. When the days run out the clock takes over, and the cap of 23:59:59 keeps a span
        // still measured at 24 hours or more from choosing the day display again.
        if (countingUp_)
            day_->animateUpWithTimeInterval(86'400);
        else if (value != 0)
            day_->animateDownWithTimeInterval(86'400);
        else
            setTargetCountdown(std::min(currentSpan(), kLastDayMs));
        // Leave at once: the change to the clock drops day_, so view may no longer refer to a
        // living group.
        return;
    }
    const bool up = view.currentDirection() == ZelFlipNumberView::Up;
    ZelGroupedFlipNumberView* next = nullptr;
    if (second_ && &view == second_.get()) next = minute_.get();
    if (minute_ && &view == minute_.get()) next = hour_.get();
    if (next) {
        // A carry happens on the wrap alone. From 01:00:00 downwards the seconds go to 59, their
        // maximum, which steps the minutes; these go to 59 too and come back through this method
        // to step the hours to 0. Hours have no next group, so the chain ends there.
        if (!up && value == view.maximumValue()) next->animateToPreviousNumber();
        if (up && value == 0) next->animateToNextNumber();
    }
    if (second_ && &view == second_.get()) checkDrift();
}

// After a step of the seconds (its values still the old ones while the flips
// run), the display should be one second from the span measured now; when the
// run loop was held up and steps were lost, it is set afresh from the span.
void ZelDateCountdownFlipView::checkDrift() {
    // One queued check is enough, however many steps come before it runs.
    if (driftCheckQueued_) return;
    driftCheckQueued_ = true;
    std::weak_ptr<ZelDateCountdownFlipView> weak = self<ZelDateCountdownFlipView>();
    // Queued so that it runs after the present step and its carries have been started, and weak so
    // that a waiting check does not keep the view alive.
    ns::dispatchAsync(ns::mainQueue(), [weak] {
        auto s = weak.lock();
        if (!s) return;
        s->driftCheckQueued_ = false;
        if (!s->second_ || s->second_->isHidden()) return;
        const auto shown =
            std::int64_t(s->hour_->intValue() * 3600 + s->minute_->intValue() * 60 + s->second_->intValue());
        // The display shows whole seconds cut off, as showSpan does; a step
        // may come a little late, which the allowance takes in.
        const double seconds = s->currentSpan() / 1000;
        // Counting down from a shown 10, the step leads to 9. With 8.98 seconds left the bounds
        // are 8 and 9, so 9 passes; after a stall with 5.98 left they are 5 and 6, so 9 fails and
        // the display is set to 5. Counting up, the allowance goes the other way, because a late
        // step finds more time elapsed.
        const double earliest = s->countingUp_ ? seconds - kLateStep : seconds;
        const double latest = s->countingUp_ ? seconds : seconds + kLateStep;
        const std::int64_t afterStep = shown + (s->countingUp_ ? 1 : -1);
        if ((afterStep >= std::int64_t(std::floor(earliest)) && afterStep <= std::int64_t(std::floor(latest))) ||
            (!s->countingUp_ && shown == 0))
            return;
        // Every digit stops, carries included, so that no flip lands on the new values.
        for (const auto& g : {s->hour_, s->minute_, s->second_})
            for (const auto& d : g->flipNumberViews()) d->stopAnimation();
        s->showSpan(s->currentSpan(), s->countingUp_);
    });
}

void ZelDateCountdownFlipView::groupedFlipNumberViewDidChangeValue(ZelGroupedFlipNumberView& view, std::uint64_t value,
                                                                   bool animated) {
    // Group changes end here except for this one, which goes to the view's own delegate. At
    // 00:01:58 the minutes are not zero and nothing is sent; at 00:00:58 it is.
    if (value == 58 && showsZero(hour_) && showsZero(minute_))
        if (auto d = delegate()) d->groupedFlipNumberViewDidChangeValue(view, 58, animated);
}
