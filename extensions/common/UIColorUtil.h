#pragma once
// Colours written as 0xAARRGGBB numbers, as the extensions' screens give them.

#include <cstdint>

#include "ui/Color.h"

class UIColorUtil {
public:
    UIColorUtil() = delete;
    // Alpha, red, green and blue from bits 24-31, 16-23, 8-15 and 0-7.
    static ui::Color colorFromHexNumber(std::uint32_t argb);
};
