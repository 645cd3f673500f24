#pragma once
// What the text field and the text view share: UTF-16 positions that never
// split a character, replacing a range, and the caret's look.

#include <cstddef>
#include <string>
#include <string_view>

#include "ns/String.h"
#include "ui/Color.h"

namespace ui::text_editing {

// The start of the character (with its combining marks, variation
// selectors, skin-tone modifiers and joined parts) that ends at index.
std::size_t previousBoundary(std::u16string_view s, std::size_t index);
// The end of the character that starts at index.
std::size_t nextBoundary(std::u16string_view s, std::size_t index);
// The range within s, its ends moved off the middle of a surrogate pair.
ns::Range clampRange(std::u16string_view s, ns::Range range);
// s with the UTF-16 range replaced.
std::string replaceRange(std::string_view s, ns::Range range, std::string_view replacement);
// The number of characters (as previousBoundary counts them).
std::size_t characterCount(std::u16string_view s);

inline constexpr double kCaretWidth = 2;
// The selection's fill: the tint, faint.
inline Color selectionColor(const Color& tint) { return tint.colorWithAlphaComponent(0.25); }

}  // namespace ui::text_editing
