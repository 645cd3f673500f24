// The label and icon atlas, and the image files it loads icons from.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "mapindoorsdk/engine/Commands.h"
#include "mapindoorsdk/engine/Dictionary.h"
#include "mapindoorsdk/engine/EngineSupport.h"
#include "ns/testing/Fixture.h"

namespace indoor_atlas_test {

using indoor::Dictionary;

// An image file as the engine reads it; header fields may lie.
std::vector<std::uint8_t> imageFile(std::uint32_t w, std::uint32_t h, std::uint32_t bpp, std::size_t pixelBytes,
                                    long compressedDelta = 0) {
    std::vector<std::uint8_t> pixels(pixelBytes, 0x80);
    uLongf size = compressBound(uLong(pixels.size()));
    std::vector<std::uint8_t> packed(size);
    compress(packed.data(), &size, pixels.data(), uLong(pixels.size()));
    packed.resize(size);
    std::vector<std::uint8_t> out;
    auto put = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
    };
    put(w);
    put(h);
    put(bpp);
    put(std::uint32_t(long(size) + compressedDelta));
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

TEST(ImageFile, TakesOnlyWhatItsHeaderBoundsAndTheBytesHold) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool ok;
    };
    const Case cases[] = {
        {"4 bytes a pixel", imageFile(4, 3, 4, 48), true},
        {"3 bytes a pixel", imageFile(4, 3, 3, 36), true},
        {"2 bytes a pixel", imageFile(4, 3, 2, 24), false},
        {"too wide", imageFile(5000, 1, 4, 20000), false},
        {"no height", imageFile(4, 0, 4, 0), false},
        {"pixels short of the size", imageFile(4, 4, 4, 48), false},
        {"pixels beyond the size", imageFile(4, 2, 4, 48), false},
        {"compressed length past the end", imageFile(4, 3, 4, 48, 1), false},
        {"sides that overflow 32 bits", imageFile(4096, 4096, 4, 64), false},
        {"header only", std::vector<std::uint8_t>(16, 0), false},
        {"short", std::vector<std::uint8_t>(7, 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        indoor::ImageRecord r;
        EXPECT_EQ(indoor::decodeImage(r, c.bytes.data(), c.bytes.size()), c.ok);
        EXPECT_EQ(r.loaded(), c.ok);
        if (c.ok) {
            EXPECT_EQ(r.pixels.size(), std::size_t(r.width) * r.height * r.bytesPerPixel);
        }
    }
    indoor::ImageRecord r;
    EXPECT_FALSE(indoor::readImage(r, ns::testing::testHome() + "/missing.cache"));
}

class AtlasTest : public ::testing::Test {
protected:
    void SetUp() override { indoor::appRelease(); }
    void TearDown() override { Dictionary::release(); }
    static std::vector<std::uint8_t> solid(int w, int h) {
        return std::vector<std::uint8_t>(std::size_t(w) * h * 4, 255);
    }
};

// Where entries land on the shelves, and what is refused for lack of room.
TEST_F(AtlasTest, PacksEntriesOnShelvesAndRefusesWhatDoesNotFit) {
    auto* d = Dictionary::getDictionary();
    auto add = [&](const std::string& name, int w, int h) {
        auto p = solid(w, h);
        return d->addImage(name, p.data(), w, h);
    };
    ASSERT_TRUE(add("a", 20, 20));
    EXPECT_EQ(d->entries().back().left, 2);  // a two-pixel gap before narrow entries
    EXPECT_EQ(d->entries().back().right, 22);
    ASSERT_TRUE(add("b", 20, 20));
    EXPECT_EQ(d->entries().back().left, 22 + 1 + 2);
    ASSERT_TRUE(add("wide", 40, 20));
    EXPECT_EQ(d->entries().back().left, 46);  // no gap
    ASSERT_TRUE(add("label1", 20, 30));
    EXPECT_EQ(d->entries().back().left, 87 + 2 + 1);  // inset by one pixel
    EXPECT_EQ(d->entries().back().top, 1);
    EXPECT_EQ(d->entries().back().bottom, 29);
    EXPECT_TRUE(add("a", 20, 20));  // present: nothing added
    const auto count = d->entries().size();
    ASSERT_TRUE(add("next shelf", 1000, 20));
    EXPECT_EQ(d->entries().back().left, 1);
    EXPECT_EQ(d->entries().back().top, 32);
    EXPECT_EQ(d->entries().size(), count + 1);

    // Wider than the atlas; taller than what is left below the last shelf.
    EXPECT_FALSE(add("too wide", 1100, 10));
    for (int i = 0; d->rowTop() < 1024 - 64; ++i) ASSERT_TRUE(add("fill" + std::to_string(i), 1000, 10));
    // The last shelf, at 992: 80 pixels would run past the bitmap, 32 fit.
    EXPECT_FALSE(add("too tall", 1000, 80));
    EXPECT_EQ(d->rowTop(), 992);
    EXPECT_TRUE(add("fits", 1000, 32));
    EXPECT_FALSE(add("full", 1000, 4));
    EXPECT_TRUE(d->isChanged());
}

// An icon taller than a shelf keeps its pixels: the next shelf starts below it.
TEST_F(AtlasTest, ATallIconIsNotDrawnOver) {
    auto* d = Dictionary::getDictionary();
    std::vector<std::uint8_t> pin(std::size_t(36) * 54 * 4, 7);
    ASSERT_TRUE(d->addImage("pin", pin.data(), 36, 54));
    const auto icon = d->entries().back();
    auto wide = solid(1000, 30);
    ASSERT_TRUE(d->addImage("next shelf", wide.data(), 1000, 30));
    EXPECT_GE(d->entries().back().top, icon.bottom);
    for (int y = int(icon.top); y < int(icon.bottom); ++y)
        ASSERT_EQ(d->atlasBitmap()[(std::size_t(y) * 1024 + std::size_t(icon.left)) * 4], 7) << y;
    // Shelves of characters alone stay 32 pixels apart.
    ASSERT_TRUE(d->addImage("and the next", wide.data(), 1000, 30));
    EXPECT_EQ(d->entries().back().top, d->entries()[d->entries().size() - 2].top + 32);
}

TEST_F(AtlasTest, LaysTextOutThroughTheCallbacks) {
    auto* d = Dictionary::getDictionary();
    EXPECT_EQ(indoor::appMeasureText(U'A'), 28);
    // Without a render callback nothing can be drawn.
    EXPECT_TRUE(d->layoutText("AB").empty());
    std::vector<std::pair<char32_t, int>> rendered;
    indoor::appSetTextSizeCallback([](char32_t) { return 13.2f; });
    indoor::appSetTextImageCallback([&](char32_t c, int w, int h) {
        rendered.push_back({c, w});
        return std::vector<std::uint8_t>(std::size_t(w) * h * 4, 200);
    });
    const auto entries = d->layoutText("登A\rA");
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].right - entries[0].left, 30);  // a Chinese cell is the font size
    EXPECT_EQ(entries[1].right - entries[1].left, 16);  // ⌈13.2⌉ + 2
    EXPECT_EQ(entries[2].valid, 3);
    EXPECT_EQ(entries[3].left, entries[1].left);  // rendered once
    EXPECT_EQ(rendered.size(), 2u);
    indoor::appSetTextImageCallback(nullptr);
    indoor::appSetTextSizeCallback(nullptr);
}

