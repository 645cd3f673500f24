#pragma once
// Template 16: header and two grey lines.

#include "app/home/TemplateLayoutCell.h"

class TemplateID16Cell : public TemplateLayoutCell {
    ZEL_VIEW(TemplateID16Cell, TemplateLayoutCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    ZEL_HOME_VIEW(TemplateHeaderViewPtr, headerView)
    ZEL_HOME_VIEW(ui::LabelPtr, firstLabel)
    ZEL_HOME_VIEW(ui::LabelPtr, secondLabel)
};
