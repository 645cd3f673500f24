#pragma once
// UIAccessibility's label: what a control says it is when its text is part
// of its picture (a start button over a drawn page, a back arrow). Screen
// readers and the drive scripts find the control by it.

#include <optional>
#include <string>

#include "ui/View.h"

namespace ui {

// Kept beside the view, not in it, and forgotten with the view.
void setAccessibilityLabel(View& view, std::optional<std::string> label);
std::optional<std::string> accessibilityLabel(const View& view);

}  // namespace ui
