#pragma once
// UISegmentedControl(qorinSegmentControl): segmented controls with tag 1000
// get "navBG.png" stretched over their bounds as background; others none.
// install() makes it the drawing step of every segmented control (the UI
// foundation's registration installs it).

#include "cg/Geometry.h"
#include "ui/SegmentedControl.h"

namespace qorinSegmentControl {

void drawRect(ui::SegmentedControl& control, const cg::Rect& rect);
void install();

}  // namespace qorinSegmentControl
