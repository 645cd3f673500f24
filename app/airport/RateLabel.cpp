/*
 * Builds a round gauge from a clipped circle, a wave view inside it and a text label on top, and
 * keeps the ring in step with the colour the wave reports.
 */
#include "app/airport/RateLabel.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "ca/Layer.h"

ZEL_DEFINE_CLASS(RateLabel)

void RateLabel::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    // Half the width makes a circle only if the frame is square.
    layer()->setCornerRadius(frame.size.width / 2);
    setClipsToBounds(true);
    layer()->setBorderWidth(0.5);
    centerView_ = WaveView::create();
    centerView_->setClipsToBounds(true);
    centerView_->setDelegate(std::weak_ptr<WaveViewDelegate>(self<RateLabel>()));
    addSubview(centerView_);
    textLabel_ = ui::Label::createWithFrame(bounds());
    textLabel_->setTextAlignment(ui::TextAlignment::Center);
    textLabel_->setLineBreakMode(ui::LineBreakMode::ByCharWrapping);
    textLabel_->setNumberOfLines(0);
    textLabel_->setBackgroundColor(ui::Color::clearColor());
    // Added after the wave, so the text stays above it.
    addSubview(textLabel_);
}

void RateLabel::setCenterColor(const ui::Color& colour) {
    centerColor_ = colour;
    centerView_->setBaseColor(colour);
    // The key is the level 0.6 as a single-precision number, as the wave reads its table.
    centerView_->setWaveColorDic({{double(0.6f), qorinColor::hexColor("#dd5951")}});
    layer()->setBorderColor(colour);
}

void RateLabel::setRingWith(double width) {
    ringWith_ = width;
    const cg::Size size = bounds().size;
    // Insets the disc on all sides: a size of 40 with a ring of 3 gives a disc of 34 with radius
    // 17.
    centerView_->setFrame({width, width, size.width - 2 * width, size.height - 2 * width});
    centerView_->layer()->setCornerRadius(size.width / 2 - width);
}

void RateLabel::setRateWithAnimation(double level, bool animated) {
    centerView_->setRateWithAnimation(level, animated);
}

// Called by the wave as its delegate, so the ring changes along with the disc.
void RateLabel::waveColorChanged(const ui::Color& colour) { layer()->setBorderColor(colour); }
