#pragma once
// UIToolbar(GreenBackground), for every tool bar of the program: the bar is
// drawn as the "toolbarBG.png" picture over its whole frame. install() puts
// it in place (the UI foundation's registration does).

#include "cg/Geometry.h"
#include "ui/Toolbar.h"

namespace GreenBackground {

void drawRect(ui::Toolbar& bar, const cg::Rect& rect);
void install();

}  // namespace GreenBackground
