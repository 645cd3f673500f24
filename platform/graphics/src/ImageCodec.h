#pragma once
// Decoding and encoding of image files (Cairo for PNG, gdk-pixbuf for the rest).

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

std::optional<Decoded> decode(const std::uint8_t* bytes, std::size_t size);
std::optional<ns::Data> encodePNG(const cg::Image& image);
// Pixels are written as they are; callers make them upright first.
std::optional<ns::Data> encodeJPEG(const cg::Image& image, double quality);

}  // namespace ui::codec
