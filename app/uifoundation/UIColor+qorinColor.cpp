/*
 * Turns six-digit hexadecimal text into a colour. The three-part work happens in
 * colorWithHexString(text, alpha): trim, upper-case, strip a prefix, check the length, then read
 * three pairs through pairValue. The other functions forward to it, and hexColor swaps a failed
 * parse for clear.
 */
#include "app/uifoundation/UIColor+qorinColor.h"

#include <cctype>
#include <string>

namespace qorinColor {
namespace qorin_color_detail {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Takes upper-case letters only, so callers must upper-case first; -1 marks a non-digit.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the pair up to its first non-hex character ("1G" is 1, "GG" is 0).
unsigned pairValue(char a, char b) {
    int hi = hexDigit(a);
    if (hi < 0) return 0;
    int lo = hexDigit(b);
    return lo < 0 ? unsigned(hi) : unsigned(hi * 16 + lo);
}

}  // namespace qorin_color_detail

std::optional<ui::Color> colorWithHexString(std::string_view text, float alpha) {
    using namespace qorin_color_detail;
    size_t b = 0, e = text.size();
    while (b < e && isSpace(text[b])) ++b;
    while (e > b && isSpace(text[e - 1])) --e;
    std::string s(text.substr(b, e - b));
    // Has to run before the prefix test and hexDigit, which know only "0X" and A to F.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (s.size() < 6) return std::nullopt;
    if (s.starts_with("0X")) s.erase(0, 2);
    if (s.starts_with("#")) s.erase(0, 1);
    // Length alone decides here. "#53ab3a" leaves "53AB3A", whose first pair gives 5 * 16 + 3 =
    // 83, so red is 83 / 255.
    if (s.size() != 6) return std::nullopt;
    float r = float(pairValue(s[0], s[1])) / 255.0f;
    float g = float(pairValue(s[2], s[3])) / 255.0f;
    float bl = float(pairValue(s[4], s[5])) / 255.0f;
    return ui::Color::colorWithRed(r, g, bl, alpha);
}

std::optional<ui::Color> colorWithHexString(std::string_view text) { return colorWithHexString(text, 1.0f); }

std::optional<ui::Color> colorWithAlphaString(std::string_view text, float alpha) {
    return colorWithHexString(text, alpha);
}

ui::Color hexColor(std::string_view text, float alpha) {
    return colorWithHexString(text, alpha).value_or(ui::Color::clearColor());
}

}  // namespace qorinColor
