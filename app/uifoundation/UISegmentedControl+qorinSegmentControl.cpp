/*
 * Hooks one background drawer into all segmented controls; drawRect itself filters by tag, so
 * other controls return before the picture is looked up.
 */
#include "app/uifoundation/UISegmentedControl+qorinSegmentControl.h"

#include "ui/Image.h"

namespace qorinSegmentControl {

void drawRect(ui::SegmentedControl& control, const cg::Rect&) {
    if (control.tag() != 1000) return;
    if (auto image = ui::Image::imageNamed("navBG.png")) {
        cg::Rect b = control.bounds();
        image->drawInRect({0, 0, b.size.width, b.size.height});
    }
}

void install() { ui::SegmentedControl::setBackgroundDrawer(&drawRect); }

}  // namespace qorinSegmentControl
