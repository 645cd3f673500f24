/*
 * Stretches one picture from "ia" over the whole frame, without keeping its proportions, and
 * reloads it at each binding.
 */
#include "app/home/TemplateID5Cell.h"

ZEL_DEFINE_CLASS(TemplateID5Cell)

void TemplateID5Cell::initWithFrame(const cg::Rect& frame) {
    TemplateLayoutCell::initWithFrame(frame);
    contentImageView_ = addPicture(cg::Rect(0, 0, frame.size.width, frame.size.height), "ia");
    contentImageView_->setContentMode(ui::ViewContentMode::ScaleToFill);
    setHeight(floorLen(340));
}
