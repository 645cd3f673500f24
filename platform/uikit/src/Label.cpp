#include "ui/Label.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "ui/GraphicsContext.h"
#include "ui/StringDrawing.h"

namespace ui {

ZEL_DEFINE_CLASS_NAMED(Label, "UILabel", [](auto& c) {
    c.property("text", &Label::text, &Label::setText);
    c.property("numberOfLines", &Label::numberOfLines, &Label::setNumberOfLines);
    c.property("textAlignment", &Label::textAlignment, &Label::setTextAlignment);
})

namespace label_detail {

// Bounds this large mean "no limit" to the text system.
constexpr double kUnlimited = 1e7;

inline double limit(double v) { return v > 0 && v < kUnlimited ? v : 0; }

inline double ceilPoint(double v) { return std::ceil(v - 1e-6); }

// How far across the free width the text box moves for an alignment.
inline double alignFactor(TextAlignment a) {
    switch (a) {
        case TextAlignment::Center:
            return 0.5;
        case TextAlignment::Right:
            return 1;
        default:
            return 0;
    }
}

// The disabled look: the text colour's grey.
inline Color disabledColor() { return Color::colorWithWhite(0.56); }

}  // namespace label_detail

void Label::initWithFrame(const cg::Rect& frame) {
    Super::initWithFrame(frame);
    font_ = Font::systemFontOfSize(17);
    setUserInteractionEnabled(false);
    setOpaque(false);
    setContentMode(ViewContentMode::Redraw);
}

void Label::changed() { setNeedsDisplay(); }

void Label::setText(std::string text) {
    if (!attributed_ && text == text_) return;
    text_ = std::move(text);
    attributed_.reset();
    changed();
}

void Label::setAttributedText(std::optional<AttributedString> text) {
    if (!text) {
        attributed_.reset();
        text_.clear();
    } else {
        text_ = text->string();
        attributed_ = std::move(text);
    }
    changed();
}

AttributedString Label::attributedText() const { return styledText(nullptr); }

void Label::setFont(FontPtr font) {
    font_ = font ? std::move(font) : Font::systemFontOfSize(17);
    changed();
}

void Label::setTextColor(const Color& color) {
    textColor_ = color;
    changed();
}

void Label::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    changed();
}

void Label::setLineBreakMode(LineBreakMode mode) {
    lineBreakMode_ = mode;
    changed();
}

void Label::setNumberOfLines(long lines) {
    numberOfLines_ = std::max(0L, lines);
    changed();
}

void Label::setAdjustsFontSizeToFitWidth(bool on) {
    adjustsFontSize_ = on;
    changed();
}

void Label::setMinimumScaleFactor(double factor) {
    minimumScaleFactor_ = std::clamp(factor, 0.0, 1.0);
    changed();
}

void Label::setMinimumFontSize(double size) {
    minimumFontSize_ = std::max(0.0, size);
    changed();
}

void Label::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    changed();
}

void Label::setHighlightedTextColor(std::optional<Color> color) {
    highlightedTextColor_ = std::move(color);
    changed();
}

void Label::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    changed();
}

void Label::setShadowColor(std::optional<Color> color) {
    shadowColor_ = std::move(color);
    changed();
}

void Label::setShadowOffset(cg::Size offset) {
    shadowOffset_ = offset;
    changed();
}

void Label::setPreferredMaxLayoutWidth(double width) { preferredMaxLayoutWidth_ = std::max(0.0, width); }

AttributedString Label::styledText(const FontPtr& font) const {
    TextAttributes base;
    base.font = font ? font : font_;
    base.foregroundColor = textColor_;
    ParagraphStyle p;
    p.alignment = alignment_;
    p.lineBreakMode = lineBreakMode_;
    base.paragraphStyle = p;
    AttributedString out(text_, base);
    if (attributed_) {
        for (const auto& run : attributed_->runs()) {
            TextAttributes a = run.attributes;
            // A smaller font for shrinking scales the string's own fonts too.
            if (font && a.font && font_ && font_->pointSize() > 0)
                a.font = a.font->fontWithSize(a.font->pointSize() * font->pointSize() / font_->pointSize());
            out.addAttributes(a, run.range);
        }
    }
    return out;
}

