#include "extensions/common/UIColorUtil.h"

ui::Color UIColorUtil::colorFromHexNumber(std::uint32_t argb) { return ui::Color::fromARGB(argb); }
