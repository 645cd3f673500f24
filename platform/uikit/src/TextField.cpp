/*
 * A one-line text input that draws its own border, placeholder, text, selection and caret. text_
 * is a byte string while selection_ counts UTF-16 units into it, so code that changes text_ must
 * also bring selection_ into line. The side views and the clear button narrow the text rectangle,
 * which both drawing and tap handling start from. scrollOffset_ is worked out while drawing and
 * read again by touchesEnded to find the character under a tap. The should, will and did methods
 * are the steps around editing, where the delegate can refuse and listeners are told.
 */
#include "ui/TextField.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "TextEditing.h"
#include "ui/BezierPath.h"
#include "ui/GraphicsContext.h"
#include "ui/StringDrawing.h"

namespace ui {

ZEL_DEFINE_CLASS_NAMED(TextField, "UITextField", [](auto& c) {
    c.property("text", &TextField::text, &TextField::setText);
    c.property("placeholder", &TextField::placeholder, &TextField::setPlaceholder);
    c.property("secureTextEntry", &TextField::isSecureTextEntry, &TextField::setSecureTextEntry);
})

namespace text_field_detail {

inline Color placeholderColor() { return Color::colorWithRed(199 / 255.0, 199 / 255.0, 205 / 255.0); }

// Room between the border and the text for each border style.
inline double horizontalPadding(TextBorderStyle s) {
    switch (s) {
        case TextBorderStyle::Line:
        case TextBorderStyle::Bezel:
            return 6;
        case TextBorderStyle::RoundedRect:
            return 7;
        default:
            return 0;
    }
}

constexpr double kClearButtonSide = 19;
constexpr double kClearButtonMargin = 5;
constexpr double kRoundedRectMinHeight = 30;

const std::string kBullet = "\u2022";
// Secure text is drawn as dots, one a character, at these fractions of the font size.
constexpr double kDotPitch = 0.62;
constexpr double kDotDiameter = 0.4;

// The grey circle with a white cross, drawn once per screen scale.
ImagePtr clearButtonImage() {
    static std::map<double, ImagePtr> cache;
    const double scale = mainScreenScale();
    if (auto it = cache.find(scale); it != cache.end()) return it->second;
    const double s = kClearButtonSide;
    GraphicsBeginImageContextWithOptions({s, s}, false, scale);
    cg::Context* ctx = GraphicsGetCurrentContext();
    ctx->setFillColor(Color::colorWithWhite(0.7));
    ctx->fillEllipseInRect(cg::Rect(2, 2, s - 4, s - 4));
    ctx->setStrokeColor(Color::whiteColor());
    ctx->setLineWidth(1.5);
    ctx->setLineCap(cg::LineCap::Round);
    // With a side of 19 the circle spans 2 to 17 and the cross 6.65 to 12.35, well inside it. The
    // points are taken in pairs, one pair for each stroke.
    const double a = s * 0.35, b = s * 0.65;
    ctx->strokeLineSegments({{a, a}, {b, b}, {a, b}, {b, a}});
    // The image must be read while its context is still open, so this comes before the end call.
    ImagePtr image = GraphicsGetImageFromCurrentImageContext();
    GraphicsEndImageContext();
    cache[scale] = image;
    return image;
}

// The share of the free width that goes to the left of the text: with 40 points free, centred text
// moves right by 20.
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

// y of a line of height h in rect, by the control's vertical alignment.
inline double lineY(ControlContentVerticalAlignment a, const cg::Rect& rect, double h) {
    switch (a) {
        case ControlContentVerticalAlignment::Top:
        case ControlContentVerticalAlignment::Fill:
            return rect.origin.y;
        case ControlContentVerticalAlignment::Bottom:
            return rect.maxY() - h;
        default:
            // A line of 20 in a rectangle of 30 starts 5 below its top.
            return rect.origin.y + (rect.size.height - h) / 2;
    }
}

}  // namespace text_field_detail

void TextField::initWithFrame(const cg::Rect& frame) {
    Super::initWithFrame(frame);
    font_ = Font::systemFontOfSize(17);
    setOpaque(false);
    // The border and the aligned text depend on the bounds, so a new size needs a redraw, not a
    // stretched old picture.
    setContentMode(ViewContentMode::Redraw);
    clearButton_ = Button::buttonWithType(ButtonType::Custom);
    clearButton_->setImage(text_field_detail::clearButtonImage(), ControlStateNormal);
    clearButton_->setHidden(true);
    // The field owns the button and the button keeps this closure, so a strong reference here
    // would form a cycle and neither would be freed.
    std::weak_ptr<TextField> weak = self<TextField>();
    clearButton_->addTarget(
        [weak] {
            if (auto f = weak.lock()) f->clearText();
        },
        ControlEventTouchUpInside);
    addSubview(clearButton_);
}

TextField::~TextField() = default;

// ---- Text -------------------------------------------------------------------

void TextField::setText(std::string text) {
    // Text set from code drops the old styling and puts the caret at the end. Unlike textChanged,
    // this sends no change event or notification.
    attributed_.reset();
    text_ = std::move(text);
    const std::size_t end = ns::utf16Length(text_);
    selection_ = {end, 0};
    scrollOffset_ = 0;
    setNeedsDisplay();
    setNeedsLayout();
}

AttributedString TextField::styled(const std::string& s, const Color& color) const {
    TextAttributes a;
    a.font = font_;
    a.foregroundColor = color;
    ParagraphStyle p;
    // Left whatever alignment_ says, because the drawing code works out x itself and passes
    // drawText a rectangle of zero size.
    p.alignment = TextAlignment::Left;
    p.lineBreakMode = LineBreakMode::ByClipping;
    a.paragraphStyle = p;
    return AttributedString(s, a);
}

AttributedString TextField::attributedText() const {
    if (attributed_) return *attributed_;
    return styled(text_, textColor_);
}

void TextField::setAttributedText(std::optional<AttributedString> text) {
    // setText clears attributed_, so the styled text must be stored after this call or it would be
    // lost.
    setText(text ? text->string() : std::string());
    attributed_ = std::move(text);
}

void TextField::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    attributedPlaceholder_.reset();
    setNeedsDisplay();
}

