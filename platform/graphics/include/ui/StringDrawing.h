#pragma once
// Measuring and drawing text (NSString's UIStringDrawing and NSStringDrawing
// additions), on the current UIKit context (ui::GraphicsGetCurrentContext).
//
// Measurement is deterministic for a given font set: fontconfig reads only
// resources/fonts.conf, no hinting, 72 dpi (one point is one unit),
// subpixel positions. The legacy font forms return sizes rounded up to whole
// points, the attribute forms fractional sizes, as UIKit does.

#include <string_view>

#include "cg/Context.h"
#include "cg/Geometry.h"
#include "ui/AttributedString.h"
#include "ui/TextAttributes.h"

namespace ui {

// One line (hard line breaks still break), rounded up.
cg::Size sizeWithFont(std::string_view text, const Font& font);
// Wrapped within the width; only the lines that fit the height count (at
// least one); truncating modes truncate the last line that fits.
cg::Size sizeWithFont(std::string_view text, const Font& font, cg::Size constrainedToSize,
                      LineBreakMode mode = LineBreakMode::ByWordWrapping);
cg::Size sizeWithAttributes(std::string_view text, const TextAttributes& attributes);
// Without StringDrawingUsesLineFragmentOrigin the text is one line. A zero
// width or height is no limit. A truncating or clipping line-break mode in
// the paragraph style keeps each paragraph to one line (unless
// StringDrawingTruncatesLastVisibleLine asks to wrap and truncate the last).
cg::Rect boundingRectWithSize(std::string_view text, cg::Size size, unsigned options, const TextAttributes& attributes);

// Legacy drawing: wraps within the rectangle, draws the lines that fit, and
// returns the size drawn (rounded up).
cg::Size drawInRect(std::string_view text, const cg::Rect& rect, const Font& font,
                    LineBreakMode mode = LineBreakMode::ByWordWrapping, TextAlignment alignment = TextAlignment::Left);
cg::Size drawAtPoint(std::string_view text, cg::Point p, const Font& font);
void drawInRect(std::string_view text, const cg::Rect& rect, const TextAttributes& attributes);
void drawAtPoint(std::string_view text, cg::Point p, const TextAttributes& attributes);

// The layout a label needs: the text wrapped within width (0: no limit),
// limited to maximumLines (0: no limit) and to height (0: no limit), the last
// kept line truncated by the paragraph style's truncating mode.
struct TextBox {
    cg::Size size;      // fractional
    int lineCount = 0;  // lines kept
    bool truncated = false;
};
TextBox measureText(const AttributedString& text, double width, double height = 0, int maximumLines = 0);
// Draws that layout with its top-left at rect's origin, aligned within rect's width.
void drawText(const AttributedString& text, const cg::Rect& rect, int maximumLines = 0);
void drawText(cg::Context& ctx, const AttributedString& text, const cg::Rect& rect, int maximumLines = 0);

}  // namespace ui
