/*
 * Measures and draws strings, either with a plain font or with attributes. The plain-font calls
 * first wrap their text with withFont; after that both kinds turn their limits into a
 * LayoutRequest and reach measure() or draw(), which share text::layOut. Measuring keeps its
 * results in a cache, while drawing lays the text out afresh because it needs the layout itself.
 * Layout, cache and drawing all run under the text lock. Calls without a context argument draw
 * into the current one and do nothing when there is none.
 */
#include "ui/StringDrawing.h"

#include <cmath>
#include <string>
#include <unordered_map>

#include "ContextInternal.h"
#include "TextSystem.h"
#include "ui/GraphicsContext.h"

namespace ui {

namespace string_drawing_detail {

AttributedString withFont(std::string_view text, const Font& font, LineBreakMode mode, TextAlignment alignment) {
    TextAttributes a;
    // Asking the font for its own size yields a font the attributes can hold by pointer, since the
    // caller passed just a reference.
    a.font = font.fontWithSize(font.pointSize());
    ParagraphStyle p;
    p.lineBreakMode = mode;
    p.alignment = alignment;
    a.paragraphStyle = p;
    return AttributedString(std::string(text), a);
}

// layOut reads 0 as no limit, so zero, negative, NaN and huge values all end up unlimited. A
// rectangle of zero width therefore does not hide its text.
inline double noLimit(double v) { return v > 0 && v < 1e7 ? v : 0; }
// The small subtraction keeps rounding noise from adding a point: 22.0000000001 stays 22, while
// 22.1 becomes 23.
inline cg::Size ceilSize(double w, double h) { return {std::ceil(w - 1e-9), std::ceil(h - 1e-9)}; }

// Holds just the numbers of a layout, so a cached entry keeps no Pango object alive.
struct Measure {
    double width = 0, height = 0;
    int kept = 0;
    bool truncated = false;
};

// Layout passes measure the same labels again and again; the result depends
// only on the text, the attributes that shape it and the limits.
void appendRaw(std::string& key, const void* p, std::size_t n) { key.append(static_cast<const char*>(p), n); }

// Joins the text, its runs and the request as raw bytes. Colours, underlines and strikethrough are
// left out because they do not change the measured size. Any attribute that comes to affect the
// size in layOut has to be added here too, or measure() would return a stale result for it.
std::string measureKey(const AttributedString& s, const text::LayoutRequest& request) {
    std::string key = s.string();
    key.push_back('\0');
    for (const auto& run : s.runs()) {
        const TextAttributes& a = run.attributes;
        appendRaw(key, &run.range, sizeof run.range);
        if (a.font) {
            key += a.font->pangoFamily();
            double f[2] = {a.font->pointSize(), a.font->weight()};
            appendRaw(key, f, sizeof f);
            // The shift binds tighter than the or, so italic is bit 0 and monospaced digits bit 1;
            // a font with both gives 3.
            key.push_back(char(a.font->isItalic() | a.font->hasMonospacedDigits() << 1));
        }
        // A missing kern or baseline offset shares its key with 0, which is right because layOut
        // ignores both when they are 0.
        double v[2] = {a.kern.value_or(0), a.baselineOffset.value_or(0)};
        appendRaw(key, v, sizeof v);
        if (a.paragraphStyle) {
            const ParagraphStyle& p = *a.paragraphStyle;
            double d[2] = {p.lineSpacing, p.firstLineHeadIndent};
            appendRaw(key, d, sizeof d);
            key.push_back(char(p.alignment));
            key.push_back(char(p.lineBreakMode));
        }
        key.push_back('\1');
    }
    double limits[2] = {request.width, request.height};
    appendRaw(key, limits, sizeof limits);
    appendRaw(key, &request.maxLines, sizeof request.maxLines);
    // Packs the three flags into bits 0, 1 and 2: singleLine together with useModeOf gives 5.
    key.push_back(char(request.singleLine | request.paragraphsSingleLine << 1 | request.useModeOf << 2));
    key.push_back(char(request.mode));
    return key;
}

Measure measure(const AttributedString& s, const text::LayoutRequest& request) {
    static std::unordered_map<std::string, Measure> cache;  // guarded by the text lock
    std::string key = measureKey(s, request);
    // Held from the lookup to the insertion, so two threads cannot change the cache at once. The
    // mutex is recursive, so code called by layOut can lock it again.
    auto l = text::lock();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    text::Laid laid;
    text::layOut(s, request, laid);
    Measure m{laid.width, laid.height, laid.keptLines, laid.truncated};
    // A full cache is dropped whole instead of tracking which entries are old. Results are
    // returned by value, so callers are not affected.
    if (cache.size() >= 2048) cache.clear();
    cache.emplace(std::move(key), m);
    return m;
}

// Where text without a colour of its own takes its colour: the legacy font
// forms draw in the context's fill colour, the attribute forms in black.
enum class Ink { Black, ContextFill };

// Draws into ctx with the layout's top-left at the rectangle's origin.
void draw(cg::Context& ctx, const AttributedString& s, const text::LayoutRequest& request, cg::Point origin,
          Measure* measured = nullptr, Ink ink = Ink::Black) {
    cg::DrawScope scope(ctx.internalState());
    // Stays locked until the text is shown, because the layout belongs to the Pango context that
    // all text shares.
    auto l = text::lock();
    text::Laid laid;
    text::layOut(s, request, laid);
    cairo_t* cr = cg::cairoContext(ctx);
    cairo_save(cr);
    // Text without a colour of its own takes the context's fill colour or is
    // black; a pattern colour (which the runs cannot carry) tiles the glyphs
    // from the context's origin.
    double patternAlpha = 1;
    const cg::Color* pattern = nullptr;
    // The first pattern found serves the whole layout. Runs with a solid colour still keep it,
    // since layOut gives them a colour attribute that overrides the source.
    for (const auto& run : s.runs()) {
        if (run.attributes.foregroundColor && run.attributes.foregroundColor->isPattern()) {
            pattern = &*run.attributes.foregroundColor;
            break;
        }
    }
    // When all runs share one solid colour and have no decoration, text::show replaces the source
    // chosen here with that colour.
    if (pattern || ink == Ink::ContextFill) {
        cairo_pattern_t* source = cg::createColorPattern(pattern ? *pattern : ctx.fillColor(), &patternAlpha);
        cairo_set_source(cr, source);
        // cairo_set_source took its own reference, so ours can be released at once.
        cairo_pattern_destroy(source);
    } else {
        cairo_set_source_rgb(cr, 0, 0, 0);
    }
    // The pattern's alpha multiplies the context's: 0.5 and 0.5 show the text at 0.25. The width
    // passed last matters just for layouts that clip.
    text::show(cr, laid, origin.x, origin.y, ctx.alpha() * patternAlpha, request.width);
    cairo_restore(cr);
    // Taken from the layout just drawn, so callers learn the size without a second layout.
    if (measured) *measured = {laid.width, laid.height, laid.keptLines, laid.truncated};
}

}  // namespace string_drawing_detail

cg::Size sizeWithFont(std::string_view text, const Font& font) {
    auto s = string_drawing_detail::withFont(text, font, LineBreakMode::ByWordWrapping, TextAlignment::Left);
    auto m = string_drawing_detail::measure(s, {});
    return string_drawing_detail::ceilSize(m.width, m.height);
}

cg::Size sizeWithFont(std::string_view text, const Font& font, cg::Size size, LineBreakMode mode) {
    auto s = string_drawing_detail::withFont(text, font, mode, TextAlignment::Left);
    text::LayoutRequest request;
    request.width = string_drawing_detail::noLimit(size.width);
    request.height = string_drawing_detail::noLimit(size.height);
    auto m = string_drawing_detail::measure(s, request);
    return string_drawing_detail::ceilSize(m.width, m.height);
}

// Returns fractional sizes, unlike the sizeWithFont forms, which round up to whole points.
cg::Size sizeWithAttributes(std::string_view text, const TextAttributes& attributes) {
    return AttributedString(std::string(text), attributes).size();
}

cg::Rect boundingRectWithSize(std::string_view text, cg::Size size, unsigned options, const TextAttributes& a) {
    return AttributedString(std::string(text), a).boundingRectWithSize(size, options);
}

// Returns the size of the drawn text, rounded up, or an empty size when there is no current
// context. Text without a colour takes the context's fill colour, as in the other plain-font form.
cg::Size drawInRect(std::string_view text, const cg::Rect& rect, const Font& font, LineBreakMode mode,
                    TextAlignment alignment) {
    auto* ctx = GraphicsGetCurrentContext();
    if (!ctx) return {};
    auto s = string_drawing_detail::withFont(text, font, mode, alignment);
    text::LayoutRequest request;
    request.width = string_drawing_detail::noLimit(rect.width());
    request.height = string_drawing_detail::noLimit(rect.height());
    string_drawing_detail::Measure m;
    string_drawing_detail::draw(*ctx, s, request, {rect.minX(), rect.minY()}, &m,
                                string_drawing_detail::Ink::ContextFill);
    return string_drawing_detail::ceilSize(m.width, m.height);
}

cg::Size drawAtPoint(std::string_view text, cg::Point p, const Font& font) {
    auto* ctx = GraphicsGetCurrentContext();
    if (!ctx) return {};
    auto s = string_drawing_detail::withFont(text, font, LineBreakMode::ByWordWrapping, TextAlignment::Left);
    text::LayoutRequest request;
    // Line ends in the text do not start new lines here, so the text runs on in one line from p.
    request.singleLine = true;
    string_drawing_detail::Measure m;
    string_drawing_detail::draw(*ctx, s, request, p, &m, string_drawing_detail::Ink::ContextFill);
    return string_drawing_detail::ceilSize(m.width, m.height);
}

void drawInRect(std::string_view text, const cg::Rect& rect, const TextAttributes& attributes) {
    AttributedString(std::string(text), attributes).drawInRect(rect);
}

void drawAtPoint(std::string_view text, cg::Point p, const TextAttributes& attributes) {
    AttributedString(std::string(text), attributes).drawAtPoint(p);
}

TextBox measureText(const AttributedString& text, double width, double height, int maximumLines) {
    text::LayoutRequest request;
    request.width = string_drawing_detail::noLimit(width);
    request.height = string_drawing_detail::noLimit(height);
    request.maxLines = maximumLines;
    auto m = string_drawing_detail::measure(text, request);
    return {{m.width, m.height}, m.kept, m.truncated};
}

// Uses the same limits as measureText, so equal arguments give the same lines. Text without a
// colour is drawn in black, whatever the context's fill colour.
void drawText(cg::Context& ctx, const AttributedString& text, const cg::Rect& rect, int maximumLines) {
    text::LayoutRequest request;
    request.width = string_drawing_detail::noLimit(rect.width());
    request.height = string_drawing_detail::noLimit(rect.height());
    request.maxLines = maximumLines;
    string_drawing_detail::draw(ctx, text, request, {rect.minX(), rect.minY()});
}

void drawText(const AttributedString& text, const cg::Rect& rect, int maximumLines) {
    if (auto* ctx = GraphicsGetCurrentContext()) drawText(*ctx, text, rect, maximumLines);
}

// NSAttributedString's drawing additions.

cg::Size AttributedString::size() const {
    auto m = string_drawing_detail::measure(*this, {});
    return {m.width, m.height};
}

namespace string_drawing_detail {
text::LayoutRequest specFor(cg::Size size, unsigned options) {
    text::LayoutRequest request;
    // Without the line fragment option the text is a single line and the height is ignored.
    if (!(options & StringDrawingUsesLineFragmentOrigin)) {
        request.singleLine = true;
        request.width = string_drawing_detail::noLimit(size.width);
        return request;
    }
    request.width = string_drawing_detail::noLimit(size.width);
    request.height = string_drawing_detail::noLimit(size.height);
    // layOut heeds this flag just for the truncating and clipping modes, so word-wrapped text
    // still wraps when the truncation option is absent.
    request.paragraphsSingleLine = !(options & StringDrawingTruncatesLastVisibleLine);
    return request;
}
}  // namespace string_drawing_detail

cg::Rect AttributedString::boundingRectWithSize(cg::Size size, unsigned options) const {
    auto request = string_drawing_detail::specFor(size, options);
    auto m = string_drawing_detail::measure(*this, request);
    double y = 0;
    // Has to match the origin shift in drawWithRect: an ascender of 11 gives y = -11, a box that
    // starts above the baseline. With no font found, y stays 0.
    if (!(options & StringDrawingUsesLineFragmentOrigin)) {
        // Measured from the first baseline.
        FontPtr f = attributesAtIndex(0).font;
        if (!f) f = Font::fontWithName("Helvetica", 12);
        if (f) y = -f->ascender();
    }
    return cg::Rect(0, y, m.width, m.height);
}

// The point is the top left of the text, not its baseline.
void AttributedString::drawAtPoint(cg::Point p) const {
    if (auto* ctx = GraphicsGetCurrentContext()) string_drawing_detail::draw(*ctx, *this, {}, p);
}

void AttributedString::drawInRect(const cg::Rect& rect) const {
    // With this option alone, text in a truncating or clipping mode gets one line per paragraph.
    drawWithRect(rect, StringDrawingUsesLineFragmentOrigin);
}

void AttributedString::drawWithRect(const cg::Rect& rect, unsigned options) const {
    auto* ctx = GraphicsGetCurrentContext();
    if (!ctx) return;
    auto request = string_drawing_detail::specFor(rect.size, options);
    cg::Point origin{rect.minX(), rect.minY()};
    // draw() expects the top left, so a baseline at 100 with an ascender of 11 becomes an origin
    // of 89.
    if (!(options & StringDrawingUsesLineFragmentOrigin)) {
        FontPtr f = attributesAtIndex(0).font;
        if (!f) f = Font::fontWithName("Helvetica", 12);
        if (f) origin.y -= f->ascender();  // the rectangle's origin is the baseline
    }
    string_drawing_detail::draw(*ctx, *this, request, origin);
}

}  // namespace ui
