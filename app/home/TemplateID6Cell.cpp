/*
 * Fits one picture from "im" into the frame with its proportions kept, under a title label that
 * has no key, so binding leaves its text alone.
 */
#include "app/home/TemplateID6Cell.h"

ZEL_DEFINE_CLASS(TemplateID6Cell)

using namespace home_layout;

void TemplateID6Cell::initWithFrame(const cg::Rect& frame) {
    TemplateLayoutCell::initWithFrame(frame);
    iconImageView_ = addPicture(cg::Rect(0, 0, frame.size.width, frame.size.height), "im");
    iconImageView_->setContentMode(ui::ViewContentMode::ScaleAspectFit);
    titleLabel_ = addLabel(cg::Rect(0, len(17), frame.size.width, len(14)), 14, "5e5e5e");
    setHeight(floorLen(190));
}
