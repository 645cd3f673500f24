#include <gtest/gtest.h>

#include <cstdlib>

#include "GraphicsTestSupport.h"
#include "cg/Image.h"
#include "ui/GraphicsContext.h"
#include "ui/ImageEffects.h"

namespace image_effects_test {

using graphics_test_support::solidImage;

// Left half black, right half white, w x h pixels at scale 1.
ui::ImagePtr halves(int w, int h) {
    ui::GraphicsBeginImageContextWithOptions({double(w), double(h)}, true, 1);
    auto* c = ui::GraphicsGetCurrentContext();
    c->setFillColor(ui::Color::blackColor());
    c->fillRect(cg::Rect(0, 0, w / 2.0, h));
    c->setFillColor(ui::Color::whiteColor());
    c->fillRect(cg::Rect(w / 2.0, 0, w / 2.0, h));
    auto img = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    return img;
}

TEST(ImageEffects, BlurSpreadsAnEdgeSymmetricallyAndKeepsFlatAreasAndBorders) {
    auto img = halves(80, 20);
    auto out = ui::applyBlurWithRadius(*img, 4, std::nullopt, 1);
    ASSERT_TRUE(out && out->CGImage());
    EXPECT_EQ(out->CGImage()->width(), 80u);
    EXPECT_EQ(out->CGImage()->height(), 20u);
    const auto& px = *out->CGImage();
    // Far from the edge nothing changes, the image's own borders included (edges repeat).
    EXPECT_EQ(px.pixelAt(0, 0), (cg::Image::RGBA{0, 0, 0, 255}));
    EXPECT_EQ(px.pixelAt(79, 19), (cg::Image::RGBA{255, 255, 255, 255}));
    // Around the edge a ramp, the two sides mirror each other.
    const int left = px.pixelAt(38, 10).r, right = px.pixelAt(41, 10).r;
    EXPECT_GT(left, 40);
    EXPECT_LT(left, 128);
    EXPECT_NEAR(left + right, 255, 3);
    EXPECT_LT(px.pixelAt(34, 10).r, left);
    EXPECT_EQ(px.pixelAt(38, 0).r, px.pixelAt(38, 10).r);  // rows alike: nothing leaks vertically
}

TEST(ImageEffects, SaturationAndTint) {
    auto red = solidImage(10, 10, ui::Color::redColor());
    struct Case {
        double factor;
        std::optional<ui::Color> tint;
        cg::Image::RGBA expect;
        int tolerance;
    };
    const Case cases[] = {
        {1, std::nullopt, {255, 0, 0, 255}, 0},
        {0, std::nullopt, {54, 54, 54, 255}, 1},   // grey of the luminance
        {1.8, std::nullopt, {255, 0, 0, 255}, 0},  // clamped
        {1, ui::Color::colorWithWhite(1, 0.5), {255, 128, 128, 255}, 1},
        {0, ui::Color::colorWithWhite(0, 0), {54, 54, 54, 255}, 1},  // a clear tint does nothing
    };
    for (const auto& c : cases) {
        auto out = ui::applyBlurWithRadius(*red, 0, c.tint, c.factor);
        ASSERT_TRUE(out);
        auto p = out->CGImage()->pixelAt(5, 5);
        EXPECT_NEAR(p.r, c.expect.r, c.tolerance) << c.factor;
        EXPECT_NEAR(p.g, c.expect.g, c.tolerance) << c.factor;
        EXPECT_NEAR(p.b, c.expect.b, c.tolerance) << c.factor;
        EXPECT_EQ(p.a, 255);
    }
}

TEST(ImageEffects, MaskLimitsTheEffectAndScaleTurnsPointsIntoPixels) {
    auto img = halves(40, 40);
    // The mask is opaque in its top half only, at another size than the picture.
    ui::GraphicsBeginImageContextWithOptions({10, 10}, false, 1);
    auto* c = ui::GraphicsGetCurrentContext();
    c->setFillColor(ui::Color::blackColor());
    c->fillRect(cg::Rect(0, 0, 10, 5));
    auto mask = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    auto out = ui::applyBlurWithRadius(*img, 3, ui::Color::redColor().colorWithAlphaComponent(0.5), 1, mask);
    ASSERT_TRUE(out);
    const auto& px = *out->CGImage();
    EXPECT_EQ(px.pixelAt(19, 35), (cg::Image::RGBA{0, 0, 0, 255}));  // below: untouched
    EXPECT_GT(px.pixelAt(19, 5).r, 100);                             // above: blurred and tinted
    EXPECT_LT(px.pixelAt(19, 5).g, px.pixelAt(19, 5).r);

    // The same picture at scale 2 blurs twice as many pixels for the same radius.
    auto two = ui::Image::imageWithCGImage(img->CGImage(), 2);
    auto a = ui::applyBlurWithRadius(*img, 2, std::nullopt, 1);
    auto b = ui::applyBlurWithRadius(*two, 2, std::nullopt, 1);
    EXPECT_EQ(b->scale(), 2);
    EXPECT_GT(b->CGImage()->pixelAt(14, 20).r, a->CGImage()->pixelAt(14, 20).r);
}

TEST(ImageEffects, BoxBlurOfAPointIsAFlatSquareAfterOnePassEach) {
    // A picture without a bitmap gives none.
    EXPECT_FALSE(ui::applyBlurWithRadius(*ui::Image::create(), 5, std::nullopt, 1));
    // A single bright pixel spreads evenly and its total is kept within rounding.
    const int w = 21, h = 21, stride = w * 4;
    std::vector<unsigned char> px(std::size_t(stride) * h, 0);
    for (int ch = 0; ch < 4; ++ch) px[std::size_t(10 * stride + 10 * 4 + ch)] = 255;
    ui::boxBlurPixels(px.data(), w, h, stride, 3);
    long total = 0;
    for (int i = 3; i < stride * h; i += 4) total += px[std::size_t(i)];
    EXPECT_NEAR(total, 255, 40);
    EXPECT_GT(px[std::size_t(10 * stride + 10 * 4 + 3)], px[std::size_t(10 * stride + 12 * 4 + 3)]);
    EXPECT_EQ(px[std::size_t(10 * stride + 10 * 4 + 3)], px[std::size_t(10 * stride + 10 * 4)]);  // stays premultiplied
}

}  // namespace image_effects_test
