/*
 * Lets the user pick a whole number, either minutes or a stake in beans, with minus and plus
 * buttons or a slider. The content call sets the mode and the range, and pulls the current
 * selection into it. Button touches and slider moves then change that one selection, switch the
 * buttons at the ends of the range, and finish in a common step that writes the number to the
 * slider and the title. Content may be set again at any time, and the selection carries over as
 * far as the new range allows.
 */
#include "app/games/BetControlView.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/games/GamesViews.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelAction.h"
#include "ui/Font.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(BettingCustomSlider)
ZEL_DEFINE_CLASS(BetControlView)

cg::Rect BettingCustomSlider::trackRectForBounds(const cg::Rect& bounds) const {
    // The track is 6 high, spans the full width and is centred vertically: in bounds 34 high it
    // starts at y 14.
    return {0, (bounds.size.height - 6) / 2, bounds.size.width, 6};
}

namespace bet_control_detail {

// Limits the value before the cast, so a balance of 3000000000 becomes 2147483647 instead of
// wrapping to a negative number.
int narrow(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

}  // namespace bet_control_detail

void BetControlView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    using gamesViews::label;
    const double s = gamesViews::s375(), W = frame.size.width;
    auto me = self<BetControlView>();
    // The title is 50 high around y 75, the same centre line as the two buttons.
    titleLabel_ = label({0, (75 - 25) * s, W, 50 * s}, 0, "#f24c0e", "0", ui::TextAlignment::Center);
    titleLabel_->setFont(ui::Font::fontWithName("Helvetica-Bold", std::floor(50 * s)));
    addSubview(titleLabel_);
    auto makeButton = [&](bool increment) {
        auto b = CountButton::buttonWithType<CountButton>(ui::ButtonType::Custom);
        // The centres lie 50 from either side: at scale 1 and a width of 375, plus is centred at
        // 325 and its frame starts at 312.5.
        const double cx = increment ? W - 50 * s : 50 * s;
        b->setFrame({cx - 12.5 * s, (75 - 12.5) * s, 25 * s, 25 * s});
        b->setIsIncrement(increment);
        // The view holds its buttons, so they refer back to it weakly; a strong delegate would
        // form a cycle and keep both alive.
        b->setDelegate(std::weak_ptr<CountButtonDelegate>(me));
        // Minutes mode's repeat until the content says otherwise.
        b->setFillPercent(0.2f);
        b->setFillTimerSpeed(1.0f);
        zelAddAction(*b, zelAction(me, increment ? &BetControlView::addTouch : &BetControlView::minusTouch));
        addSubview(b);
        return b;
    };
    minusButton_ = makeButton(false);
    addButton_ = makeButton(true);
    // Must follow the creation of both buttons, since the setters put pictures on them.
    setMinusAvailable(true);
    setAddAvailable(true);
    subTitleLabel_ = label({0, 95 * s, W, 38 * s}, std::floor(15 * s), "#7a7f83", "延误/分钟", ui::TextAlignment::Center);
    addSubview(subTitleLabel_);
    // Half the width less the margin of 20, so the left texts start and the right texts end flush
    // with the slider below.
    const double f12 = std::floor(12 * s), half = W / 2 - 20 * s;
    sliderLeftUp_ = label({20 * s, 130 * s, half, 17 * s}, f12, "#7a7f83");
    sliderRightUp_ = label({W / 2, 130 * s, half, 17 * s}, f12, "#7a7f83", "", ui::TextAlignment::Right);
    sliderLeft_ = label({20 * s, 147 * s, half, 17 * s}, f12, "#7a7f83");
    sliderRight_ = label({W / 2, 147 * s, half, 17 * s}, f12, "#7a7f83", "", ui::TextAlignment::Right);
    for (const auto& l : {sliderLeftUp_, sliderRightUp_, sliderLeft_, sliderRight_}) addSubview(l);
    slider_ = BettingCustomSlider::createWithFrame({20 * s, 167 * s, W - 40 * s, 34 * s});
    slider_->setThumbImage(ui::Image::imageNamed("DelayGuessThumbImg"), ui::ControlStateNormal);
    slider_->setMinimumTrackTintColor(qorinColor::hexColor("#f77210"));
    // Until content arrives the range is 0 to 0, which leaves the slider nothing to select.
    slider_->setMinimumValue(0);
    slider_->setMaximumValue(0);
    zelAddAction(*slider_, zelAction(me, &BetControlView::changedValueForSlider), ui::ControlEventValueChanged);
    addSubview(slider_);
}

