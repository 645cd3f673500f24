/*
 * Derives the font in steps from the preferred body font, giving nullptr as soon as one step
 * yields none.
 */
#include "app/uifoundation/UIFont+WidthLetterEqual.h"

namespace WidthLetterEqual {

ui::FontPtr fontWithEqualWidthSize(double size) {
    auto body = ui::Font::preferredBodyFont();
    if (!body) return nullptr;
    auto mono = body->fontWithMonospacedDigits();
    return mono ? mono->fontWithSize(size) : nullptr;
}

}  // namespace WidthLetterEqual
