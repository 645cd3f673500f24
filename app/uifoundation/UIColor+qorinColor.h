#pragma once
// Colours from six-digit hexadecimal texts ("#53ab3a", "0X53AB3A", with
// white space around): nil for anything else (short forms, alpha pairs).

#include <optional>
#include <string_view>

#include "ui/Color.h"

namespace qorinColor {

std::optional<ui::Color> colorWithHexString(std::string_view text);
std::optional<ui::Color> colorWithHexString(std::string_view text, float alpha);
// The same as colorWithHexString(text, alpha).
std::optional<ui::Color> colorWithAlphaString(std::string_view text, float alpha);

// For literal colours of the program's own code, which are known to parse:
// the colour, or clear when the text is not a colour text.
ui::Color hexColor(std::string_view text, float alpha = 1);

}  // namespace qorinColor
