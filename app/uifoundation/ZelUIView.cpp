/*
 * Registers the class and passes frame set-up straight to ui::View.
 */
#include "app/uifoundation/ZelUIView.h"

ZEL_DEFINE_CLASS(ZelUIView)

void ZelUIView::initWithFrame(const cg::Rect& frame) { ui::View::initWithFrame(frame); }
