#pragma once
// UIButton(qorinButton): custom buttons with a title (normal state, system
// font 14) or an image, background images or a colour, and one action. An
// empty image name sets no image.

#include <optional>
#include <string>

#include "app/uifoundation/ZelAction.h"
#include "cg/Geometry.h"
#include "ui/Button.h"
#include "ui/Color.h"

namespace qorinButton {

// As buttonWithTitle with the title inset 6 points on the right. No frame.
ui::ButtonPtr backButtonWithTitle(std::optional<std::string> title, const std::string& backGroundImage,
                                  const std::string& hightLightImage, ZelAction action, ui::ControlEvents events);
// Background images for the normal and the highlighted state. No frame.
ui::ButtonPtr buttonWithTitle(std::optional<std::string> title, const std::string& backgroundImage,
                              const std::string& hightlightImage, ZelAction action, ui::ControlEvents events);
// nullopt colour: no background. No frame.
ui::ButtonPtr buttonWithTitle(std::optional<std::string> title, std::optional<ui::Color> backgroundColor,
                              ZelAction action, ui::ControlEvents events);
// buttonWithTitle with the frame set first.
ui::ButtonPtr imageButtonWithTitle(std::optional<std::string> title, const std::string& backgroundImage,
                                   const std::string& hightlightImage, ZelAction action, ui::ControlEvents events,
                                   const cg::Rect& rect);
// The image for the normal state, no title.
ui::ButtonPtr imageButton(const std::string& image, ZelAction action, ui::ControlEvents events, const cg::Rect& rect);

}  // namespace qorinButton
