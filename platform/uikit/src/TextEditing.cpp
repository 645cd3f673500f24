/*
 * Finds character boundaries in UTF-16 text and uses them to count characters, while clampRange
 * and replaceRange prepare and apply edits. A character here may be several code points: a base,
 * the marks that extend it, and parts tied on by zero-width joiners. The two boundary functions
 * walk in opposite directions by the same rules, so a change to one needs the matching change in
 * the other.
 */
#include "TextEditing.h"

#include <algorithm>

namespace ui::text_editing {

namespace editing_detail {

inline bool isHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool isLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
constexpr char32_t kZeroWidthJoiner = 0x200D;

// The code point at i and its length in units.
char32_t at(std::u16string_view s, std::size_t i, std::size_t* len) {
    if (i + 1 < s.size() && isHigh(s[i]) && isLow(s[i + 1])) {
        *len = 2;
        // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A lone
        // surrogate falls through and counts as one unit.
        return 0x10000 + ((char32_t(s[i]) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
    }
    *len = 1;
    return s[i];
}

// The length of the code point that ends at i.
std::size_t lengthBefore(std::u16string_view s, std::size_t i) {
    if (i >= 2 && isLow(s[i - 1]) && isHigh(s[i - 2])) return 2;
    return 1;
}

// Marks that belong to the character before them.
bool extends(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) ||
           (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F) || (c >= 0xE0100 && c <= 0xE01EF) ||
           c == 0x3099 || c == 0x309A;
}

}  // namespace editing_detail

std::size_t previousBoundary(std::u16string_view s, std::size_t index) {
    index = std::min(index, s.size());
    if (index == 0) return 0;
    std::size_t i = index - editing_detail::lengthBefore(s, index);
    for (;;) {
        std::size_t len = 0;
        const char32_t c = editing_detail::at(s, i, &len);
        // A mark or a joiner cannot start a character, so the walk goes on: for e plus U+0301,
        // index 2 steps to 1 and then to 0.
        if (i > 0 && (editing_detail::extends(c) || c == editing_detail::kZeroWidthJoiner)) {
            i -= editing_detail::lengthBefore(s, i);
            continue;
        }
        // A joiner before this character joins it to the one before.
        if (i > 0 && s[i - 1] == editing_detail::kZeroWidthJoiner && i - 1 > 0) {
            // Steps over the joiner, then over the code point before it. For a pair, a joiner and
            // a pair, index 5 goes to 3 and then to 0.
            i -= 1;
            i -= editing_detail::lengthBefore(s, i);
            continue;
        }
        return i;
    }
}

std::size_t nextBoundary(std::u16string_view s, std::size_t index) {
    if (index >= s.size()) return s.size();
    std::size_t len = 0;
    editing_detail::at(s, index, &len);
    std::size_t i = index + len;
    while (i < s.size()) {
        const char32_t c = editing_detail::at(s, i, &len);
        if (editing_detail::extends(c)) {
            i += len;
        } else if (c == editing_detail::kZeroWidthJoiner) {
            i += len;
            if (i < s.size()) {
                editing_detail::at(s, i, &len);
                i += len;
            }
        } else {
            break;
        }
    }
    return i;
}

ns::Range clampRange(std::u16string_view s, ns::Range range) {
    std::size_t start = range.found() ? std::min(range.location, s.size()) : s.size();
    // The length is capped before it is added, so a huge length cannot overflow the sum. A range
    // that is not found starts at the end of s.
    std::size_t end = std::min(s.size(), start + std::min(range.length, s.size()));
    if (start > 0 && start < s.size() && editing_detail::isLow(s[start]) && editing_detail::isHigh(s[start - 1]))
        --start;
    // Ends move outward, so a pair is taken whole: with one letter and then a pair, {0, 2} becomes
    // {0, 3}.
    if (end > 0 && end < s.size() && editing_detail::isLow(s[end]) && editing_detail::isHigh(s[end - 1])) ++end;
    return {start, end - start};
}

std::string replaceRange(std::string_view s, ns::Range range, std::string_view replacement) {
    // The range counts UTF-16 units although s is a byte string. It is not clamped here, so
    // callers must pass one that fits s.
    std::string out = ns::substringToIndex(s, range.location);
    out += replacement;
    out += ns::substringFromIndex(s, range.location + range.length);
    return out;
}

std::size_t characterCount(std::u16string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i = nextBoundary(s, i)) ++n;
    return n;
}

}  // namespace ui::text_editing
