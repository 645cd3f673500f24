/*
 * Keeps a repeating timer alive while the button is highlighted, selected or kept on. The state
 * setters go through configureToSelected to createTimer, which starts or drops pressingTimer_, and
 * each tick reaches the delegate through buttonTouched.
 */
#include "app/widgets/CountButton.h"

ZEL_DEFINE_CLASS(CountButton)

CountButton::~CountButton() {
    if (pressingTimer_) pressingTimer_->invalidate();
}

void CountButton::initWithFrame(const cg::Rect& frame) {
    ui::Button::initWithFrame(frame);
    animationButtonDuration_ = 0.2f;
    fillTimerSpeed_ = 4.0f;
    fillPercent_ = 0.01f;
}

void CountButton::setHighlighted(bool highlighted) {
    ui::Button::setHighlighted(highlighted);
    configureToSelected(highlighted);
}

void CountButton::setSelected(bool selected) {
    ui::Button::setSelected(selected);
    configureToSelected(selected);
}

void CountButton::keepHighLighted(bool keep) {
    ui::Button::setSelected(keep);
    // Stored before configureToSelected, which ORs it in: with the old true still in place, keep =
    // false would leave the timer running.
    keepHighlighted_ = keep;
    configureToSelected(keep);
}

void CountButton::configureToSelected(bool selected) { createTimer(keepHighlighted_ || selected); }

void CountButton::createTimer(bool start) {
    if (start) {
        if (pressingTimer_) return;
        // Weak: a button that leaves its tree must not be kept by its timer.
        std::weak_ptr<CountButton> weak = self<CountButton>();
        // The interval is read once, here: 4 / (1 / 0.01) = 0.04 s by default. A later change of
        // speed or percent counts from the next start.
        pressingTimer_ = ns::Timer::scheduledTimerWithTimeInterval(repeatInterval(), true, [weak](ns::Timer&) {
            if (auto button = weak.lock()) button->buttonTouched();
        });
    } else if (pressingTimer_) {
        pressingTimer_->invalidate();
        pressingTimer_ = nullptr;
    }
}

void CountButton::buttonTouched() {
    if (auto d = delegate()) d->valueChanged(self<CountButton>());
}

void CountButton::didMoveToWindow() {
    ui::Button::didMoveToWindow();
    if (!window()) createTimer(false);
}