// Icons from the cache files below the data root: small ones into the
// atlas (RGB made RGBA), large ones into the 8 x 8 grid, which has 64 cells
// and 64-pixel cells.
TEST_F(AtlasTest, LoadsIconCacheFilesIntoTheAtlasAndTheGrid) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(ns::testing::testHome()) / "mapdatalomar";
    const fs::path poi = root / "cache" / "poi";
    fs::create_directories(poi);
    fs::create_directories(root / "bj" / "indoor" / "X_T1");
    auto write = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(poi / (name + ".cache"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    write("rgb", imageFile(4, 4, 3, 48));
    write("big", imageFile(64, 64, 4, 64 * 64 * 4));
    write("huge", imageFile(65, 10, 4, 65 * 10 * 4));
    // The data root is the map folder less three components.
    indoor::appLoadData((root / "bj" / "indoor" / "X_T1").string());
    EXPECT_EQ(indoor::appGetDataRoot(), root.string());

    auto* d = Dictionary::getDictionary();
    const auto rgb = d->findIcon("rgb");
    ASSERT_EQ(rgb.valid, 1);
    const auto& bitmap = d->atlasBitmap();
    const std::size_t at = (std::size_t(rgb.top) * 1024 + std::size_t(rgb.left)) * 4;
    EXPECT_EQ(bitmap[at + 0], 0x80);
    EXPECT_EQ(bitmap[at + 3], 255);
    EXPECT_EQ(d->findIcon("missing").valid, 0);

    EXPECT_EQ(d->findLargeImage("huge").valid, 0);
    for (int k = 0; k < 64; ++k) {
        fs::copy_file(poi / "big.cache", poi / ("big" + std::to_string(k) + ".cache"));
        const auto e = d->findLargeImage("big" + std::to_string(k));
        ASSERT_EQ(e.valid, 1) << k;
        if (k == 8) {
            EXPECT_EQ(e.left, 0);
            EXPECT_EQ(e.top, 1);
        }
    }
    EXPECT_EQ(d->findLargeImage("big3").left, 3);  // the same image, the same cell
    EXPECT_EQ(d->largeEntries().size(), 64u);
    fs::copy_file(poi / "big.cache", poi / "big64.cache");
    EXPECT_EQ(d->findLargeImage("big64").valid, 0);
}

}  // namespace indoor_atlas_test
