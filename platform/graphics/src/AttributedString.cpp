/*
 * Keeps UTF-8 text together with attribute runs whose ranges count UTF-16 units, so an index is
 * not a byte offset. The methods here keep the runs in order, without gaps and covering the full
 * length; empty text has none. Changing a range splits the runs at both ends, alters those inside
 * and then joins equal neighbours. Appending shifts the new runs by the old length and joins
 * likewise.
 */
#include "ui/AttributedString.h"

#include <algorithm>

#include "ui/StringDrawing.h"

namespace ui {

// Fields not set in o keep their present value, so merging can add or replace an attribute but
// never clear one.
void TextAttributes::merge(const TextAttributes& o) {
    if (o.font) font = o.font;
    if (o.foregroundColor) foregroundColor = o.foregroundColor;
    if (o.backgroundColor) backgroundColor = o.backgroundColor;
    if (o.underlineStyle) underlineStyle = o.underlineStyle;
    if (o.underlineColor) underlineColor = o.underlineColor;
    if (o.strikethroughStyle) strikethroughStyle = o.strikethroughStyle;
    if (o.kern) kern = o.kern;
    if (o.baselineOffset) baselineOffset = o.baselineOffset;
    if (o.paragraphStyle) paragraphStyle = o.paragraphStyle;
}

bool TextAttributes::operator==(const TextAttributes& o) const {
    // Distinct font objects with equal contents count as the same, which lets coalesce() join
    // their runs.
    bool sameFont = font == o.font || (font && o.font && *font == *o.font);
    return sameFont && foregroundColor == o.foregroundColor && backgroundColor == o.backgroundColor &&
           underlineStyle == o.underlineStyle && underlineColor == o.underlineColor &&
           strikethroughStyle == o.strikethroughStyle && kern == o.kern && baselineOffset == o.baselineOffset &&
           paragraphStyle == o.paragraphStyle;
}

namespace attributed_detail {
std::size_t utf16Count(const std::string& s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length; a stray continuation byte counts as one unit.
        // Bytes 1, 2 and 4 long sequences, as in "a", "é" and an emoji, add 1 + 1 + 2 = 4 units.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A sequence cut off by the end of the text is counted byte by byte, so the index never
        // passes the end.
        if (i + len > s.size()) len = 1;
        n += len == 4 ? 2 : 1;
        i += len;
    }
    return n;
}
}  // namespace attributed_detail

AttributedString::AttributedString(std::string text, TextAttributes attributes) : text_(std::move(text)) {
    length16_ = attributed_detail::utf16Count(text_);
    if (length16_ > 0) runs_.push_back({{0, length16_}, std::move(attributes)});
}

TextAttributes AttributedString::attributesAtIndex(std::size_t index, ns::Range* effective) const {
    for (const auto& r : runs_)
        if (index >= r.range.location && index < r.range.end()) {
            if (effective) *effective = r.range;
            return r.attributes;
        }
    // Past the end the caller gets default attributes and an empty range at the index.
    if (effective) *effective = {index, 0};
    return {};
}

// Makes i a run boundary: splitting {0, 10} at 4 leaves {0, 4} and {4, 6}. An i already on a
// boundary, or outside the text, changes nothing.
void AttributedString::splitAt(std::size_t i) {
    for (std::size_t k = 0; k < runs_.size(); ++k) {
        Run& r = runs_[k];
        if (i > r.range.location && i < r.range.end()) {
            // The tail is built before the length shrinks, since end() depends on it. The insert
            // may invalidate r, so the method returns straight after.
            Run tail{{i, r.range.end() - i}, r.attributes};
            r.range.length = i - r.range.location;
            runs_.insert(runs_.begin() + std::ptrdiff_t(k) + 1, std::move(tail));
            return;
        }
    }
}

void AttributedString::coalesce() {
    std::vector<Run> out;
    for (auto& r : runs_) {
        if (r.range.length == 0) continue;
        if (!out.empty() && out.back().attributes == r.attributes)
            out.back().range.length += r.range.length;
        else
            out.push_back(std::move(r));
    }
    runs_ = std::move(out);
}

void AttributedString::addAttributes(const TextAttributes& a, ns::Range range) {
    if (range.location >= length16_ || range.length == 0) return;
    // For a length of 5, the range {3, 10} is cut to end at 5.
    std::size_t end = std::min(length16_, range.location + range.length);
    splitAt(range.location);
    splitAt(end);
    // After the two splits no run straddles either end, so this test selects exactly the text in
    // the range.
    for (auto& r : runs_)
        if (r.range.location >= range.location && r.range.end() <= end) r.attributes.merge(a);
    coalesce();
}

// Unlike addAttributes(), this replaces the whole set, so fields left unset in a are cleared.
void AttributedString::setAttributes(const TextAttributes& a, ns::Range range) {
    if (range.location >= length16_ || range.length == 0) return;
    std::size_t end = std::min(length16_, range.location + range.length);
    splitAt(range.location);
    splitAt(end);
    for (auto& r : runs_)
        if (r.range.location >= range.location && r.range.end() <= end) r.attributes = a;
    coalesce();
}

void AttributedString::addForegroundColor(const Color& color, ns::Range range) {
    TextAttributes a;
    a.foregroundColor = color;
    addAttributes(a, range);
}

void AttributedString::addFont(const FontPtr& font, ns::Range range) {
    TextAttributes a;
    a.font = font;
    addAttributes(a, range);
}

void AttributedString::appendAttributedString(const AttributedString& o) {
    // Taken before the length grows: with 5 units present, an added run {0, 3} becomes {5, 3}.
    std::size_t base = length16_;
    text_ += o.text_;
    length16_ += o.length16_;
    for (const auto& r : o.runs_) runs_.push_back({{r.range.location + base, r.range.length}, r.attributes});
    coalesce();
}

void AttributedString::append(std::string_view text, const TextAttributes& attributes) {
    appendAttributedString(AttributedString(std::string(text), attributes));
}

bool AttributedString::operator==(const AttributedString& o) const {
    // Comparing run by run works because coalesce() leaves no equal neighbours, so the same
    // styling gives the same runs however it was built up.
    if (text_ != o.text_ || runs_.size() != o.runs_.size()) return false;
    for (std::size_t i = 0; i < runs_.size(); ++i)
        if (!(runs_[i].range == o.runs_[i].range) || !(runs_[i].attributes == o.runs_[i].attributes)) return false;
    return true;
}

}  // namespace ui
