#pragma once
// Snapshots of views (the blur overlay blurs one).

#include "cg/Geometry.h"
#include "ui/Image.h"
#include "ui/View.h"

namespace ZelScreenshot {

// The view's bounds drawn at scale 1, through JPEG at quality 0.75 (so
// without alpha).
ui::ImagePtr zelScreenshot(const ui::View& view);
// The part of the view in rect (its origin truncated), at scale 1.
ui::ImagePtr screenImage(const ui::View& view, const cg::Rect& rect);

}  // namespace ZelScreenshot
