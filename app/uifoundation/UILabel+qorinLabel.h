#pragma once
// UILabel(qorinLabel): labels with a clear background in the system font of
// a size, and measuring a text as a label would wrap it (320 x 2000, by words).

#include <optional>

#include "cg/Geometry.h"
#include "ui/Color.h"
#include "ui/Label.h"

namespace qorinLabel {

ui::LabelPtr labelWithRect(const cg::Rect& rect, unsigned long tag, double fontSize);
// nullopt colour: the label's default.
ui::LabelPtr labelWithRect(const cg::Rect& rect, double fontSize, std::optional<ui::Color> textColor);
ui::LabelPtr labelWithRect(const cg::Rect& rect, double fontSize, std::optional<ui::Color> textColor,
                           unsigned long tag);

// Measure text (not the label's own, which stays), make the label take any
// number of lines and the measured size at its origin.
cg::Size labelSizeWithString(ui::Label& label, const std::string& text, double fontSize);
float labelWidthWithString(ui::Label& label, const std::string& text, double fontSize);

}  // namespace qorinLabel