int BetControlView::minimum() const { return low_; }
int BetControlView::maximum() const { return high_; }

// The flag, picture and interaction change together. Switching off also passes false to the
// button's createTimer; switching on does not touch the timer.
void BetControlView::setMinusAvailable(bool on) {
    minusAvailable_ = on;
    minusButton_->setImage(ui::Image::imageNamed(on ? "DelayGuessMinusButton" : "DelayGuessMinusUnavailableButton"),
                           ui::ControlStateNormal);
    minusButton_->setUserInteractionEnabled(on);
    if (!on) minusButton_->createTimer(false);
}

void BetControlView::setAddAvailable(bool on) {
    addAvailable_ = on;
    addButton_->setImage(ui::Image::imageNamed(on ? "DelayGuessAddButton" : "DelayGuessAddUnavailableButton"),
                         ui::ControlStateNormal);
    addButton_->setUserInteractionEnabled(on);
    if (!on) addButton_->createTimer(false);
}

// Any mode other than kMinutes is treated as beans, and a null model is read as a default-built
// one. The order matters: the range is settled first, then the selection is clamped into it, then
// the buttons and the slider follow.
void BetControlView::setContentForBetControlView(unsigned long long mode, const PredictInitModelPtr& model) {
    using bet_control_detail::narrow;
    const PredictInitModel none;
    const PredictInitModel& m = model ? *model : none;
    type_ = mode;
    int low = 0, high = 0;
    if (type_ == kMinutes) {
        low = std::clamp(m.minTime, -kMinutesBound, kMinutesBound);
        high = std::clamp(m.maxTime, -kMinutesBound, kMinutesBound);
        subTitleLabel_->setText(selectedNumber_ >= 0 ? "延误/分钟" : "提前/分钟");
        sliderRight_->setText("延误" + std::to_string(high) + "分钟");
        // The word already says early, so the sign is dropped: a lower end of -30 reads as 30
        // minutes early.
        sliderLeft_->setText("提前" + std::to_string(std::abs(low)) + "分钟");
        sliderLeftUp_->setText("");
        sliderRightUp_->setText("");
        for (const auto& b : {minusButton_, addButton_}) {
            b->setFillPercent(0.2f);
            b->setFillTimerSpeed(1.0f);
        }
    } else {
        for (const auto& b : {minusButton_, addButton_}) {
            b->setFillPercent(0.1f);
            b->setFillTimerSpeed(1.0f);
        }
        userBeasNumber_ = narrow(m.userPeas);
        low = narrow(m.minPeas);
        // Nobody can stake more than they own: a maximum of 500 with a balance of 320 gives an
        // upper end of 320.
        high = narrow(std::min<long long>(m.maxPeas, userBeasNumber_));
        subTitleLabel_->setText("旅豆");
        sliderLeft_->setText(std::to_string(m.minPeas) + "旅豆");
        sliderLeftUp_->setText("最小投注");
        sliderRightUp_->setText("最大投注");
    }
    // A range upside down (a balance below the least stake) offers only its lower end.
    const bool inverted = high < low;
    // With a least stake of 100 and a balance of 40, the range becomes 100 to 100. std::clamp
    // below requires low not to exceed high, so this has to come before it.
    if (inverted) high = low;
    // Written only now, so that the text shows the upper end after the correction above.
    if (type_ != kMinutes) sliderRight_->setText(std::to_string(high) + "旅豆");
    low_ = low;
    high_ = high;
    slider_->setMinimumValue(static_cast<float>(low));
    slider_->setMaximumValue(static_cast<float>(high));
    // The earlier selection survives where it fits: 50 becomes 100 in a range of 100 to 320, while
    // 200 stays.
    selectedNumber_ = std::clamp(selectedNumber_, low, high);
    setMinusAvailable(selectedNumber_ > low);
    setAddAvailable(selectedNumber_ < high);
    if (type_ != kMinutes && userBeasNumber_ <= m.minPeas) {
        setMinusAvailable(false);
        setAddAvailable(false);
    }
    if (inverted) {
        setMinusAvailable(false);
        setAddAvailable(false);
    }
    // Set on every call, so a valid range makes the slider usable again after an inverted one.
    slider_->setEnabled(!inverted);
    // Comes last because it writes the clamped selection to the slider, whose limits must already
    // be the new ones.
    subTitleChangeAccordingTime();
}

