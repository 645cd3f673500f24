/*
 * Draws into bitmap contexts and image contexts, then reads single pixels or raw bytes back to pin
 * down orientation, byte layout, state handling and fills. Each test sets up a small context,
 * paints shapes with known edges, takes an image and compares `pixelAt` results, where row 0 is
 * the top of the picture. Image contexts live on a stack of current contexts, so every begin is
 * matched by an end within its test; a leftover one would break the later checks that no context
 * is current. Images are taken before the matching end, while the context is still current.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "GraphicsTestSupport.h"
#include "cg/BitmapContext.h"
#include "cg/Context.h"
#include "ui/GraphicsContext.h"

namespace context_test {

using cg::Rect;

// The lower-left triangle of user space (0,0)-(10,0)-(0,10).
void fillTriangle(cg::Context& c) {
    // The points are in user space, so the context's current matrix decides which image corner
    // gets painted. Callers arrange for one unit to equal one pixel on a 10 x 10 target; there the
    // slanted edge x + y = 10 joins two opposite corners and one corner pixel is fully covered.
    c.setFillColor(ui::Color::redColor());
    c.beginPath();
    c.moveToPoint(0, 0);
    c.addLineToPoint(10, 0);
    c.addLineToPoint(0, 10);
    c.closePath();
    c.fillPath();
}

// Which corner of the image is red: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
int redCorner(const cg::Image& img) {
    // These are the last column and row, not the sizes. The image must be at least 1 x 1, since
    // the unsigned subtraction would wrap on zero.
    std::size_t w = img.width() - 1, h = img.height() - 1;
    std::array<cg::Image::RGBA, 4> px = {img.pixelAt(0, 0), img.pixelAt(w, 0), img.pixelAt(0, h), img.pixelAt(w, h)};
    // Stays -1 if no corner matches and becomes 9 if more than one does, so neither result equals
    // a real corner. The alpha test matters because the slanted edge covers just half of two
    // corner pixels, which can read as fully red at partial alpha.
    int found = -1;
    for (int i = 0; i < 4; ++i)
        if (px[i].r == 255 && px[i].a == 255) found = found < 0 ? i : 9;
    return found;
}

TEST(Context, BitmapContextsDrawFromTheBottomLeftAndImageContextsFromTheTopLeft) {
    auto bitmap = cg::BitmapContext::create(nullptr, 10, 10, 8, 0, cg::ColorSpace::DeviceRGB,
                                            cg::ImageAlphaPremultipliedLast | cg::BitmapByteOrder32Big);
    ASSERT_TRUE(bitmap);
    EXPECT_TRUE(bitmap->getCTM().isIdentity());
    fillTriangle(*bitmap);
    EXPECT_EQ(redCorner(*bitmap->createImage()), 2);

    // The same drawing flipped lands in the opposite corner along y.
    auto flipped = cg::BitmapContext::create(nullptr, 10, 10, 8, 0, cg::ColorSpace::DeviceRGB,
                                             cg::ImageAlphaPremultipliedLast | cg::BitmapByteOrder32Big);
    // Together these map y to 10 - y, so y = 0 lands on the top edge. The order matters: scaling
    // first would map y to -(y + 10), outside the bitmap.
    flipped->translateCTM(0, 10);
    flipped->scaleCTM(1, -1);
    fillTriangle(*flipped);
    EXPECT_EQ(redCorner(*flipped->createImage()), 0);

    ui::GraphicsBeginImageContextWithOptions({5, 5}, false, 2);
    auto* ctx = ui::GraphicsGetCurrentContext();
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(ctx->pixelWidth(), 10u);
    // Core Graphics' view of a UIKit context: scaled and flipped.
    cg::AffineTransform ctm = ctx->getCTM();
    // User (0, 0) maps to (0, 10), the top edge counted from the bottom, and (5, 5) maps to (10,
    // 0). Five points at scale 2 give the 10 pixels.
    EXPECT_EQ(ctm, (cg::AffineTransform{2, 0, 0, -2, 0, 10}));
    // The matrix becomes {1, 0, 0, -1, 0, 10}: one unit is one pixel again, but the flip remains,
    // so the triangle ends up at the top left.
    ctx->scaleCTM(0.5, 0.5);  // back to pixels
    fillTriangle(*ctx);
    auto img = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    EXPECT_EQ(ui::GraphicsGetCurrentContext(), nullptr);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->scale(), 2);
    EXPECT_EQ(img->size(), (cg::Size{5, 5}));
    EXPECT_EQ(redCorner(*img->CGImage()), 0);

    ui::GraphicsBeginImageContextWithOptions({10, 10}, false, 1);
    ctx = ui::GraphicsGetCurrentContext();
    // A second flip cancels the built-in one: y goes to 10 - y and then back to y, so drawing
    // starts from the bottom left as in a plain bitmap.
    ctx->translateCTM(0, 10);
    ctx->scaleCTM(1, -1);
    fillTriangle(*ctx);
    img = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    EXPECT_EQ(redCorner(*img->CGImage()), 2);
}

TEST(Context, DrawImageIsUprightInBitmapsAndUpsideDownInImageContexts) {
    // Red top half, blue bottom half.
    ui::GraphicsBeginImageContextWithOptions({4, 4}, false, 1);
    auto* c = ui::GraphicsGetCurrentContext();
    c->setFillColor(ui::Color::redColor());
    c->fillRect(Rect(0, 0, 4, 2));
    c->setFillColor(ui::Color::blueColor());
    c->fillRect(Rect(0, 2, 4, 2));
    auto img = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    // Confirms the source picture itself has red on top, so a failure further down points at the
    // drawing call and not at the input.
    ASSERT_EQ(img->CGImage()->pixelAt(0, 0).r, 255);

    auto bitmap = cg::BitmapContext::create(nullptr, 4, 4, 8, 16, cg::ColorSpace::DeviceRGB,
                                            cg::ImageAlphaPremultipliedFirst | cg::BitmapByteOrder32Little);
    bitmap->drawImage(Rect(0, 0, 4, 4), *img->CGImage());
    EXPECT_EQ(bitmap->createImage()->pixelAt(0, 0).r, 255);  // upright

    ui::GraphicsBeginImageContextWithOptions({4, 4}, false, 1);
    c = ui::GraphicsGetCurrentContext();
    // The image's top row goes to the rectangle's largest y. In a flipped context that is the
    // lower edge, hence blue comes out on top.
    c->drawImage(Rect(0, 0, 4, 4), *img->CGImage());  // CG's call in a flipped context
    // Taken before the same context is cleared and drawn again; the check on this image at the end
    // relies on it keeping the first drawing.
    auto cgDrawn = ui::GraphicsGetImageFromCurrentImageContext();
    c->clearRect(Rect(0, 0, 4, 4));
    img->drawInRect(Rect(0, 0, 4, 4));  // UIKit's call
    auto uiDrawn = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    EXPECT_EQ(cgDrawn->CGImage()->pixelAt(0, 0).b, 255);  // upside down
    EXPECT_EQ(uiDrawn->CGImage()->pixelAt(0, 0).r, 255);  // upright
}

TEST(Context, BitmapBytesAreInTheRequestedOrder) {
    struct Case {
        std::uint32_t info;
        std::array<std::uint8_t, 4> bytes;  // for red FF, green 80, blue 40, alpha FF
    };
    // The alpha choice places alpha in a 32-bit pixel and the byte order says which end is stored
    // first. With alpha first the colour is 0xFFFF8040, and little-endian storage writes it as 40
    // 80 FF FF. The formats that skip alpha still expect FF in the spare byte after an opaque
    // fill.
    const Case cases[] = {
        {cg::ImageAlphaPremultipliedFirst | cg::BitmapByteOrder32Little, {0x40, 0x80, 0xFF, 0xFF}},  // BGRA
        {cg::ImageAlphaPremultipliedFirst | cg::BitmapByteOrderDefault, {0xFF, 0xFF, 0x80, 0x40}},   // ARGB
        {cg::ImageAlphaPremultipliedFirst | cg::BitmapByteOrder32Big, {0xFF, 0xFF, 0x80, 0x40}},     // ARGB
        {cg::ImageAlphaPremultipliedLast | cg::BitmapByteOrder32Big, {0xFF, 0x80, 0x40, 0xFF}},      // RGBA
        {cg::ImageAlphaPremultipliedLast | cg::BitmapByteOrderDefault, {0xFF, 0x80, 0x40, 0xFF}},    // RGBA
        {cg::ImageAlphaPremultipliedLast | cg::BitmapByteOrder32Little, {0xFF, 0x40, 0x80, 0xFF}},   // ABGR
        {cg::ImageAlphaNoneSkipLast | cg::BitmapByteOrderDefault, {0xFF, 0x80, 0x40, 0xFF}},
        {cg::ImageAlphaNoneSkipFirst | cg::BitmapByteOrder32Little, {0x40, 0x80, 0xFF, 0xFF}},
    };
    auto colour = ui::Color::fromRGB(0xFF8040);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.info);
        // The caller's memory: up to date after each drawing, without asking.
        std::vector<std::uint8_t> mem(2 * 2 * 4, 0);
        // `mem` is declared before the context and so outlives it, which is needed because the
        // context draws straight into it. A row is 2 pixels of 4 bytes, exactly 8 with no padding.
        auto ctx = cg::BitmapContext::create(mem.data(), 2, 2, 8, 8, cg::ColorSpace::DeviceRGB, c.info);
        ASSERT_TRUE(ctx);
        ctx->setFillColor(colour);
        ctx->fillRect(Rect(0, 1, 1, 1));  // the top-left pixel: memory row 0
        EXPECT_EQ((std::array<std::uint8_t, 4>{mem[0], mem[1], mem[2], mem[3]}), c.bytes);
        // Byte 8 is where memory row 1 begins. The OR is 0 only if all three bytes are 0.
        EXPECT_EQ(mem[4 * 2 + 0] | mem[4 * 2 + 1] | mem[4 * 2 + 2], 0);  // the bottom row is untouched

        // Bytes written by hand are seen by createImage and by later drawing.
        std::uint8_t* d = ctx->data();
        // Row 1 starts at byte 8 and column 1 adds 4, giving 12; the four bytes end exactly at the
        // end of the 16-byte buffer.
        std::copy(c.bytes.begin(), c.bytes.end(), d + 12);  // bottom-right pixel
        auto img = ctx->createImage();
        EXPECT_EQ(img->pixelAt(1, 1), (cg::Image::RGBA{0xFF, 0x80, 0x40, 0xFF}));
        ctx->setFillColor(ui::Color::blueColor());
        // Paints the bottom-left pixel, next to the one written by hand. A context that kept its
        // own stale copy of the pixels would wipe out the neighbour here.
        ctx->fillRect(Rect(0, 0, 1, 1));
        EXPECT_EQ(ctx->createImage()->pixelAt(1, 1), (cg::Image::RGBA{0xFF, 0x80, 0x40, 0xFF}));
        EXPECT_EQ(ctx->createImage()->pixelAt(0, 1).b, 0xFF);
    }
    // Premultiplied: half-transparent white stores half values.
    auto ctx = cg::BitmapContext::create(nullptr, 1, 1, 8, 4, cg::ColorSpace::DeviceRGB,
                                         cg::ImageAlphaPremultipliedLast | cg::BitmapByteOrder32Big);
    ctx->setFillColor(ui::Color::colorWithWhite(1, 0.5));
    ctx->fillRect(Rect(0, 0, 1, 1));
    const std::uint8_t* px = ctx->data();
    // Half of 255 is 127.5, so either 127 or 128 is accepted.
    EXPECT_NEAR(px[0], 128, 1);
    EXPECT_NEAR(px[3], 128, 1);

    // Grey without alpha takes one byte per pixel, so `data()[1]` is the second pixel.
    auto grey = cg::BitmapContext::create(nullptr, 3, 1, 8, 0, cg::ColorSpace::DeviceGray, cg::ImageAlphaNone);
    ASSERT_TRUE(grey);
    grey->setFillColor(ui::Color::colorWithWhite(0.5));
    grey->fillRect(Rect(1, 0, 1, 1));
    EXPECT_EQ(grey->data()[0], 0);
    EXPECT_NEAR(grey->data()[1], 128, 1);

    // Combinations Core Graphics refuses.
    EXPECT_FALSE(cg::BitmapContext::create(nullptr, 2, 2, 8, 0, cg::ColorSpace::DeviceRGB, cg::ImageAlphaLast));
    EXPECT_FALSE(
        cg::BitmapContext::create(nullptr, 2, 2, 16, 0, cg::ColorSpace::DeviceRGB, cg::ImageAlphaPremultipliedLast));
    // Two pixels of 4 bytes need 8 bytes per row, so 4 is refused, while a row length of 0 is
    // accepted elsewhere and leaves the length to the context.
    EXPECT_FALSE(cg::BitmapContext::create(nullptr, 2, 2, 8, 4, cg::ColorSpace::DeviceRGB,
                                           cg::ImageAlphaPremultipliedLast));  // row too short
}

TEST(Context, StateClipAlphaAndBlendModes) {
    auto ctx = cg::BitmapContext::create(nullptr, 4, 1, 8, 0, cg::ColorSpace::DeviceRGB,
                                         cg::ImageAlphaPremultipliedLast | cg::BitmapByteOrder32Big);
    // The fill colour, global alpha and clip set below all belong to the saved state, so the
    // restore undoes them together.
    ctx->saveGState();
    ctx->setFillColor(ui::Color::redColor());
    ctx->setAlpha(0.5);
    ctx->clipToRect(Rect(0, 0, 2, 1));
    ctx->fillRect(Rect(0, 0, 4, 1));
    ctx->restoreGState();
    auto img = ctx->createImage();
    EXPECT_NEAR(img->pixelAt(0, 0).a, 128, 1);
    // The colour reads as full red although alpha is about 128, because `pixelAt` gives values
    // with the premultiplication undone.
    EXPECT_EQ(img->pixelAt(0, 0).r, 255);
    EXPECT_EQ(img->pixelAt(2, 0).a, 0);  // clipped
    // Restored: opaque black fill, no clip.
    ctx->fillRect(Rect(3, 0, 1, 1));
    EXPECT_EQ(ctx->createImage()->pixelAt(3, 0), (cg::Image::RGBA{0, 0, 0, 255}));

    // No save surrounds the blend modes, so each one stays in force until the next call replaces
    // it.
    ctx->setBlendMode(cg::BlendMode::Clear);
    ctx->fillRect(Rect(3, 0, 1, 1));
    EXPECT_EQ(ctx->createImage()->pixelAt(3, 0).a, 0);
    ctx->setBlendMode(cg::BlendMode::Copy);
    ctx->setFillColor(ui::Color::colorWithRed(0, 0, 1, 0.5));
    ctx->fillRect(Rect(0, 0, 1, 1));  // replaces, does not blend
    auto p = ctx->createImage()->pixelAt(0, 0);
    EXPECT_EQ(p.r, 0);
    EXPECT_NEAR(p.a, 128, 1);
    // SourceIn paints only inside the shape, as Core Graphics does.
    ctx->setBlendMode(cg::BlendMode::SourceIn);
    ctx->setFillColor(ui::Color::greenColor());
    ctx->fillRect(Rect(0, 0, 1, 1));
    // This pixel still holds the half-transparent red of the first fill. Applying the mode across
    // the whole bitmap would treat the source as empty here and clear it.
    EXPECT_NEAR(ctx->createImage()->pixelAt(1, 0).a, 128, 1);

    // Opaque image contexts start black; clearing one gives black.
    ui::GraphicsBeginImageContextWithOptions({2, 2}, true, 1);
    ui::GraphicsGetCurrentContext()->setFillColor(ui::Color::whiteColor());
    // Takes no context argument: it fills the current context with the colour set on it just
    // before.
    ui::RectFill(Rect(0, 0, 1, 1));
    auto opaque = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    EXPECT_FALSE(opaque->CGImage()->hasAlpha());
    EXPECT_EQ(opaque->CGImage()->pixelAt(1, 1), (cg::Image::RGBA{0, 0, 0, 255}));
    EXPECT_EQ(opaque->CGImage()->pixelAt(0, 0), (cg::Image::RGBA{255, 255, 255, 255}));
}

TEST(Context, ImageContextsNestPerThreadAndScaleZeroIsTheScreens) {
    ui::GraphicsBeginImageContextWithOptions({10, 10}, false, 0);
    auto* outer = ui::GraphicsGetCurrentContext();
    EXPECT_EQ(outer->pixelWidth(), 20u);  // the main screen is 2x
    // This shorter call uses scale 1 and not the screen's, so 3 points give 3 pixels.
    ui::GraphicsBeginImageContext({3, 3});
    EXPECT_NE(ui::GraphicsGetCurrentContext(), outer);
    EXPECT_EQ(ui::GraphicsGetCurrentContext()->pixelWidth(), 3u);
    ui::GraphicsEndImageContext();
    EXPECT_EQ(ui::GraphicsGetCurrentContext(), outer);
    // A pushed context is not an image context.
    auto bitmap =
        cg::BitmapContext::create(nullptr, 1, 1, 8, 0, cg::ColorSpace::DeviceRGB, cg::ImageAlphaPremultipliedLast);
    // The stack gets a bare pointer, so `bitmap` has to stay alive until the pop.
    ui::GraphicsPushContext(bitmap.get());
    EXPECT_EQ(ui::GraphicsGetImageFromCurrentImageContext(), nullptr);
    ui::GraphicsEndImageContext();  // ignored
    EXPECT_EQ(ui::GraphicsGetCurrentContext(), bitmap.get());
    // The pop must come before the end call. While the bitmap is on top, ending does nothing, and
    // the outer image context would remain on the stack.
    ui::GraphicsPopContext();
    ui::GraphicsEndImageContext();
    EXPECT_EQ(ui::GraphicsGetCurrentContext(), nullptr);
    // Sizes a hair under a whole pixel count as that pixel.
    ui::GraphicsBeginImageContextWithOptions({10.3, 99.9999999}, false, 2);
    // Sizes round up after scaling: 10.3 x 2 = 20.6 gives 21, and 99.9999999 x 2 gives 200.
    EXPECT_EQ(ui::GraphicsGetCurrentContext()->pixelWidth(), 21u);
    EXPECT_EQ(ui::GraphicsGetCurrentContext()->pixelHeight(), 200u);
    ui::GraphicsEndImageContext();
}

TEST(Context, GradientAndPatternFills) {
    auto ctx = cg::BitmapContext::create(nullptr, 10, 1, 8, 0, cg::ColorSpace::DeviceRGB,
                                         cg::ImageAlphaPremultipliedLast | cg::BitmapByteOrder32Big);
    // With no locations listed the colours spread evenly, black at the start and white at the end.
    cg::Gradient g{{ui::Color::blackColor(), ui::Color::whiteColor()}, {}};
    ctx->drawLinearGradient(g, {0, 0}, {10, 0},
                            cg::GradientDrawsBeforeStartLocation | cg::GradientDrawsAfterEndLocation);
    auto img = ctx->createImage();
    // Pixel centres lie at 0.5 and 9.5 on a ten-unit ramp, so the ends are near 5% and 95% grey,
    // about 13 and 242.
    EXPECT_LT(img->pixelAt(0, 0).r, 20);
    EXPECT_GT(img->pixelAt(9, 0).r, 235);
    EXPECT_LT(img->pixelAt(3, 0).r, img->pixelAt(6, 0).r);

    // A pattern colour tiles its image from the origin.
    ui::GraphicsBeginImageContextWithOptions({2, 1}, false, 1);
    ui::GraphicsGetCurrentContext()->setFillColor(ui::Color::redColor());
    ui::RectFill(Rect(0, 0, 1, 1));
    ui::GraphicsGetCurrentContext()->setFillColor(ui::Color::blueColor());
    ui::RectFill(Rect(1, 0, 1, 1));
    auto twoColour = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    ui::GraphicsBeginImageContextWithOptions({6, 1}, false, 1);
    ui::GraphicsGetCurrentContext()->setFillColor(ui::Color::colorWithPatternImage(twoColour));
    ui::RectFill(Rect(0, 0, 6, 1));
    auto tiled = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    // The tile is 2 pixels wide, so column 4 repeats column 0, red, and column 5 repeats column 1,
    // blue.
    EXPECT_EQ(tiled->CGImage()->pixelAt(4, 0).r, 255);
    EXPECT_EQ(tiled->CGImage()->pixelAt(5, 0).b, 255);
}

}  // namespace context_test
