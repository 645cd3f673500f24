#pragma once
// The bet amount control: one whole number inside a range, the minutes of a
// delay prediction (minutes mode, 0) or the beans of a stake (beans mode,
// any other value). The number sits large in the middle with its unit below,
// a minus and a plus button beside it (they repeat while held) and a slider
// under them with the two ends of the range. It reports nothing: the owner
// reads selectedNumber. Main thread.
//
// The range comes from a PredictInitModel: minTime..maxTime, or minPeas up
// to the smaller of maxPeas and the balance. The minutes are bounded to
// +-kMinutesBound, a range whose upper end lies below its lower one
// collapses onto the lower end with both buttons unavailable, and filling
// the content brings the value into the range and puts the thumb on it.

#include <memory>

#include "app/games/PredictModels.h"
#include "app/widgets/CountButton.h"
#include "ui/Label.h"
#include "ui/Slider.h"
#include "ui/View.h"

// A slider with a 6-point track across its whole width.
class BettingCustomSlider : public ui::Slider {
    ZEL_VIEW(BettingCustomSlider, ui::Slider)
public:
    cg::Rect trackRectForBounds(const cg::Rect& bounds) const override;
};
using BettingCustomSliderPtr = std::shared_ptr<BettingCustomSlider>;

class BetControlView : public ui::View, public CountButtonDelegate {
    ZEL_VIEW(BetControlView, ui::View)
public:
    enum Mode : unsigned long long { kMinutes = 0, kBeans = 1 };
    // A day either way: the widest prediction offered, whatever the server says.
    static constexpr int kMinutesBound = 1440;

    void initWithFrame(const cg::Rect& frame) override;

    int selectedNumber() const { return selectedNumber_; }
    // Does not redraw.
    void setSelectedNumber(int n) { selectedNumber_ = n; }
    int userBeasNumber() const { return userBeasNumber_; }
    unsigned long long type() const { return type_; }

    // Mode, labels, range, repeat timing and button states; the value is
    // brought into the range.
    void setContentForBetControlView(unsigned long long mode, const PredictInitModelPtr& model);

    void minusTouch();
    void addTouch();
    void valueChanged(const std::shared_ptr<CountButton>& button) override;
    void changedValueForSlider();
    void subTitleChangeAccordingTime();

    bool minusAvailable() const { return minusAvailable_; }
    bool addAvailable() const { return addAvailable_; }

    const CountButtonPtr& minusButton() const { return minusButton_; }
    const CountButtonPtr& addButton() const { return addButton_; }
    const ui::LabelPtr& titleLabel() const { return titleLabel_; }
    const ui::LabelPtr& subTitleLabel() const { return subTitleLabel_; }
    const BettingCustomSliderPtr& slider() const { return slider_; }
    const ui::LabelPtr& sliderLeft() const { return sliderLeft_; }
    const ui::LabelPtr& sliderRight() const { return sliderRight_; }
    const ui::LabelPtr& sliderLeftUp() const { return sliderLeftUp_; }
    const ui::LabelPtr& sliderRightUp() const { return sliderRightUp_; }

private:
    int minimum() const;
    int maximum() const;
    int step() const { return type_ == kMinutes ? 1 : 10; }
    void setMinusAvailable(bool on);
    void setAddAvailable(bool on);

    int selectedNumber_ = 0;
    // The slider's bounds, kept whole (a float loses beans past 2^24).
    int low_ = 0, high_ = 0;
    int userBeasNumber_ = 0;
    unsigned long long type_ = kMinutes;
    bool minusAvailable_ = true, addAvailable_ = true;
    CountButtonPtr minusButton_, addButton_;
    ui::LabelPtr titleLabel_, subTitleLabel_;
    BettingCustomSliderPtr slider_;
    ui::LabelPtr sliderLeft_, sliderRight_, sliderLeftUp_, sliderRightUp_;
};
using BetControlViewPtr = std::shared_ptr<BetControlView>;
