#pragma once
// CGImage: an immutable bitmap in pixels, shared by pointer. Made by bitmap
// and image contexts, by decoding (ui::Image) and by cutting. A bitmap made
// from a file of the bundle knows its size from the file's header and
// decodes its pixels when they are first drawn or read.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "cg/Geometry.h"

namespace cg {

class Image;
using ImageRef = std::shared_ptr<const Image>;

class Image {
public:
    struct RGBA {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
        bool operator==(const RGBA&) const = default;
    };

    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    std::size_t width() const { return width_; }
    std::size_t height() const { return height_; }
    // false for bitmaps without alpha (JPEG files, opaque contexts).
    bool hasAlpha() const { return hasAlpha_; }

    // The pixel at (x, y) counted from the top-left, straight (not premultiplied).
    RGBA pixelAt(std::size_t x, std::size_t y) const;
    // Every pixel as straight RGBA, rows top-down, width * 4 bytes a row.
    std::vector<std::uint8_t> copyRGBA() const;

    // CGImageCreateWithImageInRect: the rectangle (pixels) made integral and
    // cut to the bitmap; nullptr when nothing is left.
    ImageRef createWithImageInRect(const Rect& rect) const;

    // A bitmap from straight (or premultiplied) RGBA rows.
    static ImageRef createWithRGBA(std::size_t width, std::size_t height, const std::uint8_t* rgba,
                                   std::size_t bytesPerRow, bool premultiplied = false);

    // The private side (src/ImageInternal.h) reaches the pixel store through
    // this; a deferred bitmap is decoded here, once.
    void* internalSurface() const {
        if (deferred_) std::call_once(deferred_->once, [this] { decodeDeferred(); });
        return surface_;
    }

private:
    friend struct ImageFactory;
    Image(void* surface, std::size_t w, std::size_t h, bool alpha)
        : surface_(surface), width_(w), height_(h), hasAlpha_(alpha) {}

    struct Deferred {
        std::once_flag once;
        std::function<void*()> decode;  // a surface of the promised size and format, or nullptr
    };
    void decodeDeferred() const;

    mutable void* surface_;
    std::unique_ptr<Deferred> deferred_;
    std::size_t width_, height_;
    bool hasAlpha_;
};

inline ImageRef ImageCreateWithImageInRect(const ImageRef& image, const Rect& rect) {
    return image ? image->createWithImageInRect(rect) : nullptr;
}

}  // namespace cg
