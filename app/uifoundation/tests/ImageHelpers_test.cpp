/*
 * Checks helpers that recolour, scale, crop, turn, decode, split and capture images, using small
 * bitmaps painted in code. Most tests paint a picture whose regions have known colours, run one
 * helper, then compare the size in points and probe single pixels of the result. Probes are exact
 * where pixels should survive untouched and allow a tolerance where redrawing or lossy encoding
 * may shift them. Some results are at scale 1 and others at the main screen's scale, so those
 * probes convert points to pixels first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

#include "app/uifoundation/UIImage+Cut.h"
#include "app/uifoundation/UIImage+Data.h"
#include "app/uifoundation/UIImage+Resize.h"
#include "app/uifoundation/UIImage+Rotate.h"
#include "app/uifoundation/UIImage+SplitImageIntoTwoParts.h"
#include "app/uifoundation/UIImage+UIImageOption.h"
#include "app/uifoundation/UIImage+grayscale.h"
#include "app/uifoundation/UIImage+resizableImage.h"
#include "app/uifoundation/UIView+ZelScreenshot.h"
#include "ns/Settings.h"
#include "ui/GraphicsContext.h"
#include "ui/View.h"

namespace image_helpers_test {

using RGBA = cg::Image::RGBA;
constexpr RGBA kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kClear{0, 0, 0, 0};

// A w x h pixel picture painted by the function of (x, y).
ui::ImagePtr picture(std::size_t w, std::size_t h, const std::function<RGBA(std::size_t, std::size_t)>& paint,
                     double scale = 1, ui::ImageOrientation orientation = ui::ImageOrientation::Up) {
    // Four bytes a pixel in R, G, B, A order, with rows packed without padding. In a picture 4
    // pixels wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    std::vector<std::uint8_t> rgba(w * h * 4);
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x) {
            RGBA p = paint(x, y);
            std::uint8_t* o = &rgba[(y * w + x) * 4];
            o[0] = p.r, o[1] = p.g, o[2] = p.b, o[3] = p.a;
        }
    return ui::Image::imageWithCGImage(cg::Image::createWithRGBA(w, h, rgba.data(), w * 4), scale, orientation);
}

ui::ImagePtr solid(std::size_t w, std::size_t h, RGBA colour) {
    return picture(w, h, [colour](std::size_t, std::size_t) { return colour; });
}

// Reads the bitmap itself, so x and y count pixels, not points, and the image's orientation plays
// no part.
RGBA at(const ui::ImagePtr& image, std::size_t x, std::size_t y) { return image->CGImage()->pixelAt(x, y); }

// The byte channels are promoted to int before subtracting, so 250 - 255 gives -5 and not a
// wrapped value. All four channels must be within the tolerance, alpha included.
bool near(RGBA a, RGBA b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

// Sizes are in points and compared exactly. A failed ASSERT leaves only this function; the calling
// test goes on with its next line.
void expectSize(const ui::ImagePtr& image, double w, double h) {
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size().width, w);
    EXPECT_EQ(image->size().height, h);
}

// ---- grey ----

TEST(ImageHelpers, GreyWeighsTheChannelsAndKeepsAlpha) {
    struct Case {
        RGBA in;
        std::uint8_t grey;
    };
    // The weights behind these values are 0.3, 0.59 and 0.11. Rounding would turn the red case
    // into 77, so these exact numbers also pin down the truncation.
    const Case cases[] = {
        {kRed, 76},     // 255 x 0.3 = 76.5, truncated
        {kGreen, 150},  // 150.45
        {kBlue, 28},    // 28.05
        {{0, 0, 0, 255}, 0},
    };
    for (const Case& c : cases) {
        auto grey = grayscale::convertToGrayscale(*solid(2, 2, c.in));
        ASSERT_NE(grey, nullptr);
        EXPECT_EQ(at(grey, 1, 1), (RGBA{c.grey, c.grey, c.grey, 255})) << int(c.grey);
    }
    auto clear = grayscale::convertToGrayscale(*solid(2, 2, kClear));
    // Only alpha is checked, since colour under zero alpha cannot be seen.
    EXPECT_EQ(at(clear, 0, 0).a, 0);
}

TEST(ImageHelpers, GreyIsDrawnAtThePointSize) {
    // 4 x 4 pixels at scale 2 is 2 x 2 points: the copy is 2 x 2 pixels at scale 1.
    auto grey = grayscale::convertToGrayscale(*picture(
        4, 4, [](auto, auto) { return kRed; }, 2));
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->pixelSize(), (cg::Size{2, 2}));
    EXPECT_EQ(grey->scale(), 1);
}

// ---- scaling ----

TEST(ImageHelpers, ScalingByAFactor) {
    auto photo = solid(100, 80, kBlue);
    // A factor of zero or less hands back the very same image: the comparison is between pointers,
    // not pixels.
    EXPECT_EQ(grayscale::scaleImage(photo, 0), photo);
    EXPECT_EQ(grayscale::scaleImage(photo, -1), photo);
    auto half = grayscale::scaleImage(photo, 0.5f);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->pixelSize(), (cg::Size{50, 40}));
    EXPECT_EQ(half->scale(), 1);
    EXPECT_TRUE(near(at(half, 25, 20), kBlue));
    EXPECT_EQ(grayscale::scaleImage(nullptr, 0.5f), nullptr);
}

TEST(ImageHelpers, ScalingToFitTheLongestSide) {
    // The upload limit is 640; a tenth of every size keeps the fixtures small.
    struct Case {
        std::size_t w, h;
        double outW, outH;
    };
    // The longer side sets the factor for both: 128 x 96 is scaled by 64 / 128 = 0.5 to 64 x 48,
    // and the upright case mirrors it.
    const Case cases[] = {{128, 96, 64, 48}, {96, 128, 48, 64}, {100, 100, 64, 64}};
    for (const Case& c : cases) {
        auto scaled = grayscale::scaleImageToResolution(solid(c.w, c.h, kRed), 64);
        ASSERT_NE(scaled, nullptr);
        EXPECT_EQ(scaled->pixelSize(), (cg::Size{c.outW, c.outH})) << c.w << "x" << c.h;
        EXPECT_EQ(scaled->scale(), 1);
    }
    auto fits = solid(64, 48, kRed);
    // A longest side equal to the limit already fits, so the same object comes back without a
    // redraw.
    EXPECT_EQ(grayscale::scaleImageToResolution(fits, 64), fits);
    // The limit is on pixels: 128 x 96 pixels at scale 2 is 64 x 48 points, and too large.
    auto dense = picture(
        128, 96, [](auto, auto) { return kRed; }, 2);
    EXPECT_EQ(grayscale::scaleImageToResolution(dense, 64)->pixelSize(), (cg::Size{64, 48}));
}

// ---- stretchable ----

TEST(ImageHelpers, CapInsetsOrTheLegacyStretchableForm) {
    auto background = solid(30, 30, kBlue);
    // The order is top, left, bottom, right. The fractions show the difference between the two
    // forms: the modern one keeps them, while the legacy one cuts 10.7 to 10 and 5.9 to 5.
    const ui::EdgeInsets insets{5.9, 10.7, 7, 12};

    auto modern = resizableImage::customizeResizeableImageWithCapInsets(*background, insets);
    ASSERT_NE(modern, nullptr);
    EXPECT_TRUE(modern->isResizable());
    EXPECT_EQ(modern->capInsets(), insets);

    // The override goes into the shared settings, so the modern case has to run before this line.
    ns::Settings::shared()->setOverride("systemVersion", ns::Value("4.3"));
    auto legacy = resizableImage::customizeResizeableImageWithCapInsets(*background, insets);
    ASSERT_NE(legacy, nullptr);
    EXPECT_EQ(legacy->leftCapWidth(), 10);
    EXPECT_EQ(legacy->topCapHeight(), 5);
    // The legacy form stretches one point.
    EXPECT_EQ(legacy->capInsets().right, 30 - 10 - 1);
}

// ---- cut ----

TEST(ImageHelpers, AspectFillCutsTheOverflowEvenly) {
    // Blue in the middle, other colours in the parts that must be cut off.
    auto wide = picture(200, 100, [](std::size_t x, std::size_t) { return x < 50 ? kRed : x >= 150 ? kGreen : kBlue; });
    auto tall = picture(100, 200, [](std::size_t, std::size_t y) { return y < 50 ? kRed : y >= 150 ? kGreen : kBlue; });
    for (const auto& source : {wide, tall}) {
        auto cut = Cut::clipImageWithScaleWithsize(*source, {100, 100});
        expectSize(cut, 100, 100);
        for (auto [x, y] : {std::pair{0, 0}, {99, 0}, {0, 99}, {99, 99}, {50, 50}})
            EXPECT_TRUE(near(at(cut, x, y), kBlue)) << source->size().width << " at " << x << "," << y;
    }

    // A square into a wide slot: full width, top and bottom cut.
    auto rows = picture(100, 100, [](std::size_t, std::size_t y) { return y < 25 ? kRed : y >= 75 ? kGreen : kBlue; });
    // The factor is 2, so the square becomes 200 x 200 and loses 50 rows at the top and bottom.
    // Those are source rows 0 to 24 and 75 to 99, the red and green bands.
    auto strip = Cut::clipImageWithScaleWithsize(*rows, {200, 100});
    expectSize(strip, 200, 100);
    // Rows 2 and 97 lie just inside the cut, clear of the edge rows where scaling may blend in the
    // neighbouring band.
    EXPECT_TRUE(near(at(strip, 100, 2), kBlue));
    EXPECT_TRUE(near(at(strip, 100, 97), kBlue));

    auto rounded = Cut::clipImageWithScaleWithsize(*wide, {100, 100}, 20, 0);
    expectSize(rounded, 100, 100);
    // Rounding leaves the corner pixel fully transparent, while the middle keeps its colour.
    EXPECT_EQ(at(rounded, 0, 0).a, 0);
    EXPECT_TRUE(near(at(rounded, 50, 50), kBlue));
}

// ---- turning ----

TEST(ImageHelpers, TurningFitsTheCanvasToTheTurnedPicture) {
    // Red top-left quarter on blue.
    auto marked = picture(100, 50, [](std::size_t x, std::size_t y) { return x < 50 && y < 25 ? kRed : kBlue; });

    // The size check is exact, although the cosine of pi / 2 is not quite zero in floating point,
    // so that tiny remainder must not reach the canvas size.
    auto quarter = Rotate::rotate(marked, std::numbers::pi / 2);
    expectSize(quarter, 50, 100);
    // Turned clockwise: the top-left corner goes to the top right.
    EXPECT_TRUE(near(at(quarter, 37, 25), kRed));
    // A clockwise quarter turn takes (x, y) to (50 - y, x), so the red quarter lands on x 25 to
    // 50, y 0 to 50. The probes sit at the centres of three quarters, well away from blended
    // borders.
    EXPECT_TRUE(near(at(quarter, 12, 25), kBlue));
    EXPECT_TRUE(near(at(quarter, 37, 75), kBlue));

    auto half = Rotate::rotate(marked, std::numbers::pi);
    expectSize(half, 100, 50);
    // A half turn takes (x, y) to (100 - x, 50 - y), which moves red to the bottom right quarter,
    // centred near (75, 37).
    EXPECT_TRUE(near(at(half, 75, 37), kRed));
    EXPECT_TRUE(near(at(half, 25, 12), kBlue));

    auto eighth = Rotate::rotate(marked, std::numbers::pi / 4);
    ASSERT_NE(eighth, nullptr);
    // The box around a turned picture is w cos + h sin wide, here (100 + 50) / sqrt(2), about
    // 106.07. The slack of 1 allows for a whole-number canvas.
    EXPECT_NEAR(eighth->size().width, 150 / std::sqrt(2.0), 1);
    EXPECT_NEAR(eighth->size().height, 150 / std::sqrt(2.0), 1);

    // This helper takes degrees where the one above takes radians; 90 must match the quarter turn.
    auto degrees = UIImageOption::imageRotatedWithDegrees(*marked, 90);
    expectSize(degrees, 50, 100);
    EXPECT_TRUE(near(at(degrees, 37, 25), kRed));
    EXPECT_EQ(Rotate::rotate(nullptr, 1), nullptr);
}

TEST(ImageHelpers, UprightCopiesMatchTheOrientation) {
    // Every pixel of a 4 x 2 bitmap differs, so any wrong turn or mirror shows.
    auto paint = [](std::size_t x, std::size_t y) {
        // Red runs 40, 100, 160, 220 across and green 60, 180 down, so each value fits a byte and
        // each pixel names its own position.
        return RGBA{std::uint8_t(40 + 60 * x), std::uint8_t(60 + 120 * y), 128, 255};
    };
    using O = ui::ImageOrientation;
    for (O o : {O::Up, O::Down, O::Left, O::Right, O::UpMirrored, O::DownMirrored, O::LeftMirrored, O::RightMirrored}) {
        auto source = picture(4, 2, paint, 1, o);
        auto upright = UIImageOption::rotateImage(source);
        ASSERT_NE(upright, nullptr);
        EXPECT_EQ(upright->imageOrientation(), O::Up);
        EXPECT_EQ(upright->size(), source->size()) << int(o);
        // The bytes must equal those of the library's own upright copy, with no tolerance, so a
        // redraw that blends pixels fails too.
        EXPECT_EQ(upright->CGImage()->copyRGBA(), source->imageWithUpOrientation()->CGImage()->copyRGBA())
            << "orientation " << int(o);
    }
}

// ---- bytes and colours ----

TEST(ImageHelpers, ImagesFromByteLists) {
    EXPECT_EQ(Data::imageWithBinaryData(ns::Value()), nullptr);
    EXPECT_EQ(Data::imageWithBinaryData(ns::Value(ns::Array{})), nullptr);
    // The lowest bytes of 256 and 511 are 0 and 255, which form no image, so decoding fails with
    // null.
    EXPECT_EQ(Data::imageWithBinaryData(ns::Value(ns::Array{ns::Value(256), ns::Value(511)})), nullptr);

    // A PNG's bytes with 256 or 512 added to each still decode: only the lowest byte counts.
    auto png = ui::ImagePNGRepresentation(solid(3, 2, kGreen));
    ASSERT_TRUE(png);
    ns::Array numbers;
    // A PNG starts with byte 137, which goes in as 137 + 512 = 649; its lowest byte is 137 again.
    // Alternating the offset rules out a helper that merely subtracts a constant.
    for (std::size_t i = 0; i < png->size(); ++i) numbers.push_back(ns::Value(int((*png)[i]) + (i % 2 ? 256 : 512)));
    auto decoded = Data::imageWithBinaryData(ns::Value(numbers));
    expectSize(decoded, 3, 2);
    // PNG is lossless, so the last pixel must match exactly.
    EXPECT_EQ(at(decoded, 2, 1), kGreen);
}

TEST(ImageHelpers, OneColourImage) {
    auto dot = Data::imageWithColor(ui::Color::colorWithRed(1, 0, 0, 1));
    expectSize(dot, 1, 1);
    // One point is one pixel here, so the scale is 1 whatever the screen's is.
    EXPECT_EQ(dot->pixelSize(), (cg::Size{1, 1}));
    EXPECT_EQ(at(dot, 0, 0), kRed);
}

// ---- resizing ----

TEST(ImageHelpers, ResizedCopiesAreSharpAndUpright) {
    const double s = ui::mainScreenScale();
    auto halves = picture(10, 20, [](std::size_t, std::size_t y) { return y < 10 ? kRed : kBlue; });
    auto small = Resize::scaleToSize(*halves, {5, 10});
    expectSize(small, 5, 10);
    EXPECT_EQ(small->scale(), s);
    EXPECT_EQ(small->pixelSize(), (cg::Size{5 * s, 10 * s}));
    EXPECT_TRUE(near(at(small, 1, 1), kRed));
    // At a screen scale of 2 this is row 18 of 20, inside the blue half and short of the last row.
    EXPECT_TRUE(near(at(small, 1, std::size_t(10 * s) - 2), kBlue));

    auto banner = solid(10, 3, kRed);
    expectSize(Resize::scaleToHeightAspectFit(*banner, 2), 6, 2);  // 6.67 floored
    expectSize(Resize::scaleToWidthAspectFit(*banner, 4), 4, 1);   // 1.2 floored
}

// ---- tearing ----

TEST(ImageHelpers, TearingGivesTwoComplementaryHalves) {
    const double s = ui::mainScreenScale();
    auto ticket = solid(40, 20, kRed);
    // Both parts keep the full 40 x 20 canvas, each transparent where the other has the picture,
    // so laying one over the other lines them up.
    auto parts = SplitImageIntoTwoParts::splitImageIntoTwoParts(ticket);
    ASSERT_EQ(parts.size(), 2u);
    for (const auto& part : parts) {
        expectSize(part, 40, 20);
        EXPECT_EQ(part->scale(), s);
    }
    // The tear wanders between x = 18 and 22 points.
    const auto y = std::size_t(10 * s), left = std::size_t(2 * s), right = std::size_t(38 * s);
    // The probes at 2 and 38 points stay far from the tear on both sides, and no pixel within its
    // range is checked.
    EXPECT_TRUE(near(at(parts[0], left, y), kRed));
    EXPECT_EQ(at(parts[0], right, y).a, 0);
    EXPECT_EQ(at(parts[1], left, y).a, 0);
    EXPECT_TRUE(near(at(parts[1], right, y), kRed));
    EXPECT_TRUE(SplitImageIntoTwoParts::splitImageIntoTwoParts(nullptr).empty());
}

// ---- snapshots ----

TEST(ImageHelpers, SnapshotsOfViews) {
    auto view = ui::View::createWithFrame({0, 0, 30, 20});
    view->setBackgroundColor(ui::Color::colorWithRed(1, 0, 0, 1));
    auto inner = ui::View::createWithFrame({10, 5, 10, 10});
    inner->setBackgroundColor(ui::Color::colorWithRed(0, 0, 1, 1));
    view->addSubview(inner);

    auto shot = ZelScreenshot::zelScreenshot(*view);
    expectSize(shot, 30, 20);
    EXPECT_FALSE(shot->CGImage()->hasAlpha());  // it went through JPEG
    // JPEG is lossy, so these probes allow 24 a channel instead of the usual 8. The second one is
    // the centre of the inner view, which covers x 10 to 20 and y 5 to 15.
    EXPECT_TRUE(near(at(shot, 2, 2), kRed, 24));
    EXPECT_TRUE(near(at(shot, 15, 10), kBlue, 24));

    // The origin is truncated: (10.9, 5.9) cuts from (10, 5), all of the inner view.
    auto part = ZelScreenshot::screenImage(*view, {10.9, 5.9, 10, 10});
    expectSize(part, 10, 10);
    // These exact matches need a cut without lossy encoding. Rounding the origin to (11, 6) would
    // put pixel (9, 9) at (20, 15), just outside the inner view, and show red.
    EXPECT_EQ(at(part, 0, 0), kBlue);
    EXPECT_EQ(at(part, 9, 9), kBlue);
}

}  // namespace image_helpers_test
