/*
 * Reads and changes a view's position and size one part at a time. The setters fetch the current
 * geometry, alter their part and write the whole back, so the other parts keep their values. Edges
 * are in the superview's coordinates, which makes the values of sibling views directly comparable.
 * When both size and a right or bottom edge are to be set, set the size first, because resizing
 * moves those edges.
 */
#include "app/uifoundation/UIView+UIView_ZelExtend.h"

namespace UIView_ZelExtend {

double left(const ui::View& view) { return view.frame().origin.x; }

void setLeft(ui::View& view, double x) {
    cg::Rect f = view.frame();
    f.origin.x = x;
    view.setFrame(f);
}

double top(const ui::View& view) { return view.frame().origin.y; }

void setTop(ui::View& view, double y) {
    cg::Rect f = view.frame();
    f.origin.y = y;
    view.setFrame(f);
}

double right(const ui::View& view) {
    cg::Rect f = view.frame();
    return f.origin.x + f.size.width;
}

// The origin is worked back from the width: for a view 80 wide, a right edge of 300 gives x = 220.
void setRight(ui::View& view, double right) {
    cg::Rect f = view.frame();
    f.origin.x = right - f.size.width;
    view.setFrame(f);
}

double bottom(const ui::View& view) {
    cg::Rect f = view.frame();
    return f.origin.y + f.size.height;
}

void setBottom(ui::View& view, double bottom) {
    cg::Rect f = view.frame();
    f.origin.y = bottom - f.size.height;
    view.setFrame(f);
}

double width(const ui::View& view) { return view.frame().size.width; }

// The right edge moves: at x = 10, going from 50 to 80 wide shifts it from 60 to 90.
void setWidth(ui::View& view, double width) {
    cg::Rect f = view.frame();
    f.size.width = width;
    view.setFrame(f);
}

double height(const ui::View& view) { return view.frame().size.height; }

void setHeight(ui::View& view, double height) {
    cg::Rect f = view.frame();
    f.size.height = height;
    view.setFrame(f);
}

cg::Size size(const ui::View& view) { return view.frame().size; }

void setSize(ui::View& view, cg::Size size) {
    cg::Rect f = view.frame();
    f.size = size;
    view.setFrame(f);
}

cg::Point origin(const ui::View& view) { return view.frame().origin; }

void setOrigin(ui::View& view, cg::Point origin) {
    cg::Rect f = view.frame();
    f.origin = origin;
    view.setFrame(f);
}

double centerX(const ui::View& view) { return view.center().x; }

// Moves the view sideways without resizing it.
void setCenterX(ui::View& view, double x) {
    cg::Point c = view.center();
    c.x = x;
    view.setCenter(c);
}

double centerY(const ui::View& view) { return view.center().y; }

void setCenterY(ui::View& view, double y) {
    cg::Point c = view.center();
    c.y = y;
    view.setCenter(c);
}

}  // namespace UIView_ZelExtend
