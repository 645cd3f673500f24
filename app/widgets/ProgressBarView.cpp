#include "app/widgets/ProgressBarView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui/BezierPath.h"
#include "ui/GraphicsContext.h"

ZEL_DEFINE_CLASS(ProgressBarView)

void ProgressBarView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    delegate_.reset();
}

void ProgressBarView::setWrapperColor(const ui::Color& color) {
    wrapperColor_ = color;
    setNeedsDisplay();
}

void ProgressBarView::setWrapperArcWidth(double width) {
    wrapperArcWidth_ = width;
    setNeedsDisplay();
}

const ca::ShapeLayerPtr& ProgressBarView::shapeLayer() {
    if (!shapeLayer_) {
        shapeLayer_ = ca::ShapeLayer::create();
        shapeLayer_->setLineWidth(progressBarArcWidth_);
        shapeLayer_->setFillColor(std::nullopt);
        shapeLayer_->setLineJoin(cg::LineJoin::Bevel);
        shapeLayer_->setSpeed(1);
        layer()->addSublayer(shapeLayer_);
    }
    shapeLayer_->setStrokeColor(progressBarColor_);
    shapeLayer_->setShadowOpacity(progressBarShadowOpacity_);
    return shapeLayer_;
}

void ProgressBarView::run(double progress) {
    const auto& ring = shapeLayer();
    if (ring->speed() == 0) {
        ring->setSpeed(1);
        return;
    }
    currentProgress_ = progress > 1 ? 1 : (progress <= 0 ? 0 : progress);
    setNeedsLayout();
}

void ProgressBarView::pause() { shapeLayer()->setSpeed(0); }

void ProgressBarView::reset() { currentProgress_ = 0; }

void ProgressBarView::layoutSubviews() {
    ui::View::layoutSubviews();
    currentProgress_ += kLayoutStep;

    const cg::Rect b = bounds();
    const cg::Point centre{b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2};
    const double radius = std::min(b.size.width / 2, b.size.height / 2) - progressBarArcWidth_ / 2;
    constexpr double kTop = -std::numbers::pi / 2;
    const auto arc = ui::BezierPath::bezierPathWithArcCenter(centre, radius, kTop,
                                                             2 * std::numbers::pi * currentProgress_ + kTop, true);
    const auto& ring = shapeLayer();
    ring->setPath(arc.CGPath());

    if (currentProgress_ != lastProgress_) {
        auto grow = ca::BasicAnimation::animationWithKeyPath("strokeEnd");
        grow->setFromValue(lastProgress_ / currentProgress_);
        grow->setToValue(1.0);
        grow->setDuration(duration_);
        grow->setTimingFunction(ca::MediaTimingFunction::functionWithName(ca::TimingFunctionName::Linear));
        grow->setDelegate(delegate_);
        ring->addAnimation(grow, kAnimationKey);
    }
    lastProgress_ = currentProgress_;
}

void ProgressBarView::drawRect(const cg::Rect&) {
    cg::Context* ctx = ui::GraphicsGetCurrentContext();
    if (!ctx) return;
    const cg::Rect b = bounds();
    const double diameter = std::min(b.size.width, b.size.height) - (wrapperArcWidth_ + 0.5);
    if (diameter <= 0) return;
    const cg::Rect circle{b.origin.x + (b.size.width - diameter) / 2, b.origin.y + (b.size.height - diameter) / 2,
                          diameter, diameter};
    ctx->setStrokeColor(wrapperColor_);
    ctx->setLineWidth(wrapperArcWidth_);
    ctx->strokeEllipseInRect(circle);
}
