#pragma once
// Template 2: header, two grey lines and a disabled titled tag.

#include "app/home/TemplateLayoutCell.h"

class TemplateID2Cell : public TemplateLayoutCell {
    ZEL_VIEW(TemplateID2Cell, TemplateLayoutCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    ZEL_HOME_VIEW(TemplateHeaderViewPtr, headerView)
    ZEL_HOME_VIEW(ui::LabelPtr, firstLabel)
    ZEL_HOME_VIEW(ui::LabelPtr, secondLabel)
    ZEL_HOME_VIEW(RoundRectTitleButtonPtr, contentButton)
};
