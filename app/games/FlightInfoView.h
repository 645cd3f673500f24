#pragma once
// The flight header of the game screens: airline icon, airline and flight
// number, the date, and one line of time: a countdown to take-off on the day
// of departure (else whole days), the delay counting up, or the actual
// take-off time. Under it an optional strip "投注其他行程". The games home
// redraws it with updateView, the prediction header with updateViewWithTime
// (which adds the planned departure line). Sizes on the 375-point design.
// Main thread.

#include <memory>

#include "app/games/GameModels.h"
#include "app/widgets/TimerLabel.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

class FlightInfoView : public ui::View {
    ZEL_VIEW(FlightInfoView, ui::View)
public:
    static constexpr double kDayMs = 86400000.0;

    void initWithFrame(const cg::Rect& frame) override;

    void updateView(const FlightInfoModelPtr& model);
    void updateViewWithTime(const FlightInfoModelPtr& model);

    const ui::ImageViewPtr& airIconImage() const { return airIconImage_; }
    const ui::LabelPtr& airlineLabel() const { return airlineLabel_; }
    const ui::LabelPtr& flightdateLabel() const { return flightdateLabel_; }
    const ui::LabelPtr& stdTimeLabel() const { return stdTimeLabel_; }
    const ui::LabelPtr& stdValue() const { return stdValue_; }
    const ui::LabelPtr& depTimeLabel() const { return depTimeLabel_; }
    const ui::LabelPtr& timeLabel() const { return timeLabel_; }
    const TimerLabelPtr& timeCountLabel() const { return timeCountLabel_; }
    const ui::ImageViewPtr& flightArrowImage() const { return flightArrowImage_; }
    const ui::ViewPtr& lineView() const { return lineView_; }
    const ui::ViewPtr& tipView() const { return tipView_; }
    const ui::LabelPtr& tipLabel() const { return tipLabel_; }
    const ui::ButtonPtr& submmitButton() const { return submmitButton_; }
    const ui::ButtonPtr& flightButton() const { return flightButton_; }
    bool isCountDown() const { return isCountDown_; }
    bool isCountUp() const { return isCountUp_; }

private:
    enum class Form { Home, Prediction };
    void update(const FlightInfoModelPtr& model, Form form);
    void fillFlightRow(const FlightInfoModel& model);
    void placeTimeRow(double y);
    // The value becomes a still text: a running count stops first, so that it
    // does not write over it.
    void showStatic(const std::string& text);
    void countDown(long long seconds);
    void delayRule(long long delayMs);
    void setValueColour(bool delayed);

    ui::ViewPtr content_;
    ui::ImageViewPtr airIconImage_, flightArrowImage_;
    ui::LabelPtr airlineLabel_, flightdateLabel_, stdTimeLabel_, stdValue_, depTimeLabel_, timeLabel_, tipLabel_;
    TimerLabelPtr timeCountLabel_;
    ui::ViewPtr lineView_, tipView_;
    ui::ButtonPtr submmitButton_, flightButton_;
    bool isCountDown_ = false, isCountUp_ = false;
};
using FlightInfoViewPtr = std::shared_ptr<FlightInfoView>;
