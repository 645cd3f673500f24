#include "app/uifoundation/UINavigationBar+touches.h"

#include "ns/Bundle.h"
#include "ui/Image.h"

namespace touches_detail {

// Read from the file at each drawing, past the named-image cache.
ui::ImagePtr barPicture() {
    auto bundle = ns::Bundle::mainBundle();
    for (const char* name : {"navBG@2x", "navBG"}) {
        if (auto path = bundle->pathForResource(name, "png", "images"))
            return ui::Image::imageWithContentsOfFile(*path);
        if (auto path = bundle->pathForResource(name, "png")) return ui::Image::imageWithContentsOfFile(*path);
    }
    return nullptr;
}

}  // namespace touches_detail

namespace touches {

ui::Color barTintColor() { return ui::Color::colorWithRed(0.02, 0.24, 0.47, 1); }

void drawRect(ui::NavigationBar& bar, const cg::Rect&) {
    // Only on a change: each setter asks for another drawing.
    if (!(bar.tintColor() == barTintColor())) bar.setTintColor(barTintColor());
    if (bar.backgroundColor() != ui::Color::clearColor()) bar.setBackgroundColor(ui::Color::clearColor());
    cg::Rect b = bar.bounds();
    if (auto image = touches_detail::barPicture()) image->drawInRect({0, 0, b.size.width, b.size.height});
}

void install() {
    ui::NavigationBar::setDrawer(&drawRect);
    ui::NavigationBar::setKeepsOwnTouches(true);
}

}  // namespace touches
