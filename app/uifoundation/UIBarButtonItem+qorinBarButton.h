#pragma once
// UIBarButtonItem(qorinBarButton): the navigation-bar buttons every screen
// shares. Each factory builds a custom button (or a small view holding one),
// hooks the action to its touch up inside and wraps it as an item with that
// custom view. Origins are (0, 0); the images are loaded by name.

#include <optional>
#include <string>

#include "app/uifoundation/ZelAction.h"
#include "cg/Geometry.h"
#include "ui/BarButtonItem.h"
#include "ui/Image.h"

namespace qorinBarButton {

// Button 78 x 50 with the arrow "nav_goback.png" at (0, 13, 24, 24).
ui::BarButtonItemPtr getZelvaneDefaultBackButton(ZelAction action);
// The same, 56 x 50.
ui::BarButtonItemPtr getZelvaneShortDefaultBackButton(ZelAction action);
// Button 45 x 30 on "nav_goback.png" titled "首页".
ui::BarButtonItemPtr getZelvaneHomeBackButton(ZelAction action);
// View 41 x 50 holding a button of that size with the icon.
ui::BarButtonItemPtr getZelvaneShareButton(ZelAction action);
ui::BarButtonItemPtr getZelvaneMoreButton(ZelAction action);
ui::BarButtonItemPtr getZelvaneFilterButton(ZelAction action);
// The arrow and "返回" in one button; a touch on any part acts once.
ui::BarButtonItemPtr getZelvaneBackAndTextButton(ZelAction action);

// White title in the system font 14; as wide as the title + 20, 30 high.
ui::BarButtonItemPtr defaultBarButtonItem(const std::string& title, ZelAction action);
// The same in the colour of the text (the button's default when it is no colour).
ui::BarButtonItemPtr defaultBarButtonItem(const std::string& title, ZelAction action, const std::string& colorString);
// Centred white title; as wide as the title + 10, 30 high.
ui::BarButtonItemPtr getCloseBarButtonItem(const std::string& title, ZelAction action);
// White title, 70 x 30.
ui::BarButtonItemPtr localizedSizeBarButtonItem(const std::string& title, ZelAction action);
// The image for the normal state, 42.5 x 30.
ui::BarButtonItemPtr defaultBarButtonItemWithImage(ui::ImagePtr image, ZelAction action);

// qorinButton::buttonWithTitle framed 53 x 30; always on touch up inside
// (events is not used).
ui::BarButtonItemPtr barButtonItemWithTitle(std::optional<std::string> title, const std::string& backgroundImage,
                                            const std::string& hightLightImage, ZelAction action,
                                            ui::ControlEvents events);
// qorinButton::backButtonWithTitle on the events, framed 53 x 30.
ui::BarButtonItemPtr backBarButtonWithTitle(std::optional<std::string> title, const std::string& background,
                                            const std::string& hightLight, ZelAction action, ui::ControlEvents events);
// qorinButton::imageButtonWithTitle on the events, in the rectangle.
ui::BarButtonItemPtr longBarButtonWithTitle(std::optional<std::string> title, const std::string& backImage,
                                            const std::string& hightLightImage, ZelAction action,
                                            ui::ControlEvents events, const cg::Rect& rect);

}  // namespace qorinBarButton
