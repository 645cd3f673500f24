/*
 * Creates colours from packed integers, hex text or a pattern image, and reads them back as
 * components or a packed word. The model decides which readers apply: pattern colours have no
 * usable components, and only white-model colours answer getWhite.
 */
#include "ui/Color.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ui {

namespace color_detail {
inline int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
inline std::uint32_t byteOf(double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }
}  // namespace color_detail

Color Color::colorWithPatternImage(std::shared_ptr<const Image> image) {
    Color c(Model::Pattern, 0, 0, 0, 1);
    c.pattern_ = std::move(image);
    return c;
}

// The top byte is ignored and alpha is 1.
Color Color::fromRGB(std::uint32_t rgb) {
    return colorWithRed(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1);
}

Color Color::fromARGB(std::uint32_t argb) {
    return colorWithRed(((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                        ((argb >> 24) & 0xFF) / 255.0);
}

std::optional<Color> Color::fromHexString(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    // Exactly six digits must remain after trimming blanks and one '#'; short forms and forms with
    // alpha give nullopt.
    if (text.size() != 6) return std::nullopt;
    std::uint32_t v = 0;
    for (char c : text) {
        int d = color_detail::hexDigit(c);
        if (d < 0) return std::nullopt;
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    return fromRGB(v);
}

Color Color::colorWithAlphaComponent(double alpha) const {
    Color c = *this;
    // Replaces the alpha instead of multiplying it; model and pattern stay.
    c.a_ = alpha;
    return c;
}

// Null pointers skip that component. On false the outputs are untouched.
bool Color::getRed(double* r, double* g, double* b, double* a) const {
    if (model_ == Model::Pattern) return false;
    if (r) *r = r_;
    if (g) *g = g_;
    if (b) *b = b_;
    if (a) *a = a_;
    return true;
}

bool Color::getWhite(double* w, double* a) const {
    if (model_ != Model::White) return false;
    // The white model keeps its level in r_.
    if (w) *w = r_;
    if (a) *a = a_;
    return true;
}

std::uint32_t Color::argb32() const {
    using color_detail::byteOf;
    return byteOf(a_) << 24 | byteOf(r_) << 16 | byteOf(g_) << 8 | byteOf(b_);
}

bool Color::operator==(const Color& o) const {
    if (model_ != o.model_) return false;
    // Patterns match by image pointer, not by pixels.
    if (model_ == Model::Pattern) return pattern_ == o.pattern_ && a_ == o.a_;
    return r_ == o.r_ && g_ == o.g_ && b_ == o.b_ && a_ == o.a_;
}

}  // namespace ui
