#pragma once
// The parts LoadingView and WaitingView share: the veil with its panel of
// three pulsing dots and the close button in the top right corner, and the
// show and hide steps both overlays take. Main thread only.

#include <array>
#include <functional>

#include "app/uifoundation/ZelAction.h"
#include "ca/Animation.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/View.h"

namespace loading_overlay {

struct Parts {
    ui::ViewPtr panel;
    std::array<ui::ImageViewPtr, 3> dots;  // left, middle, right
    ui::ButtonPtr closeButton;
};

// Lays the veil out on overlay (whose frame is the screen's bounds) and
// hooks close to the close button.
Parts build(ui::View& overlay, ZelAction close);

// The pulse of one dot: opacity from -> to, 0.3 s, auto-reversing, for ever.
ca::AnimationPtr opacityAnimation(float from, float to);

// The key of a dot's pulse on its layer.
inline constexpr const char* kPulseKey = "opacity";

// Starts the dots (outer ones 0 -> 1, the middle one 1 -> 0).
void startDots(const Parts& parts);
void stopDots(const Parts& parts);

// Puts the overlay on the key window, in front, fully opaque.
void present(const ui::ViewPtr& overlay);

// Fades the overlay out over 0.5 s; when the fade ends it leaves its window
// unless stillShown() says it was shown again meanwhile.
void fadeOut(const ui::ViewPtr& overlay, std::function<bool()> stillShown);

void setNetworkActivity(bool on);

}  // namespace loading_overlay
