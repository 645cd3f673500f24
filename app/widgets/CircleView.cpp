/*
 * Fills the remaining sector of a circle and moves an arrow image along its rim. setProgress
 * passes its value to updateCircleRate, which stores it in rate_, places the arrow and asks for a
 * redraw; drawRect derives the same angle from rate_, so arrow and sector edge agree.
 */
#include "app/widgets/CircleView.h"

#include <cmath>
#include <numbers>

#include "ui/GraphicsContext.h"

ZEL_DEFINE_CLASS(CircleView)

std::shared_ptr<CircleView> CircleView::createWithFrame(const cg::Rect& frame, const ui::Color& trackColor) {
    auto v = ui::View::createWithFrame<CircleView>(frame);
    v->trackColor_ = trackColor;
    v->setBackgroundColor(ui::Color::clearColor());
    v->setOpaque(false);
    v->arrow_ = ui::ImageView::createWithFrame(cg::Rect(frame.size.width / 2 - 8, 0, 16, 16));
    v->arrow_->setImage(ui::Image::imageNamed("circle_arrow.png"));
    v->addSubview(v->arrow_);
    return v;
}

void CircleView::setProgress(float progress) {
    progress_ = progress;
    updateCircleRate(progress);
}

void CircleView::updateCircleRate(double fraction) {
    rate_ = fraction;
    const double w = bounds().size.width, h = bounds().size.height;
    // Angle 0 points right, hence the quarter turn back: 0.25 gives theta 0, three o'clock. The
    // radius stops 8 short of the edge, half the arrow's size, to keep the arrow inside.
    const double theta = fraction * 2 * std::numbers::pi - std::numbers::pi / 2, r = w / 2 - 8;
    arrow_->setCenter({w / 2 + r * std::cos(theta), h / 2 + r * std::sin(theta)});
    arrow_->setTransform(cg::AffineTransform::makeRotation(theta + std::numbers::pi / 2));
    setNeedsDisplay();
}

void CircleView::drawRect(const cg::Rect&) {
    cg::Context* ctx = ui::GraphicsGetCurrentContext();
    if (!ctx) return;
    const double w = bounds().size.width, h = bounds().size.height;
    // At rate 0 the arc runs from -π/2 to 3π/2, the whole disc; at 1 both ends meet and nothing is
    // filled.
    const double theta = rate_ * 2 * std::numbers::pi - std::numbers::pi / 2;
    ctx->setFillColor(trackColor_);
    ctx->beginPath();
    ctx->moveToPoint(w / 2, h / 2);
    // Growing angles turn clockwise on screen in the view's top-left coordinates.
    ctx->addArc(w / 2, h / 2, w / 2, theta, 3 * std::numbers::pi / 2, false);
    ctx->closePath();
    ctx->fillPath();
}
