#pragma once
// Template 12: header, a grey text and a titled tag that opens the cell's page.

#include "app/home/TemplateLayoutCell.h"

class TemplateID12Cell : public TemplateLayoutCell {
    ZEL_VIEW(TemplateID12Cell, TemplateLayoutCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    ZEL_HOME_VIEW(TemplateHeaderViewPtr, headerView)
    ZEL_HOME_VIEW(ui::LabelPtr, contentLabel)
    ZEL_HOME_VIEW(RoundRectTitleButtonPtr, contentButton)
};
