#pragma once
// UIFont(WidthLetterEqual): the body text font with digits of one width
// (the number-spacing feature), so that times and counts do not jitter.

#include "ui/Font.h"

namespace WidthLetterEqual {

ui::FontPtr fontWithEqualWidthSize(double size);

}  // namespace WidthLetterEqual
