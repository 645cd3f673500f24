#pragma once
// UILabel: read-only text in one font and colour (or an attributed text),
// wrapped and truncated to a number of lines, drawn vertically centred in
// the bounds. Takes no touches by default.
//
// Drawing goes drawRect -> drawTextInRect(bounds) -> textRectForBounds, so a
// subclass may change where the text goes (override drawTextInRect and draw
// the base in another rectangle) or how much room it gets (override
// textRectForBounds: the text is wrapped to the width it answers and kept to
// its height).

#include <memory>
#include <optional>
#include <string>

#include "cg/Geometry.h"
#include "ui/AttributedString.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/TextAttributes.h"
#include "ui/View.h"

namespace ui {

// UIBaselineAdjustment, UIKit's values.
enum class BaselineAdjustment : std::uint8_t { AlignBaselines = 0, AlignCenters = 1, None = 2 };

class Label : public View {
    ZEL_VIEW(Label, View)
public:
    void initWithFrame(const cg::Rect& frame) override;

    // The plain text (also the string of an attributed text that was set).
    const std::string& text() const { return text_; }
    virtual void setText(std::string text);
    // What is drawn: the attributed text when one was set, otherwise the
    // text styled with the label's font, colour, alignment and line-break
    // mode. Setting nullopt clears the text.
    AttributedString attributedText() const;
    virtual void setAttributedText(std::optional<AttributedString> text);

    // System 17 by default; nullptr restores it.
    const FontPtr& font() const { return font_; }
    virtual void setFont(FontPtr font);
    const Color& textColor() const { return textColor_; }
    virtual void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    virtual void setTextAlignment(TextAlignment alignment);
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    virtual void setLineBreakMode(LineBreakMode mode);
    // 1 by default; 0 is no limit.
    long numberOfLines() const { return numberOfLines_; }
    virtual void setNumberOfLines(long lines);

    // Shrinking to fit: the font shrinks (not below minimumScaleFactor x its
    // size, or minimumFontSize when no factor is set; neither set: it does
    // not shrink) until the text fits the width (one line) or the bounds.
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    virtual void setAdjustsFontSizeToFitWidth(bool on);
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    virtual void setMinimumScaleFactor(double factor);
    double minimumFontSize() const { return minimumFontSize_; }
    virtual void setMinimumFontSize(double size);
    BaselineAdjustment baselineAdjustment() const { return baselineAdjustment_; }
    void setBaselineAdjustment(BaselineAdjustment a) { baselineAdjustment_ = a; }
    // The font the text is drawn in now (after shrinking).
    FontPtr fontForDrawing() const;

    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    // Used while highlighted; nullopt: the text colour.
    const std::optional<Color>& highlightedTextColor() const { return highlightedTextColor_; }
    virtual void setHighlightedTextColor(std::optional<Color> color);
    // A disabled label draws its text greyed.
    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);

    // nullopt: no shadow. The offset defaults to (0, -1).
    const std::optional<Color>& shadowColor() const { return shadowColor_; }
    virtual void setShadowColor(std::optional<Color> color);
    cg::Size shadowOffset() const { return shadowOffset_; }
    virtual void setShadowOffset(cg::Size offset);

    // The width multi-line text wraps at for intrinsicContentSize (0: none).
    double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    void setPreferredMaxLayoutWidth(double width);

    // The text's size within size (a width or height of 0 or less: no
    // limit), at most numberOfLines lines, rounded up to whole points.
    cg::Size sizeThatFits(cg::Size size) const override;
    // The text's size unwrapped (one line) or wrapped at preferredMaxLayoutWidth.
    virtual cg::Size intrinsicContentSize() const;

    // Where the text goes within bounds: at bounds' origin, the size the
    // text needs within bounds (at most numberOfLines lines; 0: any).
    virtual cg::Rect textRectForBounds(const cg::Rect& bounds, long numberOfLines) const;
    // Draws the text centred vertically in rect, aligned across its width.
    virtual void drawTextInRect(const cg::Rect& rect);
    void drawRect(const cg::Rect& rect) override;

    std::string visibleText() const override { return text_; }

private:
    // The text as drawn with the given font (the label's font when null).
    AttributedString styledText(const FontPtr& font) const;
    void changed();

    std::string text_;
    std::optional<AttributedString> attributed_;
    FontPtr font_;
    Color textColor_ = Color::blackColor();
    TextAlignment alignment_ = TextAlignment::Natural;
    LineBreakMode lineBreakMode_ = LineBreakMode::ByTruncatingTail;
    long numberOfLines_ = 1;
    bool adjustsFontSize_ = false;
    double minimumScaleFactor_ = 0;
    double minimumFontSize_ = 0;
    BaselineAdjustment baselineAdjustment_ = BaselineAdjustment::AlignBaselines;
    bool highlighted_ = false;
    bool enabled_ = true;
    std::optional<Color> highlightedTextColor_;
    std::optional<Color> shadowColor_;
    cg::Size shadowOffset_{0, -1};
    double preferredMaxLayoutWidth_ = 0;
};

using LabelPtr = std::shared_ptr<Label>;

}  // namespace ui
