#pragma once
// A picture torn in two along a zig-zag line down its middle.

#include <vector>

#include "ui/Image.h"

namespace SplitImageIntoTwoParts {

// The left and the right part, each the image's size at the main screen's
// scale and transparent beyond the tear; empty for nullptr.
std::vector<ui::ImagePtr> splitImageIntoTwoParts(const ui::ImagePtr& image);

}  // namespace SplitImageIntoTwoParts
