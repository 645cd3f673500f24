/*
 * Exercises the ui image API end to end: pictures are drawn or built from raw bytes, then
 * stretched, encoded, decoded, cropped, turned or looked up by name, and the resulting pixels are
 * compared with worked-out values. Drawing follows one path throughout: begin an image context,
 * paint into it, take the image, end the context. The context is shared global state, so each
 * begin needs its matching end before the next check. The tests of named images share a fixture
 * that writes a small bundle to disk, points an environment variable at it and puts the
 * environment and screen scale back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "GraphicsTestSupport.h"
#include "cg/Registration.h"
#include "ns/Value.h"
#include "ns/testing/Fixture.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"

namespace image_test {

using cg::Rect;
using graphics_test_support::solidImage;

// 30 x 30 pixels: coloured 10-pixel corners, grey edges, white middle.
ui::ImagePtr nineSliceSource() {
    // Scale 1 makes points and pixels the same, so the rectangles below can be read as pixel
    // positions.
    ui::GraphicsBeginImageContextWithOptions({30, 30}, false, 1);
    auto* c = ui::GraphicsGetCurrentContext();
    // Painting runs from back to front: grey covers the whole square, then the white middle and
    // the corners go over it. What stays grey is the four edge strips. Filling grey later would
    // wipe out the rest.
    c->setFillColor(ui::Color::grayColor());
    c->fillRect(Rect(0, 0, 30, 30));
    c->setFillColor(ui::Color::whiteColor());
    c->fillRect(Rect(10, 10, 10, 10));
    const std::pair<Rect, ui::Color> corners[] = {
        {Rect(0, 0, 10, 10), ui::Color::redColor()},
        {Rect(20, 0, 10, 10), ui::Color::greenColor()},
        {Rect(0, 20, 10, 10), ui::Color::blueColor()},
        {Rect(20, 20, 10, 10), ui::Color::yellowColor()},
    };
    for (const auto& [r, col] : corners) {
        c->setFillColor(col);
        c->fillRect(r);
    }
    // The image has to be taken while the context is still current, so this comes before the end
    // call.
    auto img = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    return img;
}

// Draws the 30 x 30 source at its own size and at two larger ones, then samples corners, edge and
// middle. With caps of 10 on each side a 10 x 10 centre is left to stretch: at 60 x 40 it becomes
// 40 x 20, while the corners stay 10 x 10.
TEST(Image, NineSliceKeepsCornersAtEverySize) {
    auto stretchy = nineSliceSource()->resizableImageWithCapInsets({10, 10, 10, 10});
    for (cg::Size s : {cg::Size{30, 30}, cg::Size{60, 40}, cg::Size{100, 100}}) {
        // The trace adds the width to a failure message, which tells the three sizes apart.
        SCOPED_TRACE(s.width);
        ui::GraphicsBeginImageContextWithOptions(s, false, 1);
        stretchy->drawInRect(Rect(0, 0, s.width, s.height));
        auto out = ui::GraphicsGetImageFromCurrentImageContext();
        ui::GraphicsEndImageContext();
        const auto& px = *out->CGImage();
        std::size_t w = px.width(), h = px.height();
        using P = cg::Image::RGBA;
        // The whole 10 x 10 corners keep their colour, to the last pixel.
        EXPECT_EQ(px.pixelAt(0, 0), (P{255, 0, 0, 255}));
        // Pixel (9, 9) is the innermost one of the red corner, so a cap scaled down or blended
        // with its neighbours would show here.
        EXPECT_EQ(px.pixelAt(9, 9), (P{255, 0, 0, 255}));
        // Column w - 10 is the first of the right cap: 50 when the width is 60.
        EXPECT_EQ(px.pixelAt(w - 10, 0), (P{0, 255, 0, 255}));
        EXPECT_EQ(px.pixelAt(0, h - 1), (P{0, 0, 255, 255}));
        EXPECT_EQ(px.pixelAt(w - 10, h - 10), (P{255, 255, 0, 255}));
        EXPECT_EQ(px.pixelAt(w - 1, h - 1), (P{255, 255, 0, 255}));
        // Edges stretch grey, the middle white, with no colour bleeding in.
        EXPECT_EQ(px.pixelAt(w / 2, 0).r, 128);
        EXPECT_EQ(px.pixelAt(w / 2, h / 2), (P{255, 255, 255, 255}));
        // Column 10 is the first one past the left cap. It must already be white, not a mix with
        // the grey edge beside it.
        EXPECT_EQ(px.pixelAt(10, h / 2), (P{255, 255, 255, 255}));
    }
    // The legacy form stretches one point in the middle.
    auto legacy = nineSliceSource()->stretchableImageWithLeftCapWidth(10, 12);
    // Insets run top, left, bottom, right. The far caps are what remains after the near cap and
    // the one stretched point: bottom 30 - 12 - 1 = 17, right 30 - 10 - 1 = 19.
    EXPECT_EQ(legacy->capInsets(), (ui::EdgeInsets{12, 10, 17, 19}));
    EXPECT_EQ(legacy->leftCapWidth(), 10);
    // Two zero caps mean no caps at all, so the whole picture stretches and the one-point rule
    // above does not apply.
    auto whole = nineSliceSource()->stretchableImageWithLeftCapWidth(0, 0);
    EXPECT_EQ(whole->capInsets(), ui::EdgeInsetsZero);
}

// A solid stretched picture of a fractional size stays solid where its cells
// meet: no seam lets the background through between two cells.
TEST(Image, NineSliceCellsMeetWithoutSeams) {
    auto solid = solidImage(16, 16, ui::Color::fromRGB(0x53AB3A))->resizableImageWithCapInsets({4, 4, 4, 4});
    // At scale 2 these rectangles end between pixels: the first is 285.8667 x 2 = 571.7334 pixels
    // wide. The second also starts off the grid, at 0.8 and 0.6 pixels.
    for (const Rect r : {Rect(0, 0, 285.8667, 34.1333), Rect(0.4, 0.3, 60.25, 20.7)}) {
        SCOPED_TRACE(r.size.width);
        // The context is not opaque, so its background is clear and a gap between two cells would
        // show as alpha below 255.
        ui::GraphicsBeginImageContextWithOptions({300, 40}, false, 2);
        solid->drawInRect(r);
        auto out = ui::GraphicsGetImageFromCurrentImageContext();
        ui::GraphicsEndImageContext();
        const auto& px = *out->CGImage();
        // Counts the pixels that are not fully opaque. The loops round the near edges up and the
        // far edges down, since a pixel the rectangle covers in part may rightly be translucent:
        // for x from 0.8 to 121.3 they visit 1 to 120. Checking the count once gives a single
        // failure instead of one for each pixel.
        int thin = 0;
        // Every pixel wholly inside the rectangle is opaque.
        for (int y = int(std::ceil(r.minY() * 2)); y < int(std::floor(r.maxY() * 2)); ++y)
            for (int x = int(std::ceil(r.minX() * 2)); x < int(std::floor(r.maxX() * 2)); ++x)
                thin += px.pixelAt(std::size_t(x), std::size_t(y)).a != 255;
        EXPECT_EQ(thin, 0);
    }
}

// The fast PNG holds the pixels the small one holds, and its colour type is
// the one Cairo writes (RGB for an opaque picture, RGBA otherwise).
TEST(Image, FastPngHoldsTheSamePixelsAsTheSmallOne) {
    std::vector<std::uint8_t> rgba(16 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            // Four bytes a pixel and 16 pixels a row give the stride of 64 passed to
            // createWithRGBA below.
            std::uint8_t* p = &rgba[(y * 16 + x) * 4];
            p[0] = std::uint8_t(x * 16), p[1] = std::uint8_t(y * 32), p[2] = 200;
            // The top four rows are opaque; below them alpha climbs from 0 at x = 0 to 15 x 17 =
            // 255 at x = 15. The second case takes just the first four rows of this buffer, which
            // makes an opaque picture out of four-channel data.
            p[3] = y < 4 ? 255 : std::uint8_t(x * 17);  // a transparent corner too
        }
    struct Case {
        const char* name;
        ui::ImagePtr image;
        // In a PNG, 8 signature bytes, 4 of length, 4 of chunk type, 4 of width, 4 of height and 1
        // of bit depth come first, which puts the colour type at offset 25. Type 2 is RGB, type 6
        // is RGBA.
        std::uint8_t colourType;  // byte 25 of the file
    };
    const Case cases[] = {
        {"translucent", ui::Image::imageWithCGImage(cg::Image::createWithRGBA(16, 8, rgba.data(), 64), 2), 6},
        {"opaque ARGB", ui::Image::imageWithCGImage(cg::Image::createWithRGBA(16, 4, rgba.data(), 64), 2), 2},
        {"opaque RGB", solidImage(5, 3, ui::Color::fromRGB(0x53AB3A)), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto small = ui::ImagePNGRepresentation(c.image);
        auto fast = ui::ImagePNGRepresentation(c.image, ui::PNGCompression::Fast);
        ASSERT_TRUE(small && fast);
        // Guards the index below: offset 25 exists only if the file has more than 25 bytes.
        ASSERT_GT(fast->size(), 25u);
        EXPECT_EQ((*fast)[25], c.colourType);
        EXPECT_EQ((*small)[25], c.colourType);
        auto a = ui::Image::imageWithData(*small), b = ui::Image::imageWithData(*fast);
        ASSERT_TRUE(a && b);
        // The two decoded pictures are compared with each other and not with the source bytes,
        // because premultiplying translucent colours rounds them. Both files must carry the same
        // rounded result.
        EXPECT_EQ(a->CGImage()->copyRGBA(), b->CGImage()->copyRGBA());
    }
}

// A context begun with an image draws on that image's pixels only when
// nothing else holds the image; a held image never changes.
TEST(Image, ContextWithAnImageNeverWritesAHeldImage) {
    // Makes 4 x 4 pixels at scale 2, that is 2 x 2 points. Each call returns a new image, so the
    // two halves of the test do not share pixels.
    auto red = [] { return solidImage(4, 4, ui::Color::redColor(), 2); };
    auto drawBlueCorner = [] {
        auto* c = ui::GraphicsGetCurrentContext();
        c->setFillColor(ui::Color::blueColor());
        c->fillRect(Rect(0, 0, 1, 1));  // points: 2 x 2 pixels
    };
    using P = cg::Image::RGBA;

    auto held = red();
    // The test keeps its own pointer in held, so the context has to draw on a copy.
    ui::GraphicsBeginImageContextWithImage(held);
    drawBlueCorner();
    auto drawn = ui::GraphicsEndImageContextTakingImage();
    ASSERT_TRUE(drawn);
    EXPECT_EQ(held->CGImage()->pixelAt(0, 0), (P{255, 0, 0, 255}));
    EXPECT_EQ(drawn->CGImage()->pixelAt(0, 0), (P{0, 0, 255, 255}));
    // A pixel outside the blue corner is still red: the context starts from the image's picture,
    // not from an empty bitmap.
    EXPECT_EQ(drawn->CGImage()->pixelAt(3, 3), (P{255, 0, 0, 255}));
    EXPECT_EQ(drawn->scale(), 2);
    EXPECT_EQ(drawn->size(), (cg::Size{2, 2}));

    auto sole = red();
    // Noted before the image is given away. The address is compared later and not read through.
    const void* pixels = sole->CGImage()->internalSurface();
    // Moving the pointer gives up the test's reference. Passing sole by copy would leave a second
    // holder and force the copy that this half must show is avoided.
    ui::GraphicsBeginImageContextWithImage(std::move(sole));
    drawBlueCorner();
    auto taken = ui::GraphicsEndImageContextTakingImage();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->CGImage()->internalSurface(), pixels);  // no copy made
    EXPECT_EQ(taken->CGImage()->pixelAt(1, 1), (P{0, 0, 255, 255}));

    // Taking pops only image contexts; the stack stays balanced.
    EXPECT_EQ(ui::GraphicsGetCurrentContext(), nullptr);
    // With no image context left, taking one returns null.
    EXPECT_EQ(ui::GraphicsEndImageContextTakingImage(), nullptr);
}

// A small GIF with two frames: uncompressed LZW (a clear code before every
// run of literals keeps the codes 8 bits wide).
ns::Data twoFrameGif() {
    // The screen size is stored low byte first: 4 wide, 2 high. The flag byte 0xF0 announces a
    // global colour table, and its low three bits, being 0, give that table 2 entries.
    ns::Data g = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 2, 0, 0xF0, 0, 0};
    // Global colour table of 2 entries: red, blue.
    g.insert(g.end(), {255, 0, 0, 0, 0, 255});
    // Loop for ever.
    const std::uint8_t loop[] = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
    g.insert(g.end(), std::begin(loop), std::end(loop));
    // Appends one whole frame to g in the order the format needs: control block, image descriptor,
    // then the pixel data. The control block applies to the image that follows it, so the delay
    // has to come first.
    auto frame = [&](std::uint8_t index, std::uint16_t delayCs) {
        // The delay is in hundredths of a second, low byte first. The packed byte 0x04 asks for
        // the frame to be left in place and sets no transparent colour.
        const std::uint8_t gce[] = {0x21, 0xF9, 4, 0x04, std::uint8_t(delayCs & 0xFF), std::uint8_t(delayCs >> 8),
                                    0,    0};
        g.insert(g.end(), std::begin(gce), std::end(gce));
        // The frame covers the full 4 x 2 screen from the origin and brings no colour table of its
        // own, so index 0 is red and 1 is blue from the global table.
        const std::uint8_t desc[] = {0x2C, 0, 0, 0, 0, 4, 0, 2, 0, 0};
        g.insert(g.end(), std::begin(desc), std::end(desc));
        g.push_back(7);  // minimum code size: codes are 8 bits, clear = 128, end = 129
        std::vector<std::uint8_t> codes = {128};
        // One code for each of the 4 x 2 pixels. Because codes are 8 bits wide, each fills exactly
        // one byte and no bit packing is needed.
        for (int i = 0; i < 8; ++i) codes.push_back(index);
        codes.push_back(129);
        // Length of the data sub-block: a clear code, eight pixels and an end code make 10. It is
        // a single byte, so this way of writing holds for at most 255 codes.
        g.push_back(std::uint8_t(codes.size()));
        g.insert(g.end(), codes.begin(), codes.end());
        // A sub-block of length zero closes the frame's data.
        g.push_back(0);
    };
    // Delays of 10 and 20 hundredths add up to the 0.3 seconds that the round-trip test expects as
    // the duration.
    frame(0, 10);
    frame(1, 20);
    g.push_back(0x3B);
    return g;
}

TEST(Image, PngJpegAndGifRoundTrips) {
    // A gradient with a half-transparent band.
    std::vector<std::uint8_t> rgba(16 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            std::uint8_t* p = &rgba[(y * 16 + x) * 4];
            p[0] = std::uint8_t(x * 16), p[1] = std::uint8_t(y * 32), p[2] = 200, p[3] = y < 4 ? 255 : 128;
        }
    auto src = ui::Image::imageWithCGImage(cg::Image::createWithRGBA(16, 8, rgba.data(), 64), 2);
    auto png = ui::ImagePNGRepresentation(src);
    ASSERT_TRUE(png);
    auto back = ui::Image::imageWithData(*png, 2);
    ASSERT_TRUE(back);
    // The scale passed to imageWithData turns 16 x 8 pixels back into 8 x 4 points.
    EXPECT_EQ(back->size(), (cg::Size{8, 4}));
    auto a = src->CGImage()->copyRGBA(), b = back->CGImage()->copyRGBA();
    ASSERT_EQ(a.size(), b.size());
    int worst = 0;
    // Keeps the largest difference found in any channel, so one bound covers the whole picture.
    for (std::size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    EXPECT_LE(worst, 2);  // premultiplying the half-transparent rows rounds

    // JPEG: opaque, within the codec's loss.
    auto opaque = solidImage(16, 16, ui::Color::fromRGB(0x53AB3A));
    auto jpeg = ui::ImageJPEGRepresentation(opaque, 0.9);
    ASSERT_TRUE(jpeg);
    // A JPEG starts with the two marker bytes FF D8.
    EXPECT_EQ((*jpeg)[0], 0xFF);
    EXPECT_EQ((*jpeg)[1], 0xD8);
    auto decoded = ui::Image::imageWithData(*jpeg);
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(decoded->CGImage()->hasAlpha());
    auto px = decoded->CGImage()->pixelAt(8, 8);
    // The codec is lossy, so the colour may drift by up to 6 steps a channel. A solid picture
    // keeps that drift small.
    EXPECT_NEAR(px.r, 0x53, 6);
    EXPECT_NEAR(px.g, 0xAB, 6);
    EXPECT_NEAR(px.b, 0x3A, 6);
    // The same picture at a lower quality must give a smaller file, which shows that the quality
    // argument reaches the encoder.
    auto small = ui::ImageJPEGRepresentation(opaque, 0.1);
    EXPECT_LT(small->size(), jpeg->size());

    // GIF: an animated image of two frames.
    auto gif = ui::Image::imageWithData(twoFrameGif());
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif->images().size(), 2u);
    EXPECT_NEAR(gif->duration(), 0.3, 1e-9);
    EXPECT_EQ(gif->size(), (cg::Size{4, 2}));
    EXPECT_EQ(gif->images()[0]->CGImage()->pixelAt(1, 1), (cg::Image::RGBA{255, 0, 0, 255}));
    EXPECT_EQ(gif->images()[1]->CGImage()->pixelAt(1, 1), (cg::Image::RGBA{0, 0, 255, 255}));

    // Data that cannot be decoded gives a null image, and so does no data at all.
    EXPECT_EQ(ui::Image::imageWithData(ns::dataFromString("not an image at all")), nullptr);
    EXPECT_EQ(ui::Image::imageWithData({}), nullptr);
}

// A server's picture is refused before decoding when its header claims more
// than the bound, whatever the file's own size; one within it still decodes.
TEST(Image, OversizedPicturesAreRefusedBeforeDecoding) {
    struct Case {
        const char* what;
        int width, height;
        bool jpeg, decodes;
    };
    // A 16400 x 1 picture takes just 65,600 bytes as RGBA, so it is refused for its shape and not
    // for its memory. The two 4096 x 2 cases show that both formats still decode at that width.
    const Case cases[] = {
        {"PNG, one side too long", 16400, 1, false, false}, {"PNG, too many pixels", 4100, 4100, false, false},
        {"JPEG, one side too long", 16400, 1, true, false}, {"PNG at the side bound", 4096, 2, false, true},
        {"JPEG at the side bound", 4096, 2, true, true},
    };
    for (const auto& c : cases) {
        // One uniform white value packs very well: 4100 x 4100 pixels are about 67 MB here and
        // still make a small file.
        std::vector<std::uint8_t> rgba(std::size_t(c.width) * c.height * 4, 0xFF);
        auto big = ui::Image::imageWithCGImage(cg::Image::createWithRGBA(c.width, c.height, rgba.data(), c.width * 4));
        auto file = c.jpeg ? ui::ImageJPEGRepresentation(big, 0.5) : ui::ImagePNGRepresentation(big);
        ASSERT_TRUE(file) << c.what;
        // Keeps the file under 1 MiB, far below the length refused at the end of this test, so a
        // null result below cannot be blamed on the file's length.
        EXPECT_LT(file->size(), 1u << 20) << c.what;
        EXPECT_EQ(ui::Image::imageWithData(*file) != nullptr, c.decodes) << c.what;
    }
    // Nor is a format whose size is not read first: a BMP whose header length
    // alone would make its loader ask for gigabytes, or a plain small one.
    const auto bmp = [](std::uint32_t headerLength) {
        // The 14-byte file header: a total size of 70 and pixel data starting at offset 54.
        ns::Data file = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
        // Writes the header length low byte first. 40 becomes 40, 0, 0, 0, while 0x89000028 has
        // the same low byte but claims about 2.3 billion bytes.
        for (int i = 0; i < 4; ++i) file.push_back(std::uint8_t(headerLength >> (8 * i)));
        // Width 2, height 2, one plane, 24 bits a pixel.
        const std::uint8_t rest[] = {2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0};
        file.insert(file.end(), std::begin(rest), std::end(rest));
        // 14 + 4 + 12 = 30 bytes are written so far, and the zeros fill the header up to 54. This
        // must come before the next resize, which would otherwise put 0x80 into the header.
        file.resize(54, 0);     // no compression, default palette and resolution
        // A row of two 3-byte pixels is 6 bytes, padded to 8, so two rows add 16 and end at the
        // declared 70.
        file.resize(70, 0x80);  // two rows of two grey pixels
        return file;
    };
    EXPECT_EQ(ui::Image::imageWithData(bmp(0x89000028)), nullptr);
    EXPECT_EQ(ui::Image::imageWithData(bmp(40)), nullptr);
    // A header cut short or bytes past the bound are no picture either.
    auto png = *ui::ImagePNGRepresentation(solidImage(4, 4, ui::Color::redColor()));
    // Twenty bytes hold the signature, the chunk's length and type, and the width, but stop before
    // the height.
    EXPECT_EQ(ui::Image::imageWithData(ns::Data(png.begin(), png.begin() + 20)), nullptr);
    // The original picture stays intact at the front and zeros follow, so the length of one byte
    // over 32 MiB is what gets it refused.
    png.resize((32u << 20) + 1);
    EXPECT_EQ(ui::Image::imageWithData(png), nullptr);
}

TEST(Image, GreyCopyCropRotateAndScale) {
    auto red = solidImage(2, 2, ui::Color::redColor());
    auto grey = red->grayscaleCopy();
    // Grey is weighted by brightness and not averaged: 255 x 0.299 is about 76, where a plain mean
    // would be 85.
    EXPECT_EQ(grey->CGImage()->pixelAt(0, 0), (cg::Image::RGBA{76, 76, 76, 255}));
    auto clearGrey = solidImage(1, 1, ui::Color::clearColor())->grayscaleCopy();
    EXPECT_EQ(clearGrey->CGImage()->pixelAt(0, 0).a, 0);

    auto src = solidImage(100, 50, ui::Color::blueColor(), 2);  // 50 x 25 points
    auto turned = src->imageRotatedByRadians(M_PI / 2);
    // A quarter turn swaps the sides, 50 x 25 points becoming 25 x 50. In pixels that is 50 x 100,
    // so (25, 50) below is the middle.
    EXPECT_EQ(turned->size(), (cg::Size{25, 50}));
    EXPECT_EQ(turned->scale(), 2);
    EXPECT_EQ(turned->CGImage()->pixelAt(25, 50).b, 255);

    // The crop is given in pixels. From (90, 40) the 100 x 50 bitmap has just 10 x 10 left, which
    // is 5 x 5 points at scale 2.
    auto cut = src->imageCroppedToPixelRect(Rect(90, 40, 20, 20));  // cut to the bitmap
    EXPECT_EQ(cut->pixelSize(), (cg::Size{10, 10}));
    EXPECT_EQ(cut->size(), (cg::Size{5, 5}));
    // A rectangle wholly outside the bitmap has nothing to cut, and the result is null instead of
    // an empty image.
    EXPECT_EQ(src->imageCroppedToPixelRect(Rect(200, 0, 5, 5)), nullptr);

    auto scaled = src->imageScaledToSize({10, 10});  // the screen's 2x
    EXPECT_EQ(scaled->pixelSize(), (cg::Size{20, 20}));

    auto rounded = solidImage(20, 20, ui::Color::redColor())->roundedCornerImage(6, 2);
    // The border of 2 goes round all sides: 20 + 2 + 2 = 24.
    EXPECT_EQ(rounded->pixelSize(), (cg::Size{24, 24}));
    EXPECT_EQ(rounded->CGImage()->pixelAt(0, 12).a, 0);  // the border
    // Pixel (2, 2) is the first inside the border, and the radius of 6 cuts it away.
    EXPECT_EQ(rounded->CGImage()->pixelAt(2, 2).a, 0);   // the cut corner
    EXPECT_EQ(rounded->CGImage()->pixelAt(12, 12).a, 255);
}

TEST(Image, OrientationTurnsTheDrawing) {
    // 2 x 1 pixels: red left, blue right; "right" shows it turned a quarter clockwise.
    ui::GraphicsBeginImageContextWithOptions({2, 1}, false, 1);
    ui::GraphicsGetCurrentContext()->setFillColor(ui::Color::redColor());
    ui::RectFill(Rect(0, 0, 1, 1));
    ui::GraphicsGetCurrentContext()->setFillColor(ui::Color::blueColor());
    ui::RectFill(Rect(1, 0, 1, 1));
    auto base = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    // redX and redY say where the red pixel lies once the picture has been redrawn upright.
    struct Case {
        ui::ImageOrientation o;
        cg::Size size;
        int redX, redY;
    };
    // Turning clockwise brings the left end to the top, so for Right red is at (0, 0) of a 1 x 2
    // picture. Turning the other way brings it to the bottom, (0, 1). A half turn and a mirror
    // both move it to x = 1.
    const Case cases[] = {
        {ui::ImageOrientation::Up, {2, 1}, 0, 0},         {ui::ImageOrientation::Down, {2, 1}, 1, 0},
        {ui::ImageOrientation::Right, {1, 2}, 0, 0},      {ui::ImageOrientation::Left, {1, 2}, 0, 1},
        {ui::ImageOrientation::UpMirrored, {2, 1}, 1, 0},
    };
    for (const auto& c : cases) {
        // The cases share one bitmap; the orientation is kept beside the pixels, and size()
        // already reports the turned shape before anything is redrawn.
        auto img = ui::Image::imageWithCGImage(base->CGImage(), 1, c.o);
        EXPECT_EQ(img->size(), c.size);
        auto up = img->imageWithUpOrientation();
        EXPECT_EQ(up->CGImage()->pixelAt(c.redX, c.redY).r, 255) << int(c.o);
    }
}

TEST(Image, JpegExifOrientationIsKeptAndAppliedWhenDrawn) {
    // 16 x 8 pixels, red left half, blue right half, tagged "turned a quarter clockwise".
    ui::GraphicsBeginImageContextWithOptions({16, 8}, true, 1);
    auto* c = ui::GraphicsGetCurrentContext();
    c->setFillColor(ui::Color::redColor());
    c->fillRect(Rect(0, 0, 8, 8));
    c->setFillColor(ui::Color::blueColor());
    c->fillRect(Rect(8, 0, 8, 8));
    auto plain = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    ns::Data jpeg = *ui::ImageJPEGRepresentation(plain, 1.0);
    // The segment length of 34 counts itself: 2 + 6 for the Exif name + 8 for the TIFF header + 2
    // for the entry count + 12 for one entry + 4 for the next offset. "II" makes the TIFF part low
    // byte first, so the entry reads tag 0x0112, type 3, count 1, value 6.
    const std::uint8_t exif[] = {0xFF, 0xE1, 0,    34,   'E', 'x', 'i', 'f', 0, 0,  // APP1
                                 'I',  'I',  0x2A, 0,    8,   0,   0,   0,          // TIFF header
                                 1,    0,    0x12, 0x01, 3,   0,   1,   0,   0, 0, 6, 0, 0, 0, 0, 0, 0, 0};
    // The segment goes in straight after the two-byte start marker, which has to stay first in the
    // file.
    jpeg.insert(jpeg.begin() + 2, std::begin(exif), std::end(exif));
    auto img = ui::Image::imageWithData(jpeg);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->imageOrientation(), ui::ImageOrientation::Right);
    // pixelSize gives the bitmap as stored, while size gives it as shown, with the sides swapped.
    EXPECT_EQ(img->pixelSize(), (cg::Size{16, 8}));
    EXPECT_EQ(img->size(), (cg::Size{8, 16}));
    auto up = img->imageWithUpOrientation();
    // Upright, red fills rows 0 to 7 and blue rows 8 to 15. Rows 2 and 13 keep away from the
    // border, where JPEG blurs the two colours.
    auto top = up->CGImage()->pixelAt(4, 2), bottom = up->CGImage()->pixelAt(4, 13);
    EXPECT_GT(top.r, 200);
    EXPECT_LT(top.b, 60);
    EXPECT_GT(bottom.b, 200);
    EXPECT_LT(bottom.r, 60);
    // Encoding writes the upright pixels.
    auto again = ui::Image::imageWithData(*ui::ImageJPEGRepresentation(img, 0.9));
    // The turn is now in the pixels, so the new file must not ask for it again, or the picture
    // would be turned twice.
    EXPECT_EQ(again->imageOrientation(), ui::ImageOrientation::Up);
    EXPECT_EQ(again->pixelSize(), (cg::Size{8, 16}));
}

TEST(Image, ImagesAreObjectsThatValuesHold) {
    // Classes are registered first, since the lookup by name below depends on it.
    cg::registerClasses();
    ASSERT_NE(ns::Class::named("Image"), nullptr);
    auto img = solidImage(1, 1, ui::Color::redColor());
    ns::Value v(img);
    // The value hands back the very same object, not an equal copy.
    EXPECT_EQ(v.objectAs<ui::Image>(), img);
    EXPECT_TRUE(img->isKindOf<ui::Image>());
}

// Gives each test a bundle directory of small pictures and points the resource variable at it. The
// two icon files differ in size and colour, so a test can tell from a pixel which one was picked.
class NamedImages : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("ZELVANE_RESOURCES");
        // The text is copied at once, because the pointer from getenv may stop being valid when
        // setenv changes the variable. An empty optional records that it was not set, which
        // differs from being set to nothing.
        saved_ = old ? std::optional<std::string>(old) : std::nullopt;
        dir_ = ns::testing::testHome() + "/bundle";
        std::filesystem::create_directories(dir_ + "/images");
        setenv("ZELVANE_RESOURCES", dir_.c_str(), 1);
        write("icon.png", solidImage(10, 10, ui::Color::redColor()));
        write("icon@2x.png", solidImage(20, 20, ui::Color::blueColor()));
        write("only1x.png", solidImage(4, 4, ui::Color::greenColor()));
        // Exists only in the 2x form and under a name outside ASCII.
        write("航班@2x.png", solidImage(8, 8, ui::Color::greenColor()));
        auto jpeg = ui::ImageJPEGRepresentation(solidImage(6, 6, ui::Color::whiteColor()), 0.8);
        // Written by hand because write() encodes PNG.
        std::ofstream(dir_ + "/images/photo.jpg", std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg->data()), std::streamsize(jpeg->size()));
    }
    // Puts back process-wide state: the variable is restored, or removed if it was not there
    // before, and the screen scale returns to 2 after the test that lowers it.
    void TearDown() override {
        if (saved_)
            setenv("ZELVANE_RESOURCES", saved_->c_str(), 1);
        else
            unsetenv("ZELVANE_RESOURCES");
        ui::setMainScreenScale(2);
    }
    void write(const std::string& name, const ui::ImagePtr& img) {
        auto png = ui::ImagePNGRepresentation(img);
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a test reads it.
        std::ofstream(dir_ + "/images/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    }
    std::string dir_;
    std::optional<std::string> saved_;
};

// The bundle's PNGs decode when first drawn: the size and alpha known before
// are those the decoded pixels have, and a file broken past its header
// draws cleared instead of failing later.
TEST_F(NamedImages, DecodedWhenFirstUsedWithTheHeadersSizeAndAlpha) {
    write("opaque.png", solidImage(6, 3, ui::Color::redColor()));  // written as RGB
    write("clear.png", solidImage(5, 7, ui::Color::clearColor()));  // RGBA
    for (const char* name : {"opaque.png", "clear.png", "icon@2x.png"}) {
        SCOPED_TRACE(name);
        std::ifstream in(dir_ + "/images/" + name, std::ios::binary);
        const ns::Data bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Decoding the same bytes directly gives the reference for the named image.
        const auto eager = ui::Image::imageWithData(bytes);
        const auto named = ui::Image::imageNamed(name);
        ASSERT_TRUE(eager && named);
        // Size and alpha are asked for before copyRGBA reads the pixels, so they are checked as
        // known ahead of that read. Comparing pixel sizes leaves out the scale, which the named
        // image may take from its file name.
        EXPECT_EQ(named->pixelSize(), eager->pixelSize());
        EXPECT_EQ(named->CGImage()->hasAlpha(), eager->CGImage()->hasAlpha());
        EXPECT_EQ(named->CGImage()->copyRGBA(), eager->CGImage()->copyRGBA());
    }
    // A header of 4 x 2 pixels and no picture data after it.
    auto good = *ui::ImagePNGRepresentation(solidImage(4, 2, ui::Color::blueColor()));
    // 33 bytes are the 8 of the signature and the 25 of the header chunk: length, type, 13 data
    // bytes and checksum.
    good.resize(33);
    std::ofstream(dir_ + "/images/broken.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(good.data()), std::streamsize(good.size()));
    auto broken = ui::Image::imageNamed("broken.png");
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->pixelSize(), (cg::Size{4, 2}));
    EXPECT_EQ(broken->CGImage()->pixelAt(1, 1), (cg::Image::RGBA{0, 0, 0, 255}));  // cleared: no alpha, black
    ui::GraphicsBeginImageContextWithOptions({4, 2}, false, 1);
    // Nothing is compared here; drawing the broken picture just has to finish without failing.
    broken->drawInRect(Rect(0, 0, 4, 2));
    ui::GraphicsEndImageContext();
}

TEST_F(NamedImages, PrefersTheScreensScaleAndCaches) {
    auto icon = ui::Image::imageNamed("icon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->scale(), 2);
    EXPECT_EQ(icon->size(), (cg::Size{10, 10}));
    EXPECT_EQ(icon->CGImage()->pixelAt(0, 0).b, 255);
    EXPECT_EQ(ui::Image::imageNamed("icon"), icon);  // cached
    // An extension in the name does not stop the search for the 2x file, and a name that already
    // carries the suffix finds it too.
    EXPECT_EQ(ui::Image::imageNamed("icon.png")->scale(), 2);
    EXPECT_EQ(ui::Image::imageNamed("icon@2x")->scale(), 2);
    // With no 2x file there, the plain one is used and keeps scale 1.
    EXPECT_EQ(ui::Image::imageNamed("only1x")->scale(), 1);
    // Only the @2x file exists, so its 8 pixels give 4 points.
    EXPECT_EQ(ui::Image::imageNamed("航班.png")->size(), (cg::Size{4, 4}));
    EXPECT_EQ(ui::Image::imageNamed("photo.jpg")->size(), (cg::Size{6, 6}));
    EXPECT_EQ(ui::Image::imageNamed("missing"), nullptr);
    EXPECT_EQ(ui::Image::imageNamed("missing.png"), nullptr);
    // A name stands for a file in the bundle's picture folder and not for a path: parent steps,
    // slashes and backslashes give null.
    EXPECT_EQ(ui::Image::imageNamed("../bundle/images/icon"), nullptr);
    EXPECT_EQ(ui::Image::imageNamed("images/icon"), nullptr);
    EXPECT_EQ(ui::Image::imageNamed("sub\\icon"), nullptr);
    EXPECT_EQ(ui::Image::imageNamed(""), nullptr);
}

TEST_F(NamedImages, OneTimesScreenTakesThePlainFile) {
    // Set before the lookup, because the screen's scale decides which file is picked. TearDown
    // sets it back to 2.
    ui::setMainScreenScale(1);
    auto icon = ui::Image::imageNamed("icon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->scale(), 1);
    EXPECT_EQ(icon->CGImage()->pixelAt(0, 0).r, 255);
    auto file = ui::Image::imageWithContentsOfFile(dir_ + "/images/icon@2x.png");
    // Loading by path takes the scale from the @2x in the file name, even though the screen is at
    // 1.
    EXPECT_EQ(file->scale(), 2);
    EXPECT_EQ(ui::Image::imageWithContentsOfFile(dir_ + "/images/nothing.png"), nullptr);
}

}  // namespace image_test
