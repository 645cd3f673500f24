#pragma once
// UIView(UIView_ZelExtend): frame and centre by edge and dimension. Each
// setter writes back a whole new frame (or centre) with one part changed.

#include "cg/Geometry.h"
#include "ui/View.h"

namespace UIView_ZelExtend {

double left(const ui::View& view);
void setLeft(ui::View& view, double x);
double top(const ui::View& view);
void setTop(ui::View& view, double y);
// origin x + width; setting it moves the view, keeping its size.
double right(const ui::View& view);
void setRight(ui::View& view, double right);
double bottom(const ui::View& view);
void setBottom(ui::View& view, double bottom);
// Setting width or height keeps the origin, not the centre.
double width(const ui::View& view);
void setWidth(ui::View& view, double width);
double height(const ui::View& view);
void setHeight(ui::View& view, double height);
cg::Size size(const ui::View& view);
void setSize(ui::View& view, cg::Size size);
cg::Point origin(const ui::View& view);
void setOrigin(ui::View& view, cg::Point origin);
double centerX(const ui::View& view);
void setCenterX(ui::View& view, double x);
double centerY(const ui::View& view);
void setCenterY(ui::View& view, double y);

}  // namespace UIView_ZelExtend
