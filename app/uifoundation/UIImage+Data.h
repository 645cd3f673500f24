#pragma once
// Images from a byte list sent by the server, and one-colour images.

#include "ns/Value.h"
#include "ui/Color.h"
#include "ui/Image.h"

namespace Data {

// Each number of the list cut to its lowest byte, decoded as an image file;
// nullptr for nil, or for bytes that are no image.
ui::ImagePtr imageWithBinaryData(const ns::Value& numbers);
// 1 x 1, filled with the colour.
ui::ImagePtr imageWithColor(const ui::Color& color);

}  // namespace Data
