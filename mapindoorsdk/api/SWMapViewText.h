#pragma once
// The map view's two glyph callbacks: one character set in "Helvetica-Bold"
// 25 (Chinese falls back to the CJK face), black with a white outline.

#include <cstdint>
#include <vector>

namespace sw_text {

// The character's advance in pixels.
float measure(char32_t character);
// width x height RGBA pixels (premultiplied), the character laid out at
// (1, 0); empty when no bitmap could be made.
std::vector<std::uint8_t> render(char32_t character, int width, int height);

}  // namespace sw_text
