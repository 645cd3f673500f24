/*
 * Builds a dark veil with three pulsing dots and a close button, and shows, fades and removes it.
 * The functions keep no state of their own: build returns the parts, which the caller keeps and
 * hands to startDots and stopDots. Whether the overlay is still wanted is also the caller's
 * knowledge, so fadeOut asks for it through a callback when the fade ends.
 */
#include "app/uifoundation/LoadingOverlay.h"

#include <limits>

#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/Window.h"

namespace loading_overlay {

// The overlay needs its frame beforehand, because the close button is placed from its width.
Parts build(ui::View& overlay, ZelAction close) {
    const double sx = ZelScreenMetrics::scaleX();
    const double sy = ZelScreenMetrics::scaleY();

    overlay.setBackgroundColor(ui::Color::colorWithWhite(0, 0.7));
    overlay.setClipsToBounds(true);
    // Swallows the touches meant for the screen underneath.
    overlay.setUserInteractionEnabled(true);

    Parts parts;
    parts.panel = ui::View::createWithFrame(AdaptiveRectMake(46, 240, 246, 140));
    parts.panel->setClipsToBounds(true);
    parts.panel->setBackgroundColor(std::nullopt);
    overlay.addSubview(parts.panel);

    ui::ImagePtr ball = ui::Image::imageNamed("loading_ball.png");
    // Without the picture the dots get zero size but still exist, so startDots and stopDots can
    // use all three.
    const float d = ball ? static_cast<float>(ball->size().width) : 0.0f;
    const float g = static_cast<float>(20 * sx);
    // Centres three dots and two gaps in the panel. With a panel 246 wide and d = g = 20 the row
    // takes 100, so the dots start at 73, 113 and 153.
    const float x0 = (static_cast<float>(parts.panel->frame().size.width) - (2 * g + 3 * d)) / 2;
    for (int i = 0; i < 3; ++i) {
        auto dot = ui::ImageView::createWithFrame(cg::Rect(x0 + i * (d + g), 0, d, d));
        dot->setImage(ball);
        parts.panel->addSubview(dot);
        parts.dots[static_cast<std::size_t>(i)] = dot;
    }

    // Leaves 32 scaled points free on the right: the button starts 51 from the edge and is 19
    // wide.
    parts.closeButton = UIUtils::imageButtonWithTitle(
        std::nullopt, "loading_close.png", "", std::move(close), ui::ControlEventTouchUpInside,
        cg::Rect(overlay.frame().size.width - 51 * sx, 30 * sy, 19 * sx, 19 * sy));
    overlay.addSubview(parts.closeButton);
    return parts;
}

ca::AnimationPtr opacityAnimation(float from, float to) {
    auto animation = ca::BasicAnimation::animationWithKeyPath("opacity");
    animation->setFromValue(from);
    animation->setToValue(to);
    animation->setDuration(0.3);
    animation->setAutoreverses(true);
    // The repeat count is endless in practice, so the pulse runs until stopDots removes it. With
    // the reverse, one full cycle takes 0.6 s.
    animation->setRepeatCount(std::numeric_limits<float>::max());
    animation->setRemovedOnCompletion(false);
    animation->setFillMode(ca::FillMode::Forwards);
    return animation;
}

// The shared key makes a second start replace the running pulse on each layer instead of adding
// another.
void startDots(const Parts& parts) {
    parts.dots[0]->layer()->addAnimation(opacityAnimation(0, 1), kPulseKey);
    parts.dots[1]->layer()->addAnimation(opacityAnimation(1, 0), kPulseKey);
    parts.dots[2]->layer()->addAnimation(opacityAnimation(0, 1), kPulseKey);
}

void stopDots(const Parts& parts) {
    for (const auto& dot : parts.dots) dot->layer()->removeAllAnimations();
}

void present(const ui::ViewPtr& overlay) {
    // Shown again during a fade: the fade stops here.
    overlay->setAlpha(1);
    ui::WindowPtr window = ui::Application::sharedApplication()->keyWindow();
    // Without a key window the overlay is not attached, though its alpha has been reset.
    if (!window) return;
    window->addSubview(overlay);
    window->bringSubviewToFront(overlay.get());
}

void fadeOut(const ui::ViewPtr& overlay, std::function<bool()> stillShown) {
    // Both blocks hold the overlay weakly, so a running fade does not keep it alive.
    std::weak_ptr<ui::View> weak = overlay;
    ui::View::animateWithDuration(
        0.5,
        [weak] {
            if (auto v = weak.lock()) v->setAlpha(0);
        },
        [weak, stillShown = std::move(stillShown)](bool) {
            auto v = weak.lock();
            // Asked when the fade ends, not when it starts, so an overlay presented meanwhile
            // stays in its window. An empty callback counts as not shown.
            if (!v || (stillShown && stillShown())) return;
            v->removeFromSuperview();
            // Restored after removal, so the overlay does not flash and is opaque for its next
            // use.
            v->setAlpha(1);
        });
}

// A plain switch, not a count: one call with false turns the indicator off however many turned it
// on.
void setNetworkActivity(bool on) { ui::Application::sharedApplication()->setNetworkActivityIndicatorVisible(on); }

}  // namespace loading_overlay
