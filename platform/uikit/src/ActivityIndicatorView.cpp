/*
 * Draws a ring of fading spokes into a sublayer and turns that layer in steps, so the animation
 * itself needs no redrawing. Style and colour changes ask for a redraw, while starting and
 * stopping add or remove the rotation and switch visibility. The animating_ flag records what the
 * caller wants, apart from what the layer is doing, so the rotation can be restored when the view
 * changes windows.
 */
#include "ui/ActivityIndicatorView.h"

#include <cmath>
#include <numbers>

#include "ca/Animation.h"
#include "ca/Transaction.h"
#include "ui/GraphicsContext.h"

namespace ui {

ZEL_DEFINE_CLASS_NAMED(ActivityIndicatorView, "UIActivityIndicatorView")

namespace activity_detail {

constexpr int kSpokes = 12;
constexpr double kTurnDuration = 1;

// Twelve rounded spokes, brightest last (clockwise), so that turning the
// layer clockwise in steps moves the bright head forward.
void drawSpokes(cg::Context& ctx, const cg::Rect& b, const Color& color, bool large) {
    const double side = std::min(b.size.width, b.size.height);
    const cg::Point c{b.midX(), b.midY()};
    const double inner = side * (large ? 0.24 : 0.22);
    const double outer = side * 0.48;
    const double width = large ? 3.5 : 2;
    ctx.setLineWidth(width);
    ctx.setLineCap(cg::LineCap::Round);
    for (int i = 0; i < kSpokes; ++i) {
        // Starts at twelve o'clock and goes on in steps of 30 degrees: i = 3 points right and i =
        // 6 points down.
        const double angle = -std::numbers::pi / 2 + i * 2 * std::numbers::pi / kSpokes;
        const double dx = std::cos(angle), dy = std::sin(angle);
        // Runs from 0.2 at i = 0 to 1 at i = 11, and is then multiplied by the colour's own alpha
        // so that a translucent colour stays translucent.
        const double alpha = 0.2 + 0.8 * i / double(kSpokes - 1);
        ctx.setStrokeColor(color.colorWithAlphaComponent(color.alpha() * alpha));
        // Round caps add half the line width at each end, so the line is shortened by that much to
        // stay between inner and outer.
        const double r0 = inner + width / 2, r1 = outer - width / 2;
        ctx.strokeLineSegments({{c.x + dx * r0, c.y + dy * r0}, {c.x + dx * r1, c.y + dy * r1}});
    }
}

}  // namespace activity_detail

void ActivityIndicatorView::initWithFrame(const cg::Rect& frame) {
    Super::initWithFrame(frame);
    setOpaque(false);
    setUserInteractionEnabled(false);
    spokes_ = ca::Layer::create();
    spokes_->setContentsScale(mainScreenScale());
    spokes_->setNeedsDisplayOnBoundsChange(true);
    // The view holds the layer and the layer holds this callback, so a strong capture would keep
    // the view alive for good.
    std::weak_ptr<ActivityIndicatorView> weak = self<ActivityIndicatorView>();
    spokes_->setDrawingDelegate([weak](ca::Layer& layer, cg::Context& ctx) {
        if (auto v = weak.lock())
            activity_detail::drawSpokes(ctx, layer.bounds(), v->color(),
                                        v->style_ == ActivityIndicatorViewStyle::WhiteLarge);
    });
    layer()->addSublayer(spokes_);
    // Nothing spins yet, so the view begins as if it had just been stopped.
    setHidden(hidesWhenStopped_);
    setNeedsLayout();
}

void ActivityIndicatorView::setActivityIndicatorViewStyle(ActivityIndicatorViewStyle style) {
    style_ = style;
    setNeedsLayout();
    spokes_->setNeedsDisplay();
}

Color ActivityIndicatorView::color() const {
    if (color_) return *color_;
    return style_ == ActivityIndicatorViewStyle::Gray ? Color::grayColor() : Color::whiteColor();
}

void ActivityIndicatorView::setColor(std::optional<Color> color) {
    color_ = std::move(color);
    spokes_->setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool on) {
    hidesWhenStopped_ = on;
    // A spinning view stays visible whatever the flag says; stopAnimating applies it later.
    if (!animating_) setHidden(on);
}

void ActivityIndicatorView::addSpin() {
    // A spin already running is left alone, since adding it again would restart it from angle
    // zero.
    if (spokes_->animationForKey(kSpinAnimationKey)) return;
    auto spin = ca::KeyframeAnimation::animationWithKeyPath("transform.rotation.z");
    std::vector<ca::AnimationValue> values;
    for (int i = 0; i <= activity_detail::kSpokes; ++i)
        values.emplace_back(i * 2 * std::numbers::pi / activity_detail::kSpokes);
    spin->setValues(std::move(values));
    // Jumps by whole spokes, so the spokes seem to stand still while the bright head moves on;
    // smooth interpolation would show the ring itself turning.
    spin->setCalculationMode(ca::CalculationMode::Discrete);
    spin->setDuration(activity_detail::kTurnDuration);
    spin->setRepeatCount(ca::kRepeatForever);
    spin->setRemovedOnCompletion(false);
    spokes_->addAnimation(spin, kSpinAnimationKey);
}

void ActivityIndicatorView::startAnimating() {
    if (animating_) return;
    animating_ = true;
    setHidden(false);
    addSpin();
}

void ActivityIndicatorView::stopAnimating() {
    if (!animating_) return;
    animating_ = false;
    spokes_->removeAnimationForKey(kSpinAnimationKey);
    if (hidesWhenStopped_) setHidden(true);
}

cg::Size ActivityIndicatorView::sizeThatFits(cg::Size) const {
    const double s = sideFor(style_);
    return {s, s};
}

void ActivityIndicatorView::layoutSubviews() {
    Super::layoutSubviews();
    const double s = sideFor(style_);
    const cg::Rect b = bounds();
    ca::Transaction::begin();
    // Without this the layer would animate its new bounds and position implicitly, and the spinner
    // would slide into place.
    ca::Transaction::setDisableActions(true);
    spokes_->setBounds(cg::Rect(0, 0, s, s));
    spokes_->setPosition({b.midX(), b.midY()});
    ca::Transaction::commit();
}

void ActivityIndicatorView::didMoveToWindow() {
    Super::didMoveToWindow();
    // Puts the rotation back if the layer no longer has it; if it does, addSpin changes nothing.
    if (animating_) addSpin();
}

}  // namespace ui