namespace label_detail {

// The largest font, down to the minimum, at which the text fits bounds.
FontPtr shrinkToFit(const Label& label, const FontPtr& font, const cg::Rect& bounds,
                    const std::function<AttributedString(const FontPtr&)>& styled) {
    if (!label.adjustsFontSizeToFitWidth() || !font || label.text().empty()) return font;
    const double size = font->pointSize();
    double minSize = size;
    if (label.minimumScaleFactor() > 0)
        minSize = size * label.minimumScaleFactor();
    else if (label.minimumFontSize() > 0)
        minSize = std::min(size, label.minimumFontSize());
    if (minSize >= size) return font;
    const double w = limit(bounds.width()), h = limit(bounds.height());
    const int lines = static_cast<int>(label.numberOfLines());
    auto fits = [&](const FontPtr& f) {
        if (lines == 1) {
            const TextBox one = measureText(styled(f), 0, 0, 1);
            return w <= 0 || one.size.width <= w + 1e-6;
        }
        const TextBox all = measureText(styled(f), w, 0, 0);
        const TextBox kept = measureText(styled(f), w, h, lines);
        return !kept.truncated && kept.lineCount == all.lineCount && (h <= 0 || all.size.height <= h + 1e-6);
    };
    if (fits(font)) return font;
    // Half-point steps, as a person would pick.
    for (double s = std::floor(size * 2 - 1) / 2; s > minSize; s -= 0.5) {
        FontPtr f = font->fontWithSize(s);
        if (fits(f)) return f;
    }
    return font->fontWithSize(minSize);
}

}  // namespace label_detail

FontPtr Label::fontForDrawing() const {
    return label_detail::shrinkToFit(*this, font_, bounds(), [this](const FontPtr& f) { return styledText(f); });
}

cg::Rect Label::textRectForBounds(const cg::Rect& bounds, long numberOfLines) const {
    const cg::Rect b = bounds.standardized();
    if (text_.empty()) return cg::Rect(b.origin.x, b.origin.y, 0, 0);
    FontPtr f = label_detail::shrinkToFit(*this, font_, b, [this](const FontPtr& ff) { return styledText(ff); });
    const double w = label_detail::limit(b.size.width);
    const double h = label_detail::limit(b.size.height);
    const TextBox box = measureText(styledText(f), w, h, static_cast<int>(std::max(0L, numberOfLines)));
    double tw = label_detail::ceilPoint(box.size.width);
    double th = label_detail::ceilPoint(box.size.height);
    if (w > 0) tw = std::min(tw, w);
    return cg::Rect(b.origin.x, b.origin.y, tw, th);
}

cg::Size Label::sizeThatFits(cg::Size size) const {
    const double w = size.width > 0 ? size.width : label_detail::kUnlimited;
    const double h = size.height > 0 ? size.height : label_detail::kUnlimited;
    return textRectForBounds(cg::Rect(0, 0, w, h), numberOfLines_).size;
}

cg::Size Label::intrinsicContentSize() const {
    if (numberOfLines_ != 1 && preferredMaxLayoutWidth_ > 0) return sizeThatFits({preferredMaxLayoutWidth_, 0});
    return sizeThatFits({0, 0});
}

void Label::drawTextInRect(const cg::Rect& rect) {
    if (text_.empty()) return;
    cg::Context* ctx = GraphicsGetCurrentContext();
    if (!ctx) return;
    const cg::Rect r = rect.standardized();
    FontPtr f = label_detail::shrinkToFit(*this, font_, r, [this](const FontPtr& ff) { return styledText(ff); });
    AttributedString s = styledText(f);
    const ns::Range all{0, s.length()};
    if (!enabled_)
        s.addForegroundColor(label_detail::disabledColor(), all);
    else if (highlighted_ && highlightedTextColor_)
        s.addForegroundColor(*highlightedTextColor_, all);

    // The text rectangle decides the room the text gets; it is centred
    // vertically in rect and aligned across it.
    const cg::Rect textRect = textRectForBounds(r, numberOfLines_);
    const double boxW = textRect.size.width > 0 ? textRect.size.width : r.size.width;
    const double x = r.origin.x + (r.size.width - boxW) * label_detail::alignFactor(alignment_);
    const double y = r.origin.y + (r.size.height - textRect.size.height) / 2;
    const cg::Rect box(x, y, boxW, std::max(textRect.size.height, 1.0));
    const int lines = static_cast<int>(numberOfLines_);
    if (shadowColor_) {
        AttributedString shadow = s;
        shadow.addForegroundColor(*shadowColor_, all);
        drawText(*ctx, shadow, box.offsetBy(shadowOffset_.width, shadowOffset_.height), lines);
    }
    drawText(*ctx, s, box, lines);
}

void Label::drawRect(const cg::Rect&) { drawTextInRect(bounds()); }

}  // namespace ui
