#include "app/widgets/CircularProgressView.h"

#include <algorithm>
#include <numbers>

#include "ui/GraphicsContext.h"

ZEL_DEFINE_CLASS(CircularProgressView)

void CircularProgressView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(ui::Color::clearColor());
    setOpaque(false);
}

void CircularProgressView::setProgress(float progress) {
    progress_ = progress;
    setNeedsDisplay();
}

void CircularProgressView::drawRect(const cg::Rect&) {
    cg::Context* ctx = ui::GraphicsGetCurrentContext();
    if (!ctx) return;
    const cg::Rect b = bounds();
    const double cx = b.origin.x + b.size.width / 2;
    const double cy = b.origin.y + b.size.height / 2;
    const double r = std::min(b.size.width, b.size.height) / 2;
    constexpr double kTop = 3 * std::numbers::pi / 2;
    // Increasing angles turn clockwise in the view's top-left coordinates,
    // which is Core Graphics' counter-clockwise.
    constexpr bool kScreenClockwise = false;

    // The track is the whole disc.
    ctx->setFillColor(trackTintColor_);
    ctx->fillEllipseInRect({cx - r, cy - r, 2 * r, 2 * r});

    // 359.9 degrees at most, so a full ring keeps a hair gap at the top.
    const double end = (progress_ * 359.9 - 90) * 0.0174532925;
    ctx->setFillColor(progressTintColor_);
    ctx->beginPath();
    ctx->moveToPoint(cx, cy);
    ctx->addArc(cx, cy, r, kTop, end, kScreenClockwise);
    ctx->closePath();
    ctx->fillPath();

    ctx->saveGState();
    ctx->setBlendMode(cg::BlendMode::Clear);
    ctx->fillEllipseInRect({cx - 0.6 * r, cy - 0.6 * r, 1.2 * r, 1.2 * r});
    ctx->restoreGState();
}
