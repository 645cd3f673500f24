/*
 * Shows an on/off control made of two layers, a track and a round thumb, and flips it when a touch
 * ends inside. State changes funnel into one layer update that derives position, colours and
 * opacity from the current state. The size is fixed, whatever frame or bounds are asked for.
 */
#include "ui/Switch.h"

#include "ca/Transaction.h"

namespace ui {

ZEL_DEFINE_CLASS_NAMED(Switch, "UISwitch", [](auto& c) {
    c.property("on", &Switch::isOn, static_cast<void (Switch::*)(bool)>(&Switch::setOn));
})

namespace switch_detail {
constexpr double kInset = 2;
constexpr double kBorder = 1.5;
constexpr double kThumb = Switch::kHeight - 2 * kInset;
constexpr double kAnimationDuration = 0.25;

// Keeps the origin and overrides the size.
inline cg::Rect fixedSize(cg::Rect r) {
    r.size = {Switch::kWidth, Switch::kHeight};
    return r;
}
}  // namespace switch_detail

void Switch::initWithFrame(const cg::Rect& frame) {
    Super::initWithFrame(switch_detail::fixedSize(frame));
    setOpaque(false);
    track_ = ca::Layer::create();
    thumb_ = ca::Layer::create();
    ca::Transaction::begin();
    // Stops the layers from animating into their initial look.
    ca::Transaction::setDisableActions(true);
    track_->setCornerRadius(kHeight / 2);
    track_->setBorderWidth(switch_detail::kBorder);
    thumb_->setCornerRadius(switch_detail::kThumb / 2);
    thumb_->setShadowColor(Color::blackColor());
    thumb_->setShadowOpacity(0.25);
    thumb_->setShadowRadius(1.5);
    thumb_->setShadowOffset({0, 2});
    thumb_->setBorderWidth(0.5);
    thumb_->setBorderColor(Color::colorWithWhite(0, 0.06));
    layer()->addSublayer(track_);
    layer()->addSublayer(thumb_);
    ca::Transaction::commit();
    updateLayers(false);
}

void Switch::setFrame(const cg::Rect& frame) { Super::setFrame(switch_detail::fixedSize(frame)); }

void Switch::setBounds(const cg::Rect& bounds) { Super::setBounds(switch_detail::fixedSize(bounds)); }

// Sends no event, so code can set the state without triggering its own handlers;
// endTrackingWithTouch sends it for user changes.
void Switch::setOn(bool on, bool animated) {
    if (on_ == on) return;
    on_ = on;
    updateLayers(animated);
}

Color Switch::onTintColor() const {
    return onTint_ ? *onTint_ : Color::colorWithRed(76 / 255.0, 217 / 255.0, 100 / 255.0);
}

void Switch::setOnTintColor(std::optional<Color> color) {
    onTint_ = std::move(color);
    updateLayers(false);
}

Color Switch::thumbTintColor() const { return thumbTint_ ? *thumbTint_ : Color::whiteColor(); }

void Switch::setThumbTintColor(std::optional<Color> color) {
    thumbTint_ = std::move(color);
    updateLayers(false);
}

// Uses only a tint set on this switch itself; otherwise the outline is light grey.
Color Switch::offOutlineColor() const {
    if (const auto& t = explicitTintColor()) return *t;
    return Color::colorWithRed(229 / 255.0, 229 / 255.0, 234 / 255.0);
}

cg::Size Switch::sizeThatFits(cg::Size) const { return {kWidth, kHeight}; }

void Switch::layoutSubviews() {
    Super::layoutSubviews();
    updateLayers(false);
}

void Switch::tintColorDidChange() {
    Super::tintColorDidChange();
    updateLayers(false);
}

void Switch::controlStateDidChange() {
    Super::controlStateDidChange();
    updateLayers(false);
}

void Switch::updateLayers(bool animated) {
    // Nothing to update until initWithFrame has created the layers; a state set earlier is picked
    // up by its closing call.
    if (!track_) return;
    ca::Transaction::begin();
    // Layer changes animate implicitly unless disabled, so only an animated toggle lets the thumb
    // slide and the colours fade.
    ca::Transaction::setDisableActions(!animated);
    if (animated) ca::Transaction::setAnimationDuration(switch_detail::kAnimationDuration);
    const cg::Rect b = bounds();
    track_->setFrame(b);
    const Color fill = on_ ? onTintColor() : Color::whiteColor();
    track_->setBackgroundColor(fill);
    track_->setBorderColor(on_ ? onTintColor() : offOutlineColor());
    // Leaves the same gap at either end: with a width of 50 and a thumb of 26, x is 22 when on and
    // 2 when off.
    const double x = on_ ? b.size.width - switch_detail::kInset - switch_detail::kThumb : switch_detail::kInset;
    thumb_->setFrame(cg::Rect(x, switch_detail::kInset, switch_detail::kThumb, switch_detail::kThumb));
    thumb_->setBackgroundColor(thumbTintColor());
    const double opacity = isEnabled() ? 1 : 0.5;
    track_->setOpacity(opacity);
    thumb_->setOpacity(opacity);
    ca::Transaction::commit();
}

void Switch::endTrackingWithTouch(const TouchPtr& touch, const EventPtr& event) {
    Super::endTrackingWithTouch(touch, event);
    // Letting go outside leaves the switch as it was. Inside, the state flips before the event is
    // sent, so handlers read the new value.
    if (!isTouchInside()) return;
    setOn(!on_, true);
    sendActionsForControlEvents(ControlEventValueChanged, event);
}

}  // namespace ui
