#pragma once
// Template 7: header and a text of several lines.

#include "app/home/TemplateLayoutCell.h"

class TemplateID7Cell : public TemplateLayoutCell {
    ZEL_VIEW(TemplateID7Cell, TemplateLayoutCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    ZEL_HOME_VIEW(TemplateHeaderViewPtr, headerView)
    ZEL_HOME_VIEW(ui::LabelPtr, contentLabel)
};
