/*
 * Draws a slider with two knobs and follows the finger on it. A TimeRangeButton turns a touch move
 * into a horizontal distance and passes it to the control, which moves the knob, fits the
 * foreground strip to it and then tells its own delegate. The knob centres are the only record of
 * the chosen hours: setRange writes them and range() computes the hours back from them.
 * initWithFrame must have run before either, since it creates the views they use.
 */
#include "app/widgets/UITimeRangeControl.h"

#include <cmath>

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Image.h"
#include "ui/Touch.h"

ZEL_DEFINE_CLASS(TimeRangeButton)
ZEL_DEFINE_CLASS(UITimeRangeControl)

namespace time_range_detail {

// Scales a length meant for a screen 375 points wide: on a 414 point screen 21 becomes about 23.2.
double S(double v) { return v * ZelScreenMetrics::screenWidth() / 375; }

ui::ImageViewPtr track(const char* image, double W, double H) {
    ui::ImagePtr picture = ui::Image::imageNamed(image);
    // The 5 point caps at left and right keep their shape while the middle stretches.
    if (picture) picture = picture->resizableImageWithCapInsets({0, 5, 0, 5});
    auto v = ui::ImageView::createWithImage(picture);
    v->setFrame({0, 0, W, 3});
    v->setClipsToBounds(true);
    v->layer()->setCornerRadius(1.5);
    v->setCenter({W / 2, H / 2});
    return v;
}

}  // namespace time_range_detail

void TimeRangeButton::initWithFrame(const cg::Rect& frame, std::weak_ptr<TimeRangeButtonDelegate> delegate) {
    ui::View::initWithFrame(frame);
    delegate_ = std::move(delegate);
    const float k = (static_cast<float>(frame.size.width) - static_cast<float>(time_range_detail::S(23))) / 2;
    const double side = time_range_detail::S(21);
    knob_ = ui::ImageView::createWithImage(ui::Image::imageNamed("rangebar_button_white"));
    knob_->setFrame({k, k, side, side});
    knob_->layer()->setBorderWidth(0.5);
    knob_->layer()->setBorderColor(qorinColor::hexColor("#e6e6e6"));
    knob_->setClipsToBounds(true);
    knob_->layer()->setCornerRadius(side / 2);
    addSubview(knob_);
}

void TimeRangeButton::touchesMoved(const ui::TouchSet& touches, const ui::EventPtr& event) {
    if (touches.empty()) return ui::View::touchesMoved(touches, event);
    const ui::TouchPtr& touch = *touches.begin();
    // Both points are taken in the same view's coordinates, so the difference is the finger's own
    // step even though the knob moves along with it.
    const double dx = touch->locationInView(this).x - touch->previousLocationInView(this).x;
    if (auto d = delegate_.lock()) d->buttonWillMove(*this, dx);
}

void UITimeRangeControl::initWithFrame(const cg::Rect& frame, std::weak_ptr<UITimeRangeControlDelegate> delegate) {
    ui::View::initWithFrame(frame);
    delegate_ = std::move(delegate);
    setBackgroundColor(ui::Color::clearColor());
    setClipsToBounds(false);
    const double W = frame.size.width, H = frame.size.height;
    backgroundView_ = time_range_detail::track("rangebar_bg_dark.png", W, H);
    addSubview(backgroundView_);
    forgroundView_ = time_range_detail::track("rangebar_bg.png", W, H);
    addSubview(forgroundView_);
    // The knobs hold the control weakly while it owns them, so there is no ownership cycle.
    auto me = self<UITimeRangeControl>();
    for (auto* knob : {&startButton_, &endButton_}) {
        *knob = TimeRangeButton::createWithFrame({1, 0, kKnobSize, kKnobSize}, me);
        addSubview(*knob);
        (*knob)->setCenter({(*knob)->center().x, H / 2});
    }
}

// A width of 255 gives 10 points per hour. The start knob's hour 0 then lies at 8 and the end
// knob's hour 24 at 247, which is also as far as a drag can take them.
double UITimeRangeControl::step() const { return (bounds().size.width - 15) / 24; }

// The hours are not checked here: the caller keeps the start below the end and the end at 24 or
// less. The delegate is not told of this change.
void UITimeRangeControl::setRange(unsigned a, unsigned b) {
    const double st = step();
    startButton_->setCenter({a * st + 8, startButton_->center().y});
    endButton_->setCenter({b * st + 7, endButton_->center().y});
    cg::Rect f = forgroundView_->frame();
    f.origin.x = startButton_->center().x;
    f.size.width = endButton_->center().x - startButton_->center().x;
    forgroundView_->setFrame(f);
    backgroundView_->setFrame({8, f.origin.y, 24 * st - 1, f.size.height});
}

UITimeRangeControl::Range UITimeRangeControl::range() const {
    const double st = step();
    // At 10 points per hour, setRange(8, 20) puts the centres at 88 and 207, which read as 8.6 and
    // 20 and are cut to 8 and 20. Taking off 2 instead of 8 makes a dragged start knob count as
    // hour 9 from 92 on, 6 points before that hour's mark at 98.
    const double start = std::trunc((startButton_->center().x - 2) / st);
    const double end = std::trunc((endButton_->center().x - 7) / st);
    return {start > 0 ? static_cast<unsigned>(start) : 0u, end > 0 ? static_cast<unsigned>(end) : 0u};
}

void UITimeRangeControl::buttonWillMove(TimeRangeButton& button, double dx) {
    const double p = button.center().x + dx;
    const double W = bounds().size.width;
    cg::Rect f = forgroundView_->frame();
    if (&button == startButton_.get()) {
        // The knobs stay more than 15 points apart. A step past a limit is dropped whole, not
        // shortened, so a fast drag can stop a little before the limit.
        if (p >= 8 && p + 15 < endButton_->center().x) {
            button.setCenter({p, button.center().y});
            // The width loses what the origin gains, so the right edge stays: from origin 88 and
            // width 119, a move to 98 gives 109, and the edge remains at 207.
            const float width =
                static_cast<float>(f.size.width) - (static_cast<float>(p) - static_cast<float>(f.origin.x));
            forgroundView_->setFrame({p, f.origin.y, width, f.size.height});
        }
    } else if (&button == endButton_.get()) {
        if (p - 15 > startButton_->center().x && p <= W - 8) {
            button.setCenter({p, button.center().y});
            const float width =
                static_cast<float>(f.size.width) +
                (static_cast<float>(p) - (static_cast<float>(f.origin.x) + static_cast<float>(f.size.width)));
            forgroundView_->setFrame({f.origin.x, f.origin.y, width, f.size.height});
        }
    }
    // Also runs when the step was dropped, so the delegate may read an unchanged range.
    if (auto d = delegate_.lock()) d->timeRangeControlChanged(*this);
}
