#pragma once
// UIColor, and CGColor as the same type (cg::Color). A colour is a small
// value: RGBA or white+alpha components in 0..1, or a pattern that tiles an
// image. Where UIKit answers nil, the functions return std::nullopt.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace ui {

class Image;

class Color {
public:
    enum class Model : std::uint8_t { White, RGB, Pattern };

    // Clear (white 0, alpha 0).
    Color() = default;

    static Color colorWithRed(double r, double g, double b, double a = 1) { return Color(Model::RGB, r, g, b, a); }
    static Color colorWithWhite(double w, double a = 1) { return Color(Model::White, w, w, w, a); }
    // Fills by tiling the image at its point size from the context's origin.
    static Color colorWithPatternImage(std::shared_ptr<const Image> image);
    // 0xRRGGBB with alpha 1.
    static Color fromRGB(std::uint32_t rgb);
    // 0xAARRGGBB.
    static Color fromARGB(std::uint32_t argb);
    // "#rrggbb" or "rrggbb" (any case, surrounding blanks ignored); nullopt otherwise.
    static std::optional<Color> fromHexString(std::string_view text);

    // UIKit's named colours.
    static Color blackColor() { return colorWithWhite(0); }
    static Color darkGrayColor() { return colorWithWhite(1.0 / 3); }
    static Color lightGrayColor() { return colorWithWhite(2.0 / 3); }
    static Color whiteColor() { return colorWithWhite(1); }
    static Color grayColor() { return colorWithWhite(0.5); }
    static Color redColor() { return colorWithRed(1, 0, 0); }
    static Color greenColor() { return colorWithRed(0, 1, 0); }
    static Color blueColor() { return colorWithRed(0, 0, 1); }
    static Color cyanColor() { return colorWithRed(0, 1, 1); }
    static Color yellowColor() { return colorWithRed(1, 1, 0); }
    static Color magentaColor() { return colorWithRed(1, 0, 1); }
    static Color orangeColor() { return colorWithRed(1, 0.5, 0); }
    static Color purpleColor() { return colorWithRed(0.5, 0, 0.5); }
    static Color brownColor() { return colorWithRed(0.6, 0.4, 0.2); }
    static Color clearColor() { return colorWithWhite(0, 0); }
    static Color lightTextColor() { return colorWithWhite(1, 0.6); }
    static Color darkTextColor() { return colorWithWhite(0, 1); }
    static Color groupTableViewBackgroundColor() { return colorWithRed(239 / 255.0, 239 / 255.0, 244 / 255.0); }

    Model model() const { return model_; }
    bool isPattern() const { return model_ == Model::Pattern; }
    const std::shared_ptr<const Image>& patternImage() const { return pattern_; }

    // Same colour, new alpha (a pattern keeps its image and takes the alpha).
    Color colorWithAlphaComponent(double alpha) const;

    // false for a pattern colour (the out-parameters are then left alone).
    bool getRed(double* r, double* g, double* b, double* a) const;
    // false unless the colour is a white colour.
    bool getWhite(double* w, double* a) const;

    double red() const { return r_; }
    double green() const { return g_; }
    double blue() const { return b_; }
    double alpha() const { return a_; }

    // Components as 8-bit values rounded to the nearest (for tests and pixel work).
    std::uint32_t argb32() const;

    // UIKit's isEqual: same model and components (pattern colours: same image).
    bool operator==(const Color& o) const;

private:
    Color(Model m, double r, double g, double b, double a) : model_(m), r_(r), g_(g), b_(b), a_(a) {}

    Model model_ = Model::White;
    double r_ = 0, g_ = 0, b_ = 0, a_ = 0;
    std::shared_ptr<const Image> pattern_;
};

}  // namespace ui

namespace cg {
// CGColor is UIColor's own value here: a context takes either.
using Color = ui::Color;
}  // namespace cg
