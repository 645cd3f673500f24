#include "ui/TextView.h"

#include <algorithm>
#include <cmath>

#include "TextEditing.h"
#include "ui/GraphicsContext.h"
#include "ui/StringDrawing.h"
#include "ui/Touch.h"

namespace ui {

ZEL_DEFINE_CLASS_NAMED(TextView, "UITextView", [](auto& c) {
    c.property("text", &TextView::text, &TextView::setText);
    c.property("editable", &TextView::isEditable, &TextView::setEditable);
})

namespace text_view_detail {
// The caret's colour when nothing else is set: the system blue.
inline Color caretColor() { return Color::colorWithRed(0, 122 / 255.0, 1); }
}  // namespace text_view_detail

void TextView::initWithFrame(const cg::Rect& frame) {
    Super::initWithFrame(frame);
    font_ = Font::systemFontOfSize(12);
    setBackgroundColor(Color::whiteColor());
    setContentMode(ViewContentMode::Redraw);
}

TextView::~TextView() = default;

void TextView::setText(std::string text) {
    attributed_.reset();
    text_ = std::move(text);
    selection_ = {ns::utf16Length(text_), 0};
    setNeedsDisplay();
}

AttributedString TextView::styled() const {
    if (attributed_) return *attributed_;
    TextAttributes a;
    a.font = font_;
    a.foregroundColor = textColor_;
    ParagraphStyle p;
    p.alignment = alignment_;
    p.lineBreakMode = LineBreakMode::ByWordWrapping;
    a.paragraphStyle = p;
    return AttributedString(text_, a);
}

AttributedString TextView::attributedText() const { return styled(); }

void TextView::setAttributedText(std::optional<AttributedString> text) {
    setText(text ? text->string() : std::string());
    attributed_ = std::move(text);
}

void TextView::setFont(FontPtr font) {
    font_ = font ? std::move(font) : Font::systemFontOfSize(12);
    setNeedsDisplay();
}

void TextView::setTextColor(const Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void TextView::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void TextView::setTextContainerInset(const EdgeInsets& inset) {
    inset_ = inset;
    setNeedsDisplay();
}

void TextView::setEditable(bool on) {
    editable_ = on;
    if (!on && isFirstResponder()) resignFirstResponder();
}

cg::Rect TextView::textRect() const {
    const cg::Rect r = EdgeInsetsInsetRect(bounds(), inset_);
    const double pad = kLineFragmentPadding;
    return cg::Rect(r.origin.x + pad, r.origin.y, std::max(0.0, r.size.width - 2 * pad), std::max(0.0, r.size.height));
}

cg::Size TextView::sizeThatFits(cg::Size size) const {
    const double pad = 2 * kLineFragmentPadding + inset_.left + inset_.right;
    const double w = size.width > 0 ? std::max(0.0, size.width - pad) : 0;
    const TextBox box = measureText(styled(), w, 0, 0);
    double h = text_.empty() ? font_->lineHeight() : box.size.height;
    h = std::ceil(h + inset_.top + inset_.bottom - 1e-6);
    const double width = size.width > 0 ? size.width : std::ceil(box.size.width + pad - 1e-6);
    return {width, h};
}

cg::Rect TextView::caretRect() const {
    const cg::Rect r = textRect();
    const double lineH = font_->lineHeight();
    const std::string prefix = ns::substringToIndex(text_, selection_.location);
    if (prefix.empty()) return cg::Rect(r.origin.x, r.origin.y, text_editing::kCaretWidth, lineH);
    AttributedString whole = styled();
    auto styledPrefix = [&](std::size_t end16) {
        TextAttributes a = whole.attributesAtIndex(0);
        return AttributedString(ns::substringToIndex(text_, end16), a);
    };
    const TextBox box = measureText(styledPrefix(selection_.location), r.size.width, 0, 0);
    const int lines = std::max(1, box.lineCount);
    double x = 0;
    if (prefix.back() != '\n') {
        // The last line starts at the first index whose prefix already has as many lines.
        std::size_t lo = 0, hi = selection_.location;
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            const TextBox b = measureText(styledPrefix(mid + 1), r.size.width, 0, 0);
            if (b.lineCount >= lines)
                hi = mid;
            else
                lo = mid + 1;
        }
        // lo is the first character on the last line.
        const std::string lastLine = ns::utf16Substring(text_, lo, selection_.location - lo);
        x = measureText(AttributedString(lastLine, whole.attributesAtIndex(0)), 0, 0, 1).size.width;
    }
    const double y = r.origin.y + std::max(0.0, box.size.height - lineH);
    return cg::Rect(r.origin.x + x - (x > 0 ? text_editing::kCaretWidth / 2 : 0), y, text_editing::kCaretWidth, lineH);
}

void TextView::drawRect(const cg::Rect&) {
    cg::Context* ctx = GraphicsGetCurrentContext();
    if (!ctx) return;
    const cg::Rect r = textRect();
    if (!text_.empty()) drawText(*ctx, styled(), r, 0);
    if (editing_ && isFirstResponder() && selection_.length == 0) {
        ctx->setFillColor(text_view_detail::caretColor());
        ctx->fillRect(caretRect());
    }
}

// ---- Editing ----------------------------------------------------------------

void TextView::setSelectedRange(ns::Range range) {
    EditableText::setSelectedRange(range);
    if (editing_)
        if (auto d = delegate()) d->textViewDidChangeSelection(*this);
}

bool TextView::canBecomeFirstResponder() const { return editable_; }

bool TextView::shouldBeginEditing() {
    auto d = delegate();
    return !d || d->textViewShouldBeginEditing(*this) != false;
}

void TextView::didBeginEditing() {
    if (auto d = delegate()) d->textViewDidBeginEditing(*this);
    postNotification(kTextViewTextDidBeginEditingNotification);
    setNeedsDisplay();
}

bool TextView::shouldEndEditing() {
    auto d = delegate();
    return !d || d->textViewShouldEndEditing(*this) != false;
}

void TextView::didEndEditing() {
    if (auto d = delegate()) d->textViewDidEndEditing(*this);
    postNotification(kTextViewTextDidEndEditingNotification);
    setNeedsDisplay();
}

bool TextView::shouldChangeText(ns::Range range, const std::string& replacement) {
    auto d = delegate();
    return !d || d->textViewShouldChangeTextInRange(*this, range, replacement) != false;
}

void TextView::textChanged() {
    attributed_.reset();
    if (auto d = delegate()) d->textViewDidChange(*this);
    postNotification(kTextViewTextDidChangeNotification);
    setNeedsDisplay();
}

void TextView::touchesBegan(const TouchSet& touches, const EventPtr& event) {
    if (!editable_) Super::touchesBegan(touches, event);
}

void TextView::touchesMoved(const TouchSet& touches, const EventPtr& event) {
    if (!editable_) Super::touchesMoved(touches, event);
}

void TextView::touchesEnded(const TouchSet& touches, const EventPtr& event) {
    if (touches.empty() || !editable_) {
        Super::touchesEnded(touches, event);
        return;
    }
    if (!bounds().contains(touches.front()->locationInView(this))) return;
    if (!isFirstResponder()) becomeFirstResponder();
}

}  // namespace ui
