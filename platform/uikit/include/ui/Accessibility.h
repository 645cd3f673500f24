#pragma once
// UIAccessibility's label: what a control says it is when its text is part
// of its picture (a start button over a drawn page, a back arrow). Screen
// readers and the drive scripts find the control by it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/View.h"

namespace ui {

// Kept beside the view, not in it, and forgotten with the view.
void setAccessibilityLabel(View& view, std::optional<std::string> label);
std::optional<std::string> accessibilityLabel(const View& view);

// A part of a view that is a control of its own without a view of its own
// (an item a bar draws itself): its label and its frame in the view's bounds.
struct AccessibilityElement {
    std::string label;
    cg::Rect frame;
};
// The view's parts, asked for each time (they follow its layout); kept and
// forgotten as the label is. An empty function removes them.
void setAccessibilityElements(View& view, std::function<std::vector<AccessibilityElement>()> elements);
std::vector<AccessibilityElement> accessibilityElements(const View& view);

}  // namespace ui
