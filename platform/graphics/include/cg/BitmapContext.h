#pragma once
// CGBitmapContextCreate: a context on a bitmap in the pixel layout asked for,
// with Core Graphics' bottom-left origin. data() is in exactly that layout;
// writes through it are seen by later drawing and by createImage().

#include <cstddef>
#include <cstdint>
#include <memory>

#include "cg/Context.h"

namespace cg {

enum class ColorSpace : std::uint8_t { DeviceRGB, DeviceGray };

// CGImageAlphaInfo and CGBitmapInfo byte orders, Core Graphics' values; combine with |.
inline constexpr std::uint32_t ImageAlphaNone = 0;
inline constexpr std::uint32_t ImageAlphaPremultipliedLast = 1;
inline constexpr std::uint32_t ImageAlphaPremultipliedFirst = 2;
inline constexpr std::uint32_t ImageAlphaLast = 3;
inline constexpr std::uint32_t ImageAlphaFirst = 4;
inline constexpr std::uint32_t ImageAlphaNoneSkipLast = 5;
inline constexpr std::uint32_t ImageAlphaNoneSkipFirst = 6;
inline constexpr std::uint32_t ImageAlphaOnly = 7;
inline constexpr std::uint32_t BitmapAlphaInfoMask = 0x1F;
inline constexpr std::uint32_t BitmapByteOrderMask = 0x7000;
inline constexpr std::uint32_t BitmapByteOrderDefault = 0;
inline constexpr std::uint32_t BitmapByteOrder32Little = 2 << 12;
inline constexpr std::uint32_t BitmapByteOrder32Big = 4 << 12;

class BitmapContext : public Context {
public:
    // Supported: 8 bits a component; RGB with premultiplied first/last or
    // none-skip first/last in the default, 32-bit little or big byte order;
    // grey without alpha. bytesPerRow 0 computes it. With data the caller
    // owns the memory (at least height * bytesPerRow bytes) and it must
    // outlive the context; without, the context allocates it zero-filled.
    // nullptr for any other combination.
    static std::unique_ptr<BitmapContext> create(void* data, std::size_t width, std::size_t height,
                                                 std::size_t bitsPerComponent, std::size_t bytesPerRow,
                                                 ColorSpace space, std::uint32_t bitmapInfo);
    ~BitmapContext() override;

    std::size_t width() const { return width_; }
    std::size_t height() const { return height_; }
    std::size_t bytesPerRow() const { return bytesPerRow_; }
    std::size_t bitsPerPixel() const { return bytesPerPixel_ * 8; }
    std::uint32_t bitmapInfo() const { return info_; }
    ColorSpace colorSpace() const { return space_; }

    // The pixels in the requested layout, first row the top row.
    std::uint8_t* data();

private:
    explicit BitmapContext(std::unique_ptr<State> state);

    std::size_t width_ = 0, height_ = 0, bytesPerRow_ = 0, bytesPerPixel_ = 4;
    std::uint32_t info_ = 0;
    ColorSpace space_ = ColorSpace::DeviceRGB;
    std::shared_ptr<void> sync_;  // keeps data() and the drawing surface in step
};

inline std::unique_ptr<BitmapContext> BitmapContextCreate(void* data, std::size_t width, std::size_t height,
                                                          std::size_t bitsPerComponent, std::size_t bytesPerRow,
                                                          ColorSpace space, std::uint32_t bitmapInfo) {
    return BitmapContext::create(data, width, height, bitsPerComponent, bytesPerRow, space, bitmapInfo);
}

}  // namespace cg
