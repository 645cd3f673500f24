/*
 * Declares a tile that only adds its layout: filling and the choice of background come from
 * TemplateLayoutCell.
 */
#pragma once
// Template 3: a tile, icon and title.

#include "app/home/TemplateLayoutCell.h"

class TemplateID3Cell : public TemplateLayoutCell {
    ZEL_VIEW(TemplateID3Cell, TemplateLayoutCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    ZEL_HOME_VIEW(ui::LabelPtr, titleLabel)
    ZEL_HOME_VIEW(TTTableImageItemPtr, iconImageView)
    ZEL_HOME_VIEW(ui::ImageViewPtr, bgImageView)
};