void BetControlView::minusTouch() {
    const int low = minimum(), high = maximum();
    // A further call at the bottom changes no number; it only switches minus off and refreshes the
    // display.
    if (selectedNumber_ <= low) {
        setMinusAvailable(false);
        subTitleChangeAccordingTime();
        return;
    }
    if (selectedNumber_ < high) setAddAvailable(true);
    selectedNumber_ -= step();
    // A step may overshoot, so the number stops at the lower end: from 3 with a step of 5 and a
    // low of 0, -2 becomes 0.
    if (selectedNumber_ <= low) {
        selectedNumber_ = low;
        setMinusAvailable(false);
    } else if (selectedNumber_ < high) {
        // The check before the subtraction does not cover a start at the very top. From 100 of 100
        // with a step of 1, the number is now 99 and plus has room again.
        setAddAvailable(true);
    }
    subTitleChangeAccordingTime();
}

void BetControlView::addTouch() {
    const int low = minimum(), high = maximum();
    if (selectedNumber_ >= high) {
        setAddAvailable(false);
        subTitleChangeAccordingTime();
        return;
    }
    if (selectedNumber_ > low) setMinusAvailable(true);
    selectedNumber_ += step();
    // The mirror of the lower end: 318 plus a step of 5 with a high of 320 gives 323 and is set
    // back to 320.
    if (selectedNumber_ >= high) {
        selectedNumber_ = high;
        setAddAvailable(false);
    } else if (selectedNumber_ > low) {
        setMinusAvailable(true);
    }
    subTitleChangeAccordingTime();
}

// The buttons' delegate call, which takes the same path as a touch. Anything but an increment
// button, a null pointer included, counts as minus.
void BetControlView::valueChanged(const std::shared_ptr<CountButton>& button) {
    if (button && button->isIncrement())
        addTouch();
    else
        minusTouch();
}

void BetControlView::changedValueForSlider() {
    // Cut toward zero: 37.8 gives 37, -0.6 gives 0.
    selectedNumber_ = static_cast<int>(std::trunc(slider_->value()));
    titleLabel_->setText(std::to_string(selectedNumber_));
    setMinusAvailable(selectedNumber_ > minimum());
    setAddAvailable(selectedNumber_ < maximum());
    // Writes the whole number back to the slider, so the thumb does not stay at a fraction such as
    // 37.8.
    subTitleChangeAccordingTime();
}

// The closing step of every change. In minutes mode the sign picks the wording, with zero counting
// as a delay, and only the limit on that side is applied; in beans mode the subtitle and the
// number stay as they are.
void BetControlView::subTitleChangeAccordingTime() {
    if (type_ == kMinutes) {
        if (selectedNumber_ >= 0) {
            subTitleLabel_->setText("延误/分钟");
            selectedNumber_ = std::min(selectedNumber_, maximum());
        } else {
            subTitleLabel_->setText("提前/分钟");
            selectedNumber_ = std::max(selectedNumber_, minimum());
        }
    }
    slider_->setValue(static_cast<float>(selectedNumber_));
    titleLabel_->setText(std::to_string(selectedNumber_));
}
