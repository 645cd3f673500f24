/*
 * Forwards frame set-up to the base button unchanged and adds nothing.
 */
#include "app/uifoundation/CustomButton.h"

ZEL_DEFINE_CLASS(CustomButton)

void CustomButton::initWithFrame(const cg::Rect& frame) { ui::Button::initWithFrame(frame); }
