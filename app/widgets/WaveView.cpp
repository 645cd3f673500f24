#include "app/widgets/WaveView.h"

#include <cmath>
#include <numbers>

#include "app/uifoundation/UIColor+qorinColor.h"
#include "ns/Timer.h"
#include "ui/GraphicsContext.h"

ZEL_DEFINE_CLASS(WaveView)

WaveView::~WaveView() { stopTimer(); }

void WaveView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    round();
}

void WaveView::setFrame(const cg::Rect& frame) {
    ui::View::setFrame(frame);
    round();
}

void WaveView::round() {
    layer()->setCornerRadius(frame().size.width / 2);
    setClipsToBounds(true);
}

void WaveView::setRateWithAnimation(double level, bool animated) {
    rate_ = level;
    a_ = 1.5;
    b_ = 0;
    jia_ = false;
    if (animated) {
        currentRate_ = 0;
        currentLinePointY_ = frame().size.height;
        stopTimer();
        startTimer();
    } else {
        currentLinePointY_ = (1 - level) * frame().size.height;
        currentRate_ = level;
        if (auto c = getWaveColor()) setBackgroundColor(*c);
        setNeedsDisplay();
    }
}

void WaveView::startTimer() {
    std::weak_ptr<WaveView> weak = self<WaveView>();
    timer_ = ns::Timer::scheduledTimerWithTimeInterval(0.02, true, [weak](ns::Timer&) {
        if (auto s = weak.lock()) s->animateWave();
    });
}

void WaveView::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void WaveView::willMoveToWindow(ui::Window* newWindow) {
    ui::View::willMoveToWindow(newWindow);
    if (!newWindow && timer_) {
        resumeInWindow_ = true;
        stopTimer();
    }
}

void WaveView::didMoveToWindow() {
    ui::View::didMoveToWindow();
    if (window() && resumeInWindow_) {
        resumeInWindow_ = false;
        startTimer();
    }
}

void WaveView::animateWave() {
    a_ += jia_ ? 0.01 : -0.01;
    if (a_ <= 1.0) jia_ = true;
    if (a_ >= 1.5) jia_ = false;
    b_ += 0.1;
    setNeedsDisplay();
}

std::optional<ui::Color> WaveView::getWaveColor() const {
    if (waveColorDic_.empty()) return std::nullopt;
    std::optional<ui::Color> before = baseColor_;
    for (const auto& [threshold, colour] : waveColorDic_) {
        if (threshold > currentRate_) return before;
        before = colour;
    }
    return before;
}

void WaveView::drawRect(const cg::Rect&) {
    if (rate_ < 0) return;
    currentRate_ = currentRate_ < rate_ ? currentRate_ + 0.005 : rate_;
    const auto colour = getWaveColor();
    if (colour && backgroundColor() != colour)
        if (auto d = delegate()) d->waveColorChanged(*colour);
    cg::Context* ctx = ui::GraphicsGetCurrentContext();
    if (ctx) {
        const double w = bounds().size.width, h = bounds().size.height, y0 = currentLinePointY_;
        ctx->setFillColor(qorinColor::hexColor("#ffffff", 0.3f));
        ctx->setLineWidth(1);
        ctx->beginPath();
        ctx->moveToPoint(0, y0);
        // A wavelength of 90 points, 5 to 7.5 points high.
        for (double x = 0; x <= w; x += 1)
            ctx->addLineToPoint(x, y0 + 5 * a_ * std::sin(x * std::numbers::pi / 45 + 4 * b_ / std::numbers::pi));
        ctx->addLineToPoint(w, h);
        ctx->addLineToPoint(0, h);
        ctx->addLineToPoint(0, y0);
        ctx->closePath();
        ctx->fillPath();
    }
    if (colour) setBackgroundColor(*colour);
    currentLinePointY_ = (1 - currentRate_) * frame().size.height;
}
