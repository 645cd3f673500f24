#pragma once
// The program's shared look: screen background, navigation-bar colour and
// pictures, separator lines, and the fonts and colours of the single-select
// bars and the ticket-search city fields. Every call makes a new object.

#include <memory>

#include "cg/Geometry.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/View.h"

class ZelUIStyles {
public:
    static ui::Color controllerBackgroundColor();  // #eeeeef
    static ui::Color navBarTitColor();             // #53ab3a, the bars' tint on system 7 and later
    static ui::Color navBarBackgroundColor();      // #53ab3a
    // Cut from "title_bk.png": 640 x 128 pixels on system 7 and later, else a
    // 2 x 44 strip made stretchable; null when the picture is missing.
    static ui::ImagePtr navBarBackgroundImage();
    // The bottom 98 pixels of "background.png" for a 2x picture as tall as
    // the screen; null when the picture is missing.
    static ui::ImagePtr tabBarBackgroundImage();
    // A pattern of tabBarBackgroundImage (clear when there is none).
    static ui::Color tabBarBackgroundColor();
    // A plain view with the frame and a light-grey background.
    static ui::ViewPtr separatorLineWithFrame(const cg::Rect& frame);

    // Fonts: system font; "375" sizes follow the 375-point design rule,
    // "320" sizes the 320-point one.
    static ui::FontPtr searchTicketCityTitleFont();          // 12 (375)
    static ui::Color searchTicketCityTitleColor();           // #454545
    static ui::FontPtr searchTicketCityLabelFont();          // 20 (375)
    static ui::Color searchTicketCityLabelColor();           // #484848
    static ui::FontPtr singleSelectBarTitleFont();           // 15 (375)
    static ui::Color singleSelectBarTitleColor();            // #454545
    static ui::FontPtr singleSelectBarContentFont();         // 15 (320)
    static ui::Color singleSelectBarContentColor();          // #454545
    static ui::FontPtr singleSelectBarSubContentFont();      // 20 (320)
    static ui::Color singleSelectBarSubContentColor();       // #484848
    static ui::FontPtr singleSelectBarFlyTimeContentFont();  // 18 (320)
};
