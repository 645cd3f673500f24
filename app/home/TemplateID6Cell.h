#pragma once
// Template 6: one picture fitted into the cell (the advertising slot).

#include "app/home/TemplateLayoutCell.h"

class TemplateID6Cell : public TemplateLayoutCell {
    ZEL_VIEW(TemplateID6Cell, TemplateLayoutCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    ZEL_HOME_VIEW(TTTableImageItemPtr, iconImageView)
    ZEL_HOME_VIEW(ui::LabelPtr, titleLabel)
};
