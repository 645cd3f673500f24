#pragma once
// The image-view category "Notice": a one-time "new" mark on a button, shown
// until the user has used the marked function once and never again, across
// launches. The key is the mark's name; its user default holds "1" once the
// mark has been dismissed.

#include <string_view>

#include "ui/ImageView.h"

namespace Notice {

// The mark, or nullptr when the key was dismissed before. The caller sets the picture.
ui::ImageViewPtr initWithFrame(const cg::Rect& frame, std::string_view tag);
// Stores "1" under the key, writes the defaults at once and hides the mark.
void dissmissWithTag(ui::ImageView& mark, std::string_view tag);

}  // namespace Notice
