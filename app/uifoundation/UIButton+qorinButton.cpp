/*
 * Builds custom buttons with a title or an image, a background and an action. Most factories start
 * from titled, add a background by image name or colour, and attach the action last. Those without
 * a rectangle parameter set no frame, so their callers must size the button before showing it.
 */
#include "app/uifoundation/UIButton+qorinButton.h"

#include <utility>

#include "ui/Font.h"
#include "ui/Image.h"

namespace qorin_button_detail {

// An empty name means no image and is not looked up.
ui::ImagePtr namedOrNull(const std::string& name) { return name.empty() ? nullptr : ui::Image::imageNamed(name); }

ui::ButtonPtr titled(std::optional<std::string> title) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setTitle(std::move(title), ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    return button;
}

// Both states are set on each call; an empty highlighted name passes null for that state rather
// than repeating the normal image.
void setBackgrounds(ui::Button& button, const std::string& normal, const std::string& highlighted) {
    button.setBackgroundImage(namedOrNull(normal), ui::ControlStateNormal);
    button.setBackgroundImage(namedOrNull(highlighted), ui::ControlStateHighlighted);
}

}  // namespace qorin_button_detail

namespace qorinButton {

ui::ButtonPtr backButtonWithTitle(std::optional<std::string> title, const std::string& backGroundImage,
                                  const std::string& hightLightImage, ZelAction action, ui::ControlEvents events) {
    auto button = qorin_button_detail::titled(std::move(title));
    // The negative right inset widens the title's area 6 points past the right edge, which moves a
    // centred title to the right.
    button->setTitleEdgeInsets({0, 0, 0, -6});
    qorin_button_detail::setBackgrounds(*button, backGroundImage, hightLightImage);
    zelAddAction(*button, std::move(action), events);
    return button;
}

ui::ButtonPtr buttonWithTitle(std::optional<std::string> title, const std::string& backgroundImage,
                              const std::string& hightlightImage, ZelAction action, ui::ControlEvents events) {
    auto button = qorin_button_detail::titled(std::move(title));
    qorin_button_detail::setBackgrounds(*button, backgroundImage, hightlightImage);
    zelAddAction(*button, std::move(action), events);
    return button;
}

// Takes a colour in place of the two image names; an empty optional is handed on as no colour.
// There is no separate look for the highlighted state.
ui::ButtonPtr buttonWithTitle(std::optional<std::string> title, std::optional<ui::Color> backgroundColor,
                              ZelAction action, ui::ControlEvents events) {
    auto button = qorin_button_detail::titled(std::move(title));
    button->setBackgroundColor(backgroundColor);
    zelAddAction(*button, std::move(action), events);
    return button;
}

// Sets the same title font as titled but applies the frame itself, so the result is ready to be
// placed.
ui::ButtonPtr imageButtonWithTitle(std::optional<std::string> title, const std::string& backgroundImage,
                                   const std::string& hightlightImage, ZelAction action, ui::ControlEvents events,
                                   const cg::Rect& rect) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(rect);
    button->setTitle(std::move(title), ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    qorin_button_detail::setBackgrounds(*button, backgroundImage, hightlightImage);
    zelAddAction(*button, std::move(action), events);
    return button;
}

ui::ButtonPtr imageButton(const std::string& image, ZelAction action, ui::ControlEvents events, const cg::Rect& rect) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(rect);
    // This is the button's foreground image, not its background as in the factories above, and it
    // is set for the normal state only. An empty name leaves a button with no picture that still
    // reacts within the rectangle.
    button->setImage(qorin_button_detail::namedOrNull(image), ui::ControlStateNormal);
    zelAddAction(*button, std::move(action), events);
    return button;
}

}  // namespace qorinButton
