/*
 * Builds images from raw numbers or from a single colour, the first by decoding bytes, the second
 * by filling a canvas.
 */
#include "app/uifoundation/UIImage+Data.h"

#include "app/uifoundation/ZelImageCanvas.h"
#include "ns/Data.h"

namespace Data {

ui::ImagePtr imageWithBinaryData(const ns::Value& numbers) {
    if (numbers.isNil()) return nullptr;
    const ns::Array& list = numbers.asArray();
    if (list.empty()) return nullptr;
    ns::Data bytes;
    bytes.reserve(list.size());
    // The mask keeps the low eight bits: 256 becomes 0 and -1 becomes 255.
    for (const ns::Value& n : list) bytes.push_back(static_cast<std::uint8_t>(n.intValue() & 0xFF));
    return ui::Image::imageWithData(bytes);
}

ui::ImagePtr imageWithColor(const ui::Color& color) {
    ZelImageCanvas canvas({1, 1});
    canvas.context().setFillColor(color);
    canvas.context().fillRect({0, 0, 1, 1});
    return canvas.image();
}

}  // namespace Data
