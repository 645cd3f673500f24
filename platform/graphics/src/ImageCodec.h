#pragma once
// Decoding and encoding of image files: PNG (Cairo), JPEG and GIF (gdk-pixbuf).

#include <memory>
#include <optional>
#include <vector>

#include "cg/Image.h"
#include "ns/Data.h"
#include "ui/Image.h"

namespace ui::codec {

struct Decoded {
    std::vector<cg::ImageRef> frames;  // one for a still image
    std::vector<double> delays;        // seconds, one per frame of an animation
    ImageOrientation orientation = ImageOrientation::Up;
};

// Pictures come from servers: a file of a few kilobytes can claim a surface of
// gigabytes. Files over kMaxBytes, pictures over kMaxPixels (or a side over
// kMaxSide) and animations over kMaxAnimationPixels in all are refused before
// anything is decoded, and so are formats whose size is not read first.
inline constexpr std::size_t kMaxBytes = 32u << 20;
inline constexpr std::uint64_t kMaxPixels = 4096u * 4096u;
inline constexpr std::uint64_t kMaxSide = 16384;
inline constexpr std::uint64_t kMaxAnimationPixels = 4 * kMaxPixels;

std::optional<Decoded> decode(const std::uint8_t* bytes, std::size_t size);
// A PNG within the bounds whose pixels are decoded at their first use, its
// size and alpha read from the header; nullptr for anything else.
cg::ImageRef deferredPNG(std::shared_ptr<const ns::Data> bytes);
std::optional<ns::Data> encodePNG(const cg::Image& image, PNGCompression compression = PNGCompression::Small);
// Pixels are written as they are; callers make them upright first.
std::optional<ns::Data> encodeJPEG(const cg::Image& image, double quality);

}  // namespace ui::codec