AttributedString TextField::attributedPlaceholder() const {
    if (attributedPlaceholder_) return *attributedPlaceholder_;
    return styled(placeholder_, text_field_detail::placeholderColor());
}

void TextField::setAttributedPlaceholder(std::optional<AttributedString> placeholder) {
    // Both forms are kept: the plain string decides whether there is a placeholder to draw, the
    // attributed one how it looks.
    placeholder_ = placeholder ? placeholder->string() : std::string();
    attributedPlaceholder_ = std::move(placeholder);
    setNeedsDisplay();
}

void TextField::setFont(FontPtr font) {
    // A null font falls back to the system font at 17 points, so the measuring code can use font_
    // without a check.
    font_ = font ? std::move(font) : Font::systemFontOfSize(17);
    setNeedsDisplay();
}

void TextField::setTextColor(const Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void TextField::setBorderStyle(TextBorderStyle style) {
    borderStyle_ = style;
    setNeedsDisplay();
    setNeedsLayout();
}

void TextField::setBackground(ImagePtr image) {
    background_ = std::move(image);
    setNeedsDisplay();
}

void TextField::setDisabledBackground(ImagePtr image) {
    disabledBackground_ = std::move(image);
    setNeedsDisplay();
}

void TextField::setSecureTextEntry(bool on) {
    traits_.secureTextEntry = on;
    setNeedsDisplay();
}

std::string TextField::displayedText() const {
    if (!traits_.secureTextEntry) return text_;
    // One bullet stands for one character as the user sees it, so an emoji joined from several
    // code points gives a single bullet.
    const std::size_t n = text_editing::characterCount(ns::toUTF16(text_));
    std::string out;
    out.reserve(n * text_field_detail::kBullet.size());
    for (std::size_t i = 0; i < n; ++i) out += text_field_detail::kBullet;
    return out;
}

std::string TextField::visibleText() const { return text_.empty() ? placeholder_ : displayedText(); }

// ---- Side views -------------------------------------------------------------

void TextField::setClearButtonMode(TextFieldViewMode mode) {
    clearButtonMode_ = mode;
    setNeedsLayout();
}

void TextField::setLeftView(ViewPtr view) {
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    if (leftView_) addSubview(leftView_);
    setNeedsLayout();
    setNeedsDisplay();
}

void TextField::setLeftViewMode(TextFieldViewMode mode) {
    leftViewMode_ = mode;
    setNeedsLayout();
    setNeedsDisplay();
}

void TextField::setRightView(ViewPtr view) {
    if (rightView_) rightView_->removeFromSuperview();
    rightView_ = std::move(view);
    if (rightView_) addSubview(rightView_);
    setNeedsLayout();
    setNeedsDisplay();
}

void TextField::setRightViewMode(TextFieldViewMode mode) {
    rightViewMode_ = mode;
    setNeedsLayout();
    setNeedsDisplay();
}

// The answer can change with editing_, so layout must run again when editing starts or ends;
// didBeginEditing and didEndEditing ask for it.
bool TextField::shows(TextFieldViewMode mode) const {
    switch (mode) {
        case TextFieldViewMode::Always:
            return true;
        case TextFieldViewMode::WhileEditing:
            return editing_;
        case TextFieldViewMode::UnlessEditing:
            return !editing_;
        default:
            return false;
    }
}

// ---- Geometry ---------------------------------------------------------------

cg::Rect TextField::borderRectForBounds(const cg::Rect& bounds) const { return bounds; }

// The view keeps the size of its own frame and is centred vertically: 20 high in bounds of 30
// gives y 5. Whether it shows is not considered here, so callers check that themselves.
cg::Rect TextField::leftViewRectForBounds(const cg::Rect& bounds) const {
    if (!leftView_) return cg::RectZero;
    const cg::Size s = leftView_->frame().size;
    return cg::Rect(bounds.origin.x, bounds.midY() - s.height / 2, s.width, s.height);
}

cg::Rect TextField::rightViewRectForBounds(const cg::Rect& bounds) const {
    if (!rightView_) return cg::RectZero;
    const cg::Size s = rightView_->frame().size;
    return cg::Rect(bounds.maxX() - s.width, bounds.midY() - s.height / 2, s.width, s.height);
}

// Sits 5 points in from the right edge, or directly against a right view that shows. In bounds
// from 0 to 200 it spans 176 to 195, and with a right view 30 wide, 151 to 170.
cg::Rect TextField::clearButtonRectForBounds(const cg::Rect& bounds) const {
    double right = bounds.maxX() - text_field_detail::kClearButtonMargin;
    if (rightView_ && shows(rightViewMode_)) right = rightViewRectForBounds(bounds).minX();
    const double s = text_field_detail::kClearButtonSide;
    return cg::Rect(right - s, bounds.midY() - s / 2, s, s);
}

// Padding and side views do not add up; on each side the larger inset wins. With a rounded border,
// bounds from 0 to 200 and a clear button, left is 7 and right is min(193, 176), so the width is
// 169. When the side views leave no room the width is 0, not negative.
cg::Rect TextField::textRectForBounds(const cg::Rect& bounds) const {
    const double pad = text_field_detail::horizontalPadding(borderStyle_);
    double left = bounds.origin.x + pad;
    double right = bounds.maxX() - pad;
    if (leftView_ && shows(leftViewMode_)) left = std::max(left, leftViewRectForBounds(bounds).maxX());
    if (rightView_ && shows(rightViewMode_)) right = std::min(right, rightViewRectForBounds(bounds).minX());
    if (shows(clearButtonMode_) && !text_.empty()) right = std::min(right, clearButtonRectForBounds(bounds).minX());
    return cg::Rect(left, bounds.origin.y, std::max(0.0, right - left), bounds.size.height);
}

cg::Rect TextField::placeholderRectForBounds(const cg::Rect& bounds) const { return textRectForBounds(bounds); }

cg::Rect TextField::editingRectForBounds(const cg::Rect& bounds) const { return textRectForBounds(bounds); }

cg::Size TextField::sizeThatFits(cg::Size) const {
    // Taking off 1e-6 before rounding up keeps a value such as 20.0000001 at 20 instead of 21.
    const double line = std::ceil(font_->lineHeight() - 1e-6);
    const std::string& sample = text_.empty() ? placeholder_ : text_;
    const double textW = std::ceil(measureText(styled(sample, textColor_), 0, 0, 1).size.width - 1e-6);
    double w = textW + 2 * text_field_detail::horizontalPadding(borderStyle_);
    if (leftView_ && shows(leftViewMode_)) w += leftView_->frame().size.width;
    if (rightView_ && shows(rightViewMode_)) w += rightView_->frame().size.width;
    double h = line;
    if (borderStyle_ == TextBorderStyle::Line || borderStyle_ == TextBorderStyle::Bezel) h += 4;
    // A line of 21 would give 29, so the minimum of 30 wins; a line of 30 gives 38.
    if (borderStyle_ == TextBorderStyle::RoundedRect) h = std::max(text_field_detail::kRoundedRectMinHeight, line + 8);
    return {w, h};
}

void TextField::layoutSubviews() {
    Super::layoutSubviews();
    const cg::Rect b = bounds();
    if (leftView_) {
        leftView_->setFrame(leftViewRectForBounds(b));
        leftView_->setHidden(!shows(leftViewMode_));
    }
    if (rightView_) {
        rightView_->setFrame(rightViewRectForBounds(b));
        rightView_->setHidden(!shows(rightViewMode_));
    }
    clearButton_->setFrame(clearButtonRectForBounds(b));
    // This depends on the text as well as the mode, so a change to text_ must ask for layout, as
    // setText and textChanged do.
    clearButton_->setHidden(!(shows(clearButtonMode_) && !text_.empty()));
}

// ---- Drawing ----------------------------------------------------------------

double TextField::caretOffset(std::size_t index16) const {
    // The result is measured from the start of the text, before alignment and scrolling, which
    // callers add themselves.
    std::string prefix = ns::substringToIndex(text_, index16);
    if (traits_.secureTextEntry) {
        const std::size_t n = text_editing::characterCount(ns::toUTF16(prefix));
        // Secure text is placed by dots, not glyphs: at 17 points, three characters give 3 * 17 *
        // 0.62 = 31.62. drawTextInRect must use the same pitch, or the caret would drift from the
        // dots.
        return double(n) * font_->pointSize() * text_field_detail::kDotPitch;
    }
    if (prefix.empty()) return 0;
    return measureText(styled(prefix, textColor_), 0, 0, 1).size.width;
}

// Tries the character boundaries in turn and keeps the nearest, so the caret cannot land inside a
// joined emoji. With boundaries at 0, 10 and 20, an x of 14 picks the one at 10; on a tie the
// earlier one stays. Each try measures its prefix anew, so long text costs more than its length
// suggests.
std::size_t TextField::indexAtOffset(double x) const {
    const std::u16string u = ns::toUTF16(text_);
    std::size_t best = 0;
    double bestDistance = std::fabs(x);
    for (std::size_t i = text_editing::nextBoundary(u, 0); i <= u.size() && !u.empty();
         i = text_editing::nextBoundary(u, i)) {
        const double d = std::fabs(caretOffset(i) - x);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
        // nextBoundary stays at the end once it gets there, so without this break the loop would
        // not finish.
        if (i == u.size()) break;
    }
    return best;
}

void TextField::drawPlaceholderInRect(const cg::Rect& rect) {
    cg::Context* ctx = GraphicsGetCurrentContext();
    if (!ctx || placeholder_.empty()) return;
    const AttributedString s = attributedPlaceholder();
    const TextBox box = measureText(s, 0, 0, 1);
    // A placeholder wider than the rectangle starts at its left edge whatever the alignment;
    // without max, centring would push its beginning out of view.
    const double x =
        rect.origin.x + std::max(0.0, rect.size.width - box.size.width) * text_field_detail::alignFactor(alignment_);
    const double y = text_field_detail::lineY(contentVerticalAlignment(), rect, box.size.height);
    ctx->saveGState();
    ctx->clipToRect(rect);
    drawText(*ctx, s, cg::Rect(x, y, 0, 0), 1);
    ctx->restoreGState();
}

// Paints the selection first, the text over it and the caret last. It also settles scrollOffset_,
// so a change to how x is found here must be made in touchesEnded too.
void TextField::drawTextInRect(const cg::Rect& rect) {
    cg::Context* ctx = GraphicsGetCurrentContext();
    if (!ctx) return;
    const bool editing = editing_ && isFirstResponder();
    const bool secure = traits_.secureTextEntry;
    // For secure text s stays empty, so the real characters are not drawn; only their count is
    // used, for the dots.
    AttributedString s = secure ? AttributedString() : attributedText();
    const Color ink = isEnabled() ? textColor_ : textColor_.colorWithAlphaComponent(textColor_.alpha() * 0.5);
    if (!isEnabled()) s.addForegroundColor(ink, {0, s.length()});
    const double lineH = font_->lineHeight();
    double textW = 0;
    if (secure)
        textW = caretOffset(ns::utf16Length(text_));
    else if (!text_.empty())
        textW = measureText(s, 0, 0, 1).size.width;
    double x = rect.origin.x;
    if (textW <= rect.size.width) {
        scrollOffset_ = 0;
        x += (rect.size.width - textW) * text_field_detail::alignFactor(alignment_);
    } else if (editing) {
        // Long text moves left so that the caret stays in view.
        const double caret = caretOffset(selection_.end());
        const double room = rect.size.width - text_editing::kCaretWidth;
        // In a rectangle 100 wide, room is 98. A caret at 150 moves the offset from 0 to 52; if it
        // then goes back to 20, the offset becomes 20 and the caret stands at the left edge. The
        // clamp pulls the offset back when the text gets shorter, so no gap opens after its end.
        if (caret - scrollOffset_ > room) scrollOffset_ = caret - room;
        if (caret - scrollOffset_ < 0) scrollOffset_ = caret;
        scrollOffset_ = std::clamp(scrollOffset_, 0.0, std::max(0.0, textW - room));
        x -= scrollOffset_;
    } else {
        scrollOffset_ = 0;
    }
    const double y = text_field_detail::lineY(contentVerticalAlignment(), rect, lineH);
    ctx->saveGState();
    // The caret may stand a point past either end.
    ctx->clipToRect(rect.insetBy(-1, 0));
    if (editing && selection_.length > 0) {
        const double a = caretOffset(selection_.location), b = caretOffset(selection_.end());
        ctx->setFillColor(text_editing::selectionColor(tintColor()));
        ctx->fillRect(cg::Rect(x + a, y, b - a, lineH));
    }
    if (secure) {
        // Each dot is centred in its pitch: at 17 points the pitch is 10.54 and the dot 6.8, which
        // leaves 1.87 on each side.
        const double pitch = font_->pointSize() * text_field_detail::kDotPitch;
        const double d = font_->pointSize() * text_field_detail::kDotDiameter;
        const std::size_t n = text_editing::characterCount(ns::toUTF16(text_));
        ctx->setFillColor(ink);
        for (std::size_t i = 0; i < n; ++i)
            ctx->fillEllipseInRect(cg::Rect(x + double(i) * pitch + (pitch - d) / 2, y + (lineH - d) / 2, d, d));
    } else if (!text_.empty()) {
        drawText(*ctx, s, cg::Rect(x, y, 0, 0), 1);
    }
    // The caret shows only when nothing is selected, and half of its width lies on each side of
    // its position.
    if (editing && selection_.length == 0) {
        const double c = caretOffset(selection_.location);
        ctx->setFillColor(tintColor());
        ctx->fillRect(cg::Rect(x + c - text_editing::kCaretWidth / 2, y, text_editing::kCaretWidth, lineH));
    }
    ctx->restoreGState();
}

void TextField::drawRect(const cg::Rect&) {
    cg::Context* ctx = GraphicsGetCurrentContext();
    if (!ctx) return;
    const cg::Rect b = bounds();
    const ImagePtr bg = !isEnabled() && disabledBackground_ ? disabledBackground_ : background_;
    // A rounded border wins over a background image; with the other styles the image is drawn in
    // place of the border.
    if (bg && borderStyle_ != TextBorderStyle::RoundedRect) {
        bg->drawInRect(b);
    } else {
        const cg::Rect r = borderRectForBounds(b);
        switch (borderStyle_) {
            case TextBorderStyle::RoundedRect: {
                // Insetting by half the line width keeps the whole stroke inside the bounds; on
                // the edge itself its outer half would be cut off.
                auto path = BezierPath::bezierPathWithRoundedRect(r.insetBy(0.25, 0.25), 5);
                ctx->setFillColor(Color::whiteColor());
                path.fill();
                path.lineWidth = 0.5;
                ctx->setStrokeColor(Color::colorWithWhite(0.8));
                path.stroke();
                break;
            }
            case TextBorderStyle::Line:
                ctx->setStrokeColor(Color::blackColor());
                ctx->strokeRectWithWidth(r.insetBy(0.5, 0.5), 1);
                break;
            case TextBorderStyle::Bezel:
                ctx->setStrokeColor(Color::colorWithWhite(0.6));
                ctx->strokeRectWithWidth(r.insetBy(0.5, 0.5), 1);
                ctx->setStrokeColor(Color::colorWithWhite(0.35));
                ctx->strokeLineSegments({{r.minX(), r.minY() + 0.5}, {r.maxX(), r.minY() + 0.5}});
                break;
            default:
                break;
        }
    }
    const bool editing = editing_ && isFirstResponder();
    if (text_.empty()) {
        drawPlaceholderInRect(placeholderRectForBounds(b));
        // The text is empty here, so this call adds only the caret, on top of the placeholder.
        if (editing) drawTextInRect(editingRectForBounds(b));
    } else {
        drawTextInRect(editing ? editingRectForBounds(b) : textRectForBounds(b));
    }
}

// ---- Editing ----------------------------------------------------------------

bool TextField::canBecomeFirstResponder() const { return isEnabled(); }

bool TextField::shouldBeginEditing() {
    auto d = delegate();
    return !d || d->textFieldShouldBeginEditing(*this) != false;
}

void TextField::willBeginEditing() {
    // The delegate is asked only when there is text to clear, and may refuse. Clearing goes
    // through setText, so listeners get no change event for it.
    if (clearsOnBeginEditing_ && !text_.empty()) {
        auto d = delegate();
        if (!d || d->textFieldShouldClear(*this) != false) setText({});
    }
}

void TextField::didBeginEditing() {
    // The delegate hears first, then observers of the notification, then control targets;
    // didEndEditing keeps the same order.
    if (auto d = delegate()) d->textFieldDidBeginEditing(*this);
    postNotification(kTextFieldTextDidBeginEditingNotification);
    sendActionsForControlEvents(ControlEventEditingDidBegin);
    setNeedsDisplay();
    setNeedsLayout();
}

bool TextField::shouldEndEditing() {
    auto d = delegate();
    return !d || d->textFieldShouldEndEditing(*this) != false;
}

void TextField::didEndEditing() {
    // Long text goes back to showing its start once editing is over.
    scrollOffset_ = 0;
    if (auto d = delegate()) d->textFieldDidEndEditing(*this);
    postNotification(kTextFieldTextDidEndEditingNotification);
    sendActionsForControlEvents(ControlEventEditingDidEnd);
    setNeedsDisplay();
    setNeedsLayout();
}

bool TextField::shouldChangeText(ns::Range range, const std::string& replacement) {
    auto d = delegate();
    return !d || d->textFieldShouldChangeCharactersInRange(*this, range, replacement) != false;
}

void TextField::textChanged() {
    // The stored attributed text no longer matches after an edit. Once it is dropped,
    // attributedText builds a new one from text_, font_ and textColor_.
    attributed_.reset();
    sendActionsForControlEvents(ControlEventEditingChanged);
    postNotification(kTextFieldTextDidChangeNotification);
    setNeedsDisplay();
    setNeedsLayout();
}

void TextField::clearText() {
    // Keeps the field alive until the method ends, since the delegate or a listener may let go of
    // the last other reference.
    auto keep = self<TextField>();
    if (auto d = delegate())
        if (d->textFieldShouldClear(*this) == false) return;
    if (!isFirstResponder()) becomeFirstResponder();
    // Checked after taking focus, because willBeginEditing may already have emptied the text; then
    // there is no change to report.
    if (text_.empty()) return;
    text_.clear();
    selection_ = {0, 0};
    scrollOffset_ = 0;
    textChanged();
}

void TextField::insertText(const std::string& text) {
    if (!editing_) return;
    // Only text that is exactly one line break acts as the return key. A break inside longer text
    // becomes a space below, and a carriage return with a line feed becomes two.
    if (text == "\n" || text == "\r") {
        returnKeyPressed();
        return;
    }
    // One line: line breaks in pasted text become spaces.
    std::string line = text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    replaceRange(selection_, line);
}

void TextField::returnKeyPressed() {
    if (!editing_) return;
    auto keep = self<TextField>();
    if (auto d = delegate())
        if (d->textFieldShouldReturn(*this) == false) return;
    // Looked up before the actions run, since an action may remove itself. Focus is given up only
    // if something listened for this event; otherwise the field stays in editing.
    const bool listened = hasActionsForControlEvents(ControlEventEditingDidEndOnExit);
    sendActionsForControlEvents(ControlEventEditingDidEndOnExit);
    if (listened && isFirstResponder()) resignFirstResponder();
}

void TextField::touchesEnded(const TouchSet& touches, const EventPtr& event) {
    const bool tracked = isEnabled() && !touches.empty();
    cg::Point p;
    // The point is read before the base class handles the touch, because that may run actions that
    // move the field.
    if (tracked) p = touches.front()->locationInView(this);
    auto keep = self<TextField>();
    Super::touchesEnded(touches, event);
    if (!tracked || !bounds().contains(p)) return;
    if (!isFirstResponder()) {
        // A tap on a field without focus only asks for focus; it does not place the caret.
        becomeFirstResponder();
        return;
    }
    // A tap in the text moves the caret there.
    const cg::Rect r = editingRectForBounds(bounds());
    const double textW = caretOffset(ns::utf16Length(text_));
    // Finds where drawTextInRect put the start of the text. With r from 7, 86 wide, and centred
    // text of 40, x0 is 7 + 46 * 0.5 = 30, so a tap at 45 looks up offset 15. Text too long to fit
    // starts scrollOffset_ to the left of r instead.
    double x0 = r.origin.x - scrollOffset_;
    if (textW <= r.size.width) x0 = r.origin.x + (r.size.width - textW) * text_field_detail::alignFactor(alignment_);
    setSelectedRange({indexAtOffset(p.x - x0), 0});
}

}  // namespace ui
