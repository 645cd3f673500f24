#pragma once
// The attributes of drawn text: NSTextAlignment, NSLineBreakMode,
// NSParagraphStyle, the attribute dictionary of NSAttributedString (as a
// record of optional fields) and NSStringDrawingOptions.

#include <cstdint>
#include <optional>

#include "ui/Color.h"
#include "ui/Font.h"

namespace ui {

enum class TextAlignment : std::uint8_t { Left = 0, Center = 1, Right = 2, Justified = 3, Natural = 4 };

enum class LineBreakMode : std::uint8_t {
    ByWordWrapping = 0,
    ByCharWrapping,
    ByClipping,
    ByTruncatingHead,
    ByTruncatingTail,
    ByTruncatingMiddle,
};

// NSUnderlineStyle values.
enum UnderlineStyle : int {
    UnderlineStyleNone = 0,
    UnderlineStyleSingle = 1,
    UnderlineStyleThick = 2,
    UnderlineStyleDouble = 9
};

struct ParagraphStyle {
    double lineSpacing = 0;  // added between lines
    TextAlignment alignment = TextAlignment::Natural;
    LineBreakMode lineBreakMode = LineBreakMode::ByWordWrapping;
    double firstLineHeadIndent = 0;
    bool operator==(const ParagraphStyle&) const = default;
};

// Unset fields take the defaults: Helvetica 12 (the platform's default text
// font), black, no underline, the default paragraph style.
struct TextAttributes {
    FontPtr font;
    std::optional<Color> foregroundColor;
    std::optional<Color> backgroundColor;
    std::optional<int> underlineStyle;
    std::optional<Color> underlineColor;
    std::optional<int> strikethroughStyle;
    std::optional<double> kern;            // extra advance after each character, points
    std::optional<double> baselineOffset;  // points, positive up
    std::optional<ParagraphStyle> paragraphStyle;

    // Sets here every field that is set in other.
    void merge(const TextAttributes& other);
    bool operator==(const TextAttributes& o) const;
};

enum StringDrawingOptions : unsigned {
    StringDrawingUsesLineFragmentOrigin = 1 << 0,
    StringDrawingUsesFontLeading = 1 << 1,
    StringDrawingUsesDeviceMetrics = 1 << 3,
    StringDrawingTruncatesLastVisibleLine = 1 << 5,
};

}  // namespace ui
