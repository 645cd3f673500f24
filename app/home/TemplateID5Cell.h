#pragma once
// Template 5: one picture filling the cell.

#include "app/home/TemplateLayoutCell.h"

class TemplateID5Cell : public TemplateLayoutCell {
    ZEL_VIEW(TemplateID5Cell, TemplateLayoutCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    ZEL_HOME_VIEW(TTTableImageItemPtr, contentImageView)
};
