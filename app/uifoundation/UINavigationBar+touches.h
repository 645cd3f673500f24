#pragma once
// UINavigationBar(touches), for every navigation bar of the program: the bar
// is drawn as the "navBG.png" picture (read from the file at each drawing;
// nothing when it is missing) on a clear background, with dark-blue buttons,
// and touches on the bar itself go no further. install() puts it in place
// (the UI foundation's registration does).

#include "cg/Geometry.h"
#include "ui/Color.h"
#include "ui/NavigationBar.h"

namespace touches {

// Red 0.02, green 0.24, blue 0.47.
ui::Color barTintColor();
void drawRect(ui::NavigationBar& bar, const cg::Rect& rect);
void install();

}  // namespace touches
