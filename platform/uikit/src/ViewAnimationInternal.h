#pragma once
// What the views ask of the block animations.

#include <optional>
#include <string_view>

#include "ca/Animation.h"
#include "ca/Layer.h"

namespace ui {
class View;

namespace view_animation_internal {
// The view's answer to its layer's actionForKey: the animation of the
// innermost open view animation, or no action at all.
std::optional<ca::AnimationPtr> actionFor(View& view, ca::Layer& layer, std::string_view key);
}  // namespace view_animation_internal

}  // namespace ui
