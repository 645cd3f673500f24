#pragma once
// The label category "Scroll": a one-line marquee for a text wider than the
// room it has.

#include "ui/Label.h"

namespace Scroll {

// When the text is wider than maxWidth: the label moves maxWidth to the
// right, takes the text's width and runs its text right to left every
// 10 seconds, for ever. Otherwise nothing.
void startScrollWithMaxWidth(ui::Label& label, float maxWidth);
// Removes the marquee (the label stays where it was moved).
void stopScroll(ui::Label& label);

}  // namespace Scroll
