/*
 * Fills a tool bar with a picture stretched to the bar's size, once install() has registered
 * drawRect as the drawer.
 */
#include "app/uifoundation/UIToolbar+GreenBackground.h"

#include "ui/Image.h"

namespace GreenBackground {

void drawRect(ui::Toolbar& bar, const cg::Rect&) {
    const auto f = bar.frame();
    if (auto image = ui::Image::imageNamed("toolbarBG.png")) image->drawInRect({0, 0, f.size.width, f.size.height});
}

void install() { ui::Toolbar::setDrawer(&drawRect); }

}  // namespace GreenBackground
