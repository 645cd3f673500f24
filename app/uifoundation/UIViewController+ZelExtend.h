#pragma once
// The usable content rectangle of any view controller: the application frame
// below the navigation bar and above the tab bars, in the coordinates the
// controller's view lays out in. The clietXxx accessors are its parts as
// 32-bit floats.

#include "cg/Geometry.h"
#include "ui/ViewController.h"

namespace ZelExtend {

cg::Rect clientRect(const ui::ViewController& controller);

float clietWidth(const ui::ViewController& controller);
float clietHeight(const ui::ViewController& controller);
float clietTop(const ui::ViewController& controller);
float clietLeft(const ui::ViewController& controller);
// y + height.
float clietBottom(const ui::ViewController& controller);
// x + width.
float clietRight(const ui::ViewController& controller);

}  // namespace ZelExtend
